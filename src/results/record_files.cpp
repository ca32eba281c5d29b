#include "results/record_files.h"

#include <array>
#include <utility>

RecordFileDecoder RecordFileDecoderOf(qint16 methodId) {
    // The readers of the methods' layouts, by method id, as they are built.
    constexpr std::array<std::pair<qint16, RecordFileDecoder>, 0> kDecoders{};
    for (const auto& [id, decoder] : kDecoders) {
        if (id == methodId) {
            return decoder;
        }
    }
    return nullptr;
}
