#pragma once
// The one guard for calls whose failure must not stop their caller (hooks, handlers, posted work): run the
// callable, catch whatever it throws, log it, go on.
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include "engine/core/SourceLocation.h"

namespace engine {

// The text of a caught exception: what() of a std::exception, none for anything else that was thrown.
std::optional<std::string> ExceptionText(const std::exception_ptr& error);

// Logs `error` as one error line: `prefix` followed by its text, or by "unknown error".
void LogException(std::string_view prefix, const std::exception_ptr& error,
                  engine::SourceLocation where = engine::SourceLocation::current());

// The two lines of a guard whose unknown-error line is not simply the prefix plus "unknown error".
struct GuardLines {
    std::string_view prefix;   // followed by the exception's text
    std::string_view unknown;  // the whole line for a throw that is no std::exception
};

namespace detail {
void LogGuardFailure(std::string_view line, std::string_view text, const engine::SourceLocation& where);
}

// Runs `fn`; a throw is handed to `failed(const char* text, bool known)`, `text` being what() or "unknown
// error" and `known` whether it was a std::exception. For callers that build their line only on failure.
// Returns whether `fn` returned normally.
template <class F, class OnFail>
bool GuardWith(F&& fn, OnFail&& failed) {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::exception& e) {
        failed(e.what(), true);
    } catch (...) {
        failed("unknown error", false);
    }
    return false;
}

// Runs `fn`; a throw is logged as `prefix` + the exception's text (or "unknown error").
template <class F>
bool Guard(std::string_view prefix, F&& fn,
           engine::SourceLocation where = engine::SourceLocation::current()) {
    return GuardWith(std::forward<F>(fn),
                     [&](const char* text, bool) { detail::LogGuardFailure(prefix, text, where); });
}

// Runs `fn`; a throw is logged as `lines.prefix` + the exception's text, or as `lines.unknown`.
template <class F>
bool Guard(const GuardLines& lines, F&& fn,
           engine::SourceLocation where = engine::SourceLocation::current()) {
    return GuardWith(std::forward<F>(fn), [&](const char* text, bool known) {
        if (known)
            detail::LogGuardFailure(lines.prefix, text, where);
        else
            detail::LogGuardFailure(lines.unknown, {}, where);
    });
}

// Whether `error` holds an exception of type E (false for none).
template <class E>
bool Holds(const std::exception_ptr& error) {
    if (!error) return false;
    bool holds = false;
    GuardWith(
        [&] {
            try {
                std::rethrow_exception(error);
            } catch (const E&) {
                holds = true;
            }
        },
        [](const char*, bool) {});
    return holds;
}

}  // namespace engine
