#pragma once
// The place in the source a call comes from, as a default argument: `SourceLocation where =
// SourceLocation::current()`. std::source_location where the library has it; clang 14 with GCC's library has
// not, so there the compiler builtins fill it.
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace engine {

class SourceLocation {
public:
#if defined(__cpp_lib_source_location)
    static constexpr SourceLocation current(std::source_location where = std::source_location::current()) {
        return SourceLocation(where.file_name(), where.line());
    }
#else
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            unsigned line = __builtin_LINE()) {
        return SourceLocation(file, line);
    }
#endif
    constexpr const char* file_name() const {
        return file_;
    }
    constexpr unsigned line() const {
        return line_;
    }

private:
    constexpr SourceLocation(const char* file, unsigned line) : file_(file), line_(line) {}
    const char* file_;
    unsigned line_;
};

}  // namespace engine
