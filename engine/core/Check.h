#pragma once
// Checks of the engine's own invariants. A failed check is a bug in our code, never bad content or outside
// input (those are logged and skipped). On in Debug and sanitizer builds (PENROAD_CHECKS), compiled out in
// Release.
#include "engine/core/SourceLocation.h"

namespace engine::check {

// What a failed check does. The default logs the check and its place and aborts.
using Handler = void (*)(const char* condition, const char* message, const engine::SourceLocation& where);
// Installs `handler` (none: the default) and returns the one before; tests use it to see a check fire.
Handler SetHandler(Handler handler);
void Fail(const char* condition, const char* message,
          const engine::SourceLocation& where = engine::SourceLocation::current());

}  // namespace engine::check

#if PENROAD_CHECKS
#define PENROAD_ASSERT(cond, msg) ((cond) ? static_cast<void>(0) : ::engine::check::Fail(#cond, msg))
#else
// Not evaluated, but still compiled, so a check cannot rot in Release.
#define PENROAD_ASSERT(cond, msg) static_cast<void>(sizeof(!(cond)))
#endif
