// A libFuzzer target for the reader named at build time (VEK_FUZZ_READER).

#include "engine/core/files/decoded_files.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    VekFuzz::Environment::Get();
    if (!VekFuzz::FindReader(VEK_FUZZ_READER)) {
        std::fprintf(stderr, "no reader %s\n", VEK_FUZZ_READER);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const VekFuzz::FeedFn feed = VekFuzz::FindReader(VEK_FUZZ_READER)->m_Feed;
    feed(data, size);
    // A closed decoding scope frees its workers on a thread of its own: that
    // ends before the input's leak check, which would count them otherwise.
    Vek::DecodedFiles::AwaitRelease();
    return 0;
}
