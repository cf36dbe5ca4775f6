#pragma once

// GCC 12 at -O3 reports -Wrestrict and -Wstringop-overflow inside libstdc++ (char_traits.h, stl_algobase.h)
// for plain string concatenation and small vector inserts: known false positives of that compiler. Wrap only
// the function that triggers them; other compilers see nothing.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define PENROAD_GCC12_STRING_WARNINGS_OFF                                           \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"") \
        _Pragma("GCC diagnostic ignored \"-Wstringop-overflow\"")
#define PENROAD_GCC12_STRING_WARNINGS_ON _Pragma("GCC diagnostic pop")
#else
#define PENROAD_GCC12_STRING_WARNINGS_OFF
#define PENROAD_GCC12_STRING_WARNINGS_ON
#endif
