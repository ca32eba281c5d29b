/*
 * Reads the alpha paragraph-4 record file in one of two layouts, chosen by the count word at
 * offset 0. The positional layout goes to the shared positional decoder with its own field table.
 * The sequential one is decoded here, as rows of 159 bytes after a 20-byte head. Both yield n + 1
 * grid rows of 22 columns, and a failed check returns a fault in place of the image.
 */
#include "results/alpha_par4_record_file.h"

#include "results/positional_record_file.h"

namespace {

constexpr int kPositionalMark = 1024;
constexpr int kSequentialMark = 2048;
constexpr int kColumns = 22;

// Each entry gives the field's offset and length in a 152-byte record, its type, its grid column,
// and the conversion each way. The I2 at 150 is the sample number, bound for column 2.
constexpr std::array<RecordField, 15> kPositionalFields{{
    {0, 3, FieldType::Text, 1, FromCell::Text, ToCell::Text},
    {3, 100, FieldType::Text, 3, FromCell::Text, ToCell::Text},
    {104, 4, FieldType::I4, 4, FromCell::WholeNumber, ToCell::Digits},
    {108, 2, FieldType::I2, 5, FromCell::WholeNumber, ToCell::Digits},
    {110, 4, FieldType::R4, 6, FromCell::ParsedSingle, ToCell::General},
    {114, 4, FieldType::R4, 8, FromCell::ParsedSingle, ToCell::General},
    {118, 4, FieldType::R4, 9, FromCell::ParsedSingle, ToCell::General},
    {122, 4, FieldType::R4, 10, FromCell::ParsedSingle, ToCell::General},
    {126, 4, FieldType::R4, 11, FromCell::ParsedSingle, ToCell::General},
    {130, 4, FieldType::I4, 16, FromCell::WholeNumber, ToCell::Digits},
    {134, 4, FieldType::I4, 17, FromCell::WholeNumber, ToCell::Digits},
    {138, 4, FieldType::I4, 18, FromCell::WholeNumber, ToCell::Digits},
    {142, 4, FieldType::I4, 19, FromCell::WholeNumber, ToCell::Digits},
    {146, 4, FieldType::I4, 20, FromCell::WholeNumber, ToCell::Digits},
    {150, 2, FieldType::I2, 2, FromCell::WholeNumber, ToCell::SampleNumber},
}};

// The sequential row's fields are packed end to end: the last I4, at 155, ends at 159, which is
// the row size. The singles for columns 6 and 8 to 10 are shown in thousandths.
constexpr std::array<RecordField, 15> kSequentialFields{{
    {0, 3, FieldType::Text, 1, FromCell::Text, ToCell::Text},
    {3, 10, FieldType::Text, 2, FromCell::Text, ToCell::Text},
    {13, 100, FieldType::Text, 3, FromCell::Text, ToCell::Text},
    {113, 4, FieldType::I4, 4, FromCell::WholeNumber, ToCell::Digits},
    {117, 2, FieldType::I2, 5, FromCell::WholeNumber, ToCell::Digits},
    {119, 4, FieldType::R4, 6, FromCell::ParsedSingle, ToCell::Thousandths},
    {123, 4, FieldType::R4, 8, FromCell::ParsedSingle, ToCell::Thousandths},
    {127, 4, FieldType::R4, 9, FromCell::ParsedSingle, ToCell::Thousandths},
    {131, 4, FieldType::R4, 10, FromCell::ParsedSingle, ToCell::Thousandths},
    {135, 4, FieldType::R4, 11, FromCell::ParsedSingle, ToCell::General},
    {139, 4, FieldType::I4, 16, FromCell::WholeNumber, ToCell::Digits},
    {143, 4, FieldType::I4, 17, FromCell::WholeNumber, ToCell::Digits},
    {147, 4, FieldType::I4, 18, FromCell::WholeNumber, ToCell::Digits},
    {151, 4, FieldType::I4, 19, FromCell::WholeNumber, ToCell::Digits},
    {155, 4, FieldType::I4, 20, FromCell::WholeNumber, ToCell::Digits},
}};

constexpr PositionalLayout kPositional{.firstRecord = 4,
                                       .recordSize = kDishRecordSize,
                                       .dateBase = 156,
                                       .cols = kColumns,
                                       .fields = kPositionalFields};

// Row 1 starts right after the date that begins at byte 4, which puts it at byte 20.
constexpr int kSequentialDate = 4;
constexpr int kSequentialFirstRow = kSequentialDate + kRecordDateLength;
constexpr int kSequentialRowSize = 159;

GridFileRead decodeSequential(QByteArrayView bytes, int rows) {
    // The rows follow one another; the file's size, not an offset limit, bounds them.
    const qsizetype needed = kSequentialFirstRow + qsizetype{kSequentialRowSize} * rows;
    if (bytes.size() < needed) {
        return ShortRecordFile(bytes.size(), needed);
    }
    GridFileImage image;
    image.dishCount = static_cast<qint16>(rows);
    image.gridRows = rows + 1;
    image.cols = kColumns;
    // The ResumeDish word is taken as stored.
    image.resumeDish = GetI16(bytes, 2);
    image.date = GetText(bytes, kSequentialDate, kRecordDateLength);
    for (int row = 1; row <= rows; ++row) {
        QStringList cells(kColumns);
        // Column 0 numbers the rows 1 to n.
        cells[0] = QString::number(row);
        DecodeRecord(bytes, kSequentialFirstRow + kSequentialRowSize * (row - 1), kSequentialFields,
                     cells);
        image.rowCells.push_back(std::move(cells));
    }
    return image;
}

}  // namespace

GridFileRead DecodeAlphaPar4RecordFile(QByteArrayView bytes) {
    // RefusedCountWord's fault, if any, is returned before a layout is chosen. Its bound is the
    // sequential mark plus kMostSeriesDishes.
    if (auto refused = RefusedCountWord(bytes, kSequentialMark + kMostSeriesDishes)) {
        return *std::move(refused);
    }
    const int word = GetI16(bytes, 0);
    // For example, 2051 is sequential with 3 rows, while 2048 itself falls through to the last
    // branch.
    if (word > kSequentialMark) {
        return decodeSequential(bytes, word - kSequentialMark);
    }
    // For example, 1030 is positional with 6 rows.
    if (word > kPositionalMark && word < kSequentialMark) {
        return DecodePositionalRecords(bytes, word - kPositionalMark, kPositional);
    }
    // Words of 1024 or less, and 2048, keep the word itself as the row count.
    return DecodePositionalRecords(bytes, word, kPositional);
}
