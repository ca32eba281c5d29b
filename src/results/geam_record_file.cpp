/*
 * Turns the bytes of a GEAM record file into a grid image. A file whose count word is refused, or
 * that is shorter than its header, is returned as that fault. Otherwise the dish count is raised
 * to at least 1, and the file must hold every row plus the date before any row is built. Each
 * 147-byte row is decoded through the field table into 18 cells, and the 16-character date is
 * taken last from behind the final row.
 */
#include "results/geam_record_file.h"

#include "results/record_files.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kFirstRow = 4;
constexpr int kRowSize = 147;
constexpr int kDateLength = 16;
constexpr int kColumns = 18;
constexpr int kCodeColumn = 1;
constexpr int kActivityColumn = 9;

// Each field's offset plus length lies inside the 147-byte row (143 + 4 = 147). No field targets
// columns 10 to 12, so those cells stay empty.
constexpr std::array<RecordField, 14> kFields{{
    {0, 3, FieldType::Text, 1, FromCell::Text, ToCell::Text},
    {3, 2, FieldType::I2, 2, FromCell::WholeNumber, ToCell::Digits},
    {5, 100, FieldType::Text, 3, FromCell::Text, ToCell::Text},
    {105, 4, FieldType::I4, 4, FromCell::WholeNumber, ToCell::Whole},
    {109, 2, FieldType::I2, 5, FromCell::WholeNumber, ToCell::Digits},
    {111, 4, FieldType::R4, 6, FromCell::ParsedSingle, ToCell::Fixed2},
    {115, 4, FieldType::R4, 7, FromCell::ParsedSingle, ToCell::Fixed2},
    {119, 4, FieldType::R4, 8, FromCell::LeadingNumber, ToCell::Whole},
    {123, 4, FieldType::R4, 9, FromCell::ParsedSingle, ToCell::Exponent},
    {127, 4, FieldType::I4, 13, FromCell::WholeNumber, ToCell::Whole},
    {131, 4, FieldType::I4, 14, FromCell::WholeNumber, ToCell::Whole},
    {135, 4, FieldType::I4, 15, FromCell::WholeNumber, ToCell::Whole},
    {139, 4, FieldType::I4, 16, FromCell::WholeNumber, ToCell::Whole},
    {143, 4, FieldType::I4, 17, FromCell::WholeNumber, ToCell::Whole},
}};

// The product is computed in qsizetype. With 2 dishes the date starts at 4 + 294 = 298.
qsizetype dateOffset(int dishes) {
    return kFirstRow + qsizetype{kRowSize} * dishes;
}

}  // namespace

GridFileRead DecodeGeamRecordFile(QByteArrayView bytes) {
    if (auto refused = RefusedCountWord(bytes, kMostSeriesDishes)) {
        return *std::move(refused);
    }
    if (bytes.size() < kFirstRow) {
        return ShortRecordHeader();
    }
    // A stored count of 0 or below reads as 1, so such a file still needs 4 + 147 + 16 = 167
    // bytes.
    const int dishes = std::max<int>(GetI16(bytes, 0), 1);
    // The count is checked against the file before any row is built.
    const qsizetype needed = dateOffset(dishes) + kDateLength;
    if (bytes.size() < needed) {
        return ShortRecordFile(bytes.size(), dishes, needed);
    }
    GridFileImage image;
    image.dishCount = static_cast<qint16>(dishes);
    image.gridRows = dishes + 1;
    image.cols = kColumns;
    image.resumeDish = ReadResumeDish(bytes);
    for (int row = 1; row <= dishes; ++row) {
        QStringList cells(kColumns);
        cells[0] = QString::number(row);
        // Row i begins at 4 + 147(i − 1), so row 1 begins at offset 4.
        DecodeRecord(bytes, kFirstRow + kRowSize * (row - 1), kFields, cells);
        // Only a standard's activity was meaningful when the file was made.
        if (cells[kCodeColumn] != u"STA") {
            cells[kActivityColumn].clear();
        }
        image.rowCells.push_back(std::move(cells));
    }
    image.date = GetText(bytes, static_cast<int>(dateOffset(dishes)), kDateLength);
    return image;
}
