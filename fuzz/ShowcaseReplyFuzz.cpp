// The showcase service's reply as any server could send it: any bytes.

#include "fuzz/ShowcaseReplyFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)glimmer_fuzz::ShowcaseReplyOne(data, size);
    return 0;
}
