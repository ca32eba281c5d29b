// The libFuzzer entry. One binary holds every target, so the build links once; the environment
// variable QRV3_FUZZ_TARGET names the one a run feeds (scripts/fuzz sets it).
#include "fuzz_program.h"
#include "fuzz_targets.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const FuzzTarget* chosen = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* name = std::getenv("QRV3_FUZZ_TARGET");
    chosen = name != nullptr ? FindFuzzTarget(name) : nullptr;
    if (chosen == nullptr) {
        std::fprintf(stderr, "QRV3_FUZZ_TARGET names none of:");
        for (const FuzzTarget& t : FuzzTargets()) {
            std::fprintf(stderr, " %.*s", static_cast<int>(t.name.size()), t.name.data());
        }
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    EnsureFuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    chosen->run(QByteArrayView(data, static_cast<qsizetype>(size)));
    return 0;
}
