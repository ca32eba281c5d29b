#include "results/po210_record_file.h"

#include "core/numbers.h"
#include "results/record_files.h"

#include <algorithm>

namespace {

constexpr int kColumns = 21;
constexpr int kActivityColumn = 11;
constexpr int kPairSize = 6;  // I2 row number, R4 activity

int pairsStart(int dishes) {
    return PositionalDateOffset(dishes) + 16;
}

}  // namespace

GridFileRead DecodePo210RecordFile(QByteArrayView bytes) {
    if (auto refused = RefusedCountWord(bytes, kMostSeriesDishes)) {
        return *std::move(refused);
    }
    if (bytes.size() < 4) {
        return ShortRecordHeader();
    }
    const int dishes = std::max<int>(GetI16(bytes, 0), 1);
    // The pairs are read one after another, not at computed offsets: only the records and the
    // date are bound by the 16-bit limit.
    const qsizetype needed = pairsStart(dishes) + qsizetype{kPairSize} * dishes;
    GridFileRead read = DecodePositionalSeries(bytes, dishes, kColumns, needed);
    if (auto* image = std::get_if<GridFileImage>(&read)) {
        for (int row = 1; row <= dishes; ++row) {
            const int offset = pairsStart(dishes) + kPairSize * (row - 1) + 2;
            image->rowCells[static_cast<std::size_t>(row - 1)][kActivityColumn] =
                GeneralText(GetR4(bytes, offset));
        }
    }
    return read;
}
