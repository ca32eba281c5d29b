#pragma once

#include "results/grid_file.h"
#include "results/record_files.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <span>

// The positional layout the older record files share: the I2 count word at 0, the I2 ResumeDish
// at 2, row i's record at firstRecord + recordSize × (i − 1), the C16 date at
// dateBase + recordSize × n. Column 0 is numbered 1 to n; every column a record does not hold is
// empty after the load.
struct PositionalLayout {
    int firstRecord;
    int recordSize;
    int dateBase;
    int cols;  // of the window's grid, column 0 included
    std::span<const RecordField> fields;

    int dateOffset(int rows) const { return dateBase + recordSize * rows; }
};

// The 152-byte DishRecord as the Pb-210 and the newer BETA files hold it: the shared record, but
// the single in column 10 is general text too.
inline constexpr std::array<RecordField, 15> kGeneralDishRecordFields = [] {
    std::array<RecordField, 15> fields = kDishRecordFields;
    fields[8] = {126, 4, FieldType::R4, 10, FromCell::ParsedSingle, ToCell::General};
    return fields;
}();

inline constexpr int kRecordDateLength = 16;

// n rows of the layout. A negative n (no result file of the method), a date beyond the old
// 16-bit offsets or bytes that end before the date's end are faults; nothing is returned
// half-read.
GridFileRead DecodePositionalRecords(QByteArrayView bytes, int rows,
                                     const PositionalLayout& layout);

// The faults every older layout meets.
GridFileFault ShortRecordFile(qsizetype size, qsizetype needed);
GridFileFault BadRowCount(int rows);
