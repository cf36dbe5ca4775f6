// ThreadSanitizer reads this at start-up (thread builds force it into every test program).
// Debian's cpp-httplib is a compiled library without TSan: its workers meet through lazily built statics
// whose fast-path checks TSan cannot see, so its own memory accesses are ignored. Our code stays fully
// checked.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libcpp-httplib.so\n";
}

// The link pulls this object out of the archive by this name (the TSan runtime's own weak default would
// otherwise satisfy the symbol above).
extern "C" const int penroad_tsan_suppressions = 1;
