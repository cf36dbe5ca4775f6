/*
 * Sends a failed check to the installed handler, or to one that logs and aborts when the stored
 * pointer is null.
 */
#include "engine/core/Check.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine::check {
namespace {

std::atomic<Handler> g_handler{nullptr};

void LogAndAbort(const char* condition, const char* message, const engine::SourceLocation& where) {
    Log::Error(std::string("Check failed: ") + condition + ": " + message, where);
    std::abort();
}

}  // namespace

Handler SetHandler(Handler handler) {
    return g_handler.exchange(handler);
}

void Fail(const char* condition, const char* message, const engine::SourceLocation& where) {
    // Loaded once, so the null test and the call use the same handler even if SetHandler runs in
    // between.
    Handler handler = g_handler.load();
    (handler != nullptr ? handler : LogAndAbort)(condition, message, where);
}

}  // namespace engine::check
