/*
 * Checks the count word, strips the layout mark and hands the rows to the shared positional
 * reader.
 */
#include "results/pb210_record_file.h"

#include "results/positional_record_file.h"

namespace {

constexpr int kPositionalMark = 1024;

constexpr PositionalLayout kLayout{.firstRecord = 4,
                                   .recordSize = kDishRecordSize,
                                   .dateBase = 159,
                                   .cols = 21,
                                   .fields = kGeneralDishRecordFields};

}  // namespace

GridFileRead DecodePb210RecordFile(QByteArrayView bytes) {
    if (auto refused = RefusedCountWord(bytes, kPositionalMark + kMostSeriesDishes)) {
        return *std::move(refused);
    }
    const int word = GetI16(bytes, 0);
    // A word above 1024 loses its mark, so 1029 gives 5 rows. A bare 1024 stays 1024 rows, and the
    // positional reader refuses that as beyond 214.
    return DecodePositionalRecords(bytes, word > kPositionalMark ? word - kPositionalMark : word,
                                   kLayout);
}
