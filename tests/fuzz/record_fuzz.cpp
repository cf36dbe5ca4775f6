// libFuzzer harness: see FuzzTargets.h.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The returned verdict is dropped, because a refused record is an ordinary outcome here.
    fuzz::Record(data, size);
    return 0;
}
