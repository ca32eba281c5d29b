// fuzz-seeds DIR: writes the seed corpora under DIR (tests/fuzz of the source tree).
#include "fuzz_program.h"
#include "fuzz_targets.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-seeds DIR\n");
        return 2;
    }
    EnsureFuzzApplication();
    WriteFuzzSeeds(QString::fromLocal8Bit(argv[1]));
    return 0;
}
