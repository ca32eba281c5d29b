/*
 * Reads the two BETA record layouts, which the count word at offset 0 tells apart. A word above
 * 1024 means the newer layout with word − 1024 rows; any other word means the older layout with
 * the word itself as n. Both go through the shared positional decoder with their own field tables.
 * The newer layout then reads the mass-correction file name after the date and reports each of its
 * faults with the Slovak failure text.
 */
#include "results/beta_record_file.h"

#include "results/positional_record_file.h"

#include <algorithm>

namespace {

constexpr int kNewerMark = 1024;
constexpr int kColumns = 21;

// The older record: two bytes shorter, the counting time an I2.
constexpr std::array<RecordField, 15> kOlderFields{{
    {0, 3, FieldType::Text, 1, FromCell::Text, ToCell::Text},
    {3, 100, FieldType::Text, 3, FromCell::Text, ToCell::Text},
    {104, 2, FieldType::I2, 4, FromCell::WholeNumber, ToCell::Digits},
    {106, 2, FieldType::I2, 5, FromCell::WholeNumber, ToCell::Digits},
    {108, 4, FieldType::R4, 6, FromCell::ParsedSingle, ToCell::General},
    {112, 4, FieldType::R4, 7, FromCell::ParsedSingle, ToCell::General},
    {116, 4, FieldType::R4, 8, FromCell::ParsedSingle, ToCell::General},
    {120, 4, FieldType::R4, 9, FromCell::ParsedSingle, ToCell::General},
    {124, 4, FieldType::R4, 10, FromCell::ParsedSingle, ToCell::General},
    {128, 4, FieldType::I4, 15, FromCell::WholeNumber, ToCell::Whole},
    {132, 4, FieldType::I4, 16, FromCell::WholeNumber, ToCell::Whole},
    {136, 4, FieldType::I4, 17, FromCell::WholeNumber, ToCell::Whole},
    {140, 4, FieldType::I4, 18, FromCell::WholeNumber, ToCell::Whole},
    {144, 4, FieldType::I4, 19, FromCell::WholeNumber, ToCell::Whole},
    {148, 2, FieldType::I2, 2, FromCell::WholeNumber, ToCell::SampleNumber},
}};

// Older records are 150 bytes from byte 4, with the date at 151 + 150n. Their five counts go to
// columns 15 to 19 as whole numbers.
constexpr PositionalLayout kOlder{
    .firstRecord = 4, .recordSize = 150, .dateBase = 151, .cols = kColumns, .fields = kOlderFields};
constexpr PositionalLayout kNewer{.firstRecord = 4,
                                  .recordSize = kDishRecordSize,
                                  .dateBase = 159,
                                  .cols = kColumns,
                                  .fields = kGeneralDishRecordFields};

// The newer layout's box is the Slovak one; the older layout's is the member's own.
GridFileRead newerFault(GridFileFault fault) {
    // Every newer-layout fault, whether from the positional decoder or from the name checks,
    // leaves with this failure text.
    fault.failureText = u"Došlo k chybe pri čítaní/zápise súboru ";
    return fault;
}

GridFileRead decodeNewer(QByteArrayView bytes, int rows) {
    GridFileRead read = DecodePositionalRecords(bytes, rows, kNewer);
    auto* image = std::get_if<GridFileImage>(&read);
    if (image == nullptr) {
        return newerFault(std::get<GridFileFault>(std::move(read)));
    }
    // The length sits after the date and the flag word. For 2 rows that is 463 + 16 + 2 = 481,
    // with the name at 483.
    const int nameLengthOffset = kNewer.dateOffset(rows) + kRecordDateLength + 2;
    const int nameOffset = nameLengthOffset + 2;
    if (bytes.size() < nameOffset) {
        return newerFault(ShortRecordFile(bytes.size(), nameOffset));
    }
    // The name is read only when its length is above 0; it was emptied before, so a length of 0
    // or below names no file and the series still loads.
    const int nameLength = std::max<int>(0, GetI16(bytes, nameLengthOffset));
    // A name longer than the bytes left is a fault; it is not cut short.
    if (bytes.size() < nameOffset + nameLength) {
        return newerFault(ShortRecordFile(bytes.size(), nameOffset + nameLength));
    }
    image->massCorrectionFile = GetText(bytes, nameOffset, nameLength);
    return read;
}

}  // namespace

GridFileRead DecodeBetaRecordFile(QByteArrayView bytes) {
    if (auto refused = RefusedCountWord(bytes, kNewerMark + kMostSeriesDishes)) {
        return *std::move(refused);
    }
    const int word = GetI16(bytes, 0);
    // For example, 1026 is the newer layout with 2 rows, while 1024 itself is the older layout
    // read as 1024 rows.
    if (word > kNewerMark) {
        return decodeNewer(bytes, word - kNewerMark);
    }
    return DecodePositionalRecords(bytes, word, kOlder);
}
