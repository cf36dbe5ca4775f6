/*
 * Turns a caught exception into text and writes guard failures as error lines; LogException shares
 * its final logging step with the Guard templates.
 */
#include "engine/core/Guard.h"

#include "engine/core/Log.h"

namespace engine {

std::optional<std::string> ExceptionText(const std::exception_ptr& error) {
    std::optional<std::string> text;
    // rethrow_exception requires a non-null pointer.
    if (!error) return text;
    // Rethrowing gives access to the exception's type; what() is copied into a string because its
    // pointer need not outlive the exception.
    GuardWith([&] { std::rethrow_exception(error); },
              [&](const char* what, bool known) {
                  if (known) text = what;
              });
    return text;
}

void LogException(std::string_view prefix, const std::exception_ptr& error, engine::SourceLocation where) {
    auto text = ExceptionText(error);
    detail::LogGuardFailure(prefix, text ? std::string_view(*text) : std::string_view("unknown error"),
                            where);
}

namespace detail {
void LogGuardFailure(std::string_view line, std::string_view text, const engine::SourceLocation& where) {
    std::string full(line);
    full += text;
    Log::Error(full, where);
}
}  // namespace detail

}  // namespace engine
