#pragma once

#include "results/grid_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <optional>
#include <span>
#include <variant>

class DishGrid;

// The binary result files ("record files"): per series a header of I2 words (the dish count,
// perhaps with a layout mark, and ResumeDish), one fixed-size record per grid row, the date of
// writing and per-method extras. Numbers are little-endian (I2, I4 signed; R4 IEEE single);
// a text field Cn holds n Windows-1250 bytes, blank-filled, read back whole.
//
// A member is a pure codec: its decoder takes the file's bytes to the image the grid load takes
// over (the same as a result grid file gives) or a fault; its encoder, where the method still
// writes the file, takes the grid to the file's bytes. Neither touches a file or a dialog;
// WriteGridFile and ReadGridFile (grid_file.h) read and write the files around them. Members
// describe their records as tables of RecordField and use the field primitives below.

// ---- fields of a record ---------------------------------------------------------------------

enum class FieldType { Text, I2, I4, R4 };

// What the writer makes of the cell text.
enum class FromCell {
    Text,           // unchanged, blank-filled or cut to the field
    WholeNumber,    // the leading number to the nearest integer, halves to even
    ParsedSingle,   // ParseSingle: every comma a point first
    LeadingNumber,  // the plain leading number (a comma ends it)
};

// What the reader writes into the cell.
enum class ToCell {
    Text,          // all the field's characters, blanks included
    Digits,        // the integer's decimal digits
    General,       // the single's general text (7 significant digits, the locale's mark)
    Whole,         // "#####0"
    Thousandths,   // "##0.000"
    SampleNumber,  // digits; empty below 1
    Fixed2,        // "###0.00"
    Exponent,      // "0.0000E+00"
};

struct RecordField {
    int offset;  // in the record
    int width;   // bytes; 2 or 4 for the numbers
    FieldType type;
    int column;  // of the grid
    FromCell from;
    ToCell to;
};

// The 152-byte record of the positional layout, one per grid row.
inline constexpr int kDishRecordSize = 152;

// Offsets are 16-bit numbers in the old program: no field starts beyond this one.
inline constexpr int kLastFieldOffset = 32766;

// The DishRecord's fields in the columns the alpha windows share (Mereni3, Mereni8, Mereni9),
// in the order the old program wrote them: columns 1, 3, 4 to 10, 15 to 19, 2.
inline constexpr std::array<RecordField, 15> kDishRecordFields{{
    {0, 3, FieldType::Text, 1, FromCell::Text, ToCell::Text},
    {3, 100, FieldType::Text, 3, FromCell::Text, ToCell::Text},
    {104, 4, FieldType::I4, 4, FromCell::WholeNumber, ToCell::Digits},
    {108, 2, FieldType::I2, 5, FromCell::WholeNumber, ToCell::Digits},
    {110, 4, FieldType::R4, 6, FromCell::ParsedSingle, ToCell::General},
    {114, 4, FieldType::R4, 7, FromCell::ParsedSingle, ToCell::General},
    {118, 4, FieldType::R4, 8, FromCell::ParsedSingle, ToCell::General},
    {122, 4, FieldType::R4, 9, FromCell::ParsedSingle, ToCell::General},
    {126, 4, FieldType::R4, 10, FromCell::LeadingNumber, ToCell::Whole},
    {130, 4, FieldType::I4, 15, FromCell::WholeNumber, ToCell::Whole},
    {134, 4, FieldType::I4, 16, FromCell::WholeNumber, ToCell::Whole},
    {138, 4, FieldType::I4, 17, FromCell::WholeNumber, ToCell::Whole},
    {142, 4, FieldType::I4, 18, FromCell::WholeNumber, ToCell::Whole},
    {146, 4, FieldType::I4, 19, FromCell::WholeNumber, ToCell::Whole},
    {150, 2, FieldType::I2, 2, FromCell::WholeNumber, ToCell::SampleNumber},
}};

// A row's cells into the record at `recordStart`, field by field, `bytes` grown as needed.
// Nothing when done, else why not (a number that does not fit its field).
std::optional<QString> EncodeRecord(QByteArray& bytes, int recordStart,
                                    std::span<const RecordField> fields, const DishGrid& grid,
                                    int row);
// The record at `recordStart` into `cells` (indexed by column, large enough). The caller has
// checked that the bytes reach the record's end.
void DecodeRecord(QByteArrayView bytes, int recordStart, std::span<const RecordField> fields,
                  QStringList& cells);

// Field primitives; a read needs its bytes present.
void PutI16(QByteArray& bytes, int offset, qint16 value);
void PutText(QByteArray& bytes, int offset, int width, QStringView text);
qint16 GetI16(QByteArrayView bytes, int offset);
float GetR4(QByteArrayView bytes, int offset);
QString GetText(QByteArrayView bytes, int offset, int width);

// ---- the readers' shared steps --------------------------------------------------------------

// The first-dish word as the readers take it: above 500 it reads as 1.
qint16 ReadResumeDish(QByteArrayView bytes);

// The faults every reader meets: a file shorter than its layout needs, and a series whose
// fields would lie beyond the last offset the old program could reach (reported, not wrapped).
GridFileFault ShortRecordFile(qsizetype size, int dishes, qsizetype needed);
GridFileFault ShortRecordHeader();
GridFileFault BeyondLastOffset(int dishes, int mostDishes);
// A count word that claims more than kMostSeriesDishes behind its layout's mark, or is below 0:
// no writer of the method put it there, so the file is none of its result files
// (notAResultFile), not a damaged one. Most files of another kind begin with such a word.
GridFileFault NoSeriesCountWord(int word);
// Every reader's first check, before the file's length is weighed against anything: bytes that
// end before the count word, or a word below 0 or above `mostWord` (kMostSeriesDishes behind the
// layout's highest mark), are no result file of the method. Nothing for a word a series may have;
// a file too short for that series is the reader's fault to tell (damaged).
std::optional<GridFileFault> RefusedCountWord(QByteArrayView bytes, int mostWord);

// The positional series of Mereni3 and Mereni9: `dishes` DishRecords from offset 6 into rows 1
// to n of `columns` cells (column 0 the row number, kDishRecordFields for the rest, every other
// cell empty) and the date at 152n + 159. More than 214 dishes reach beyond the last offset;
// a file shorter than `needed` bytes (at least up to the date's end) is a fault.
inline constexpr int kMostPositionalDishes = 214;
int PositionalDateOffset(int dishes);
int PositionalRecordStart(int row);
GridFileRead DecodePositionalSeries(QByteArrayView bytes, int dishes, int columns,
                                    qsizetype needed);

// ---- members --------------------------------------------------------------------------------

using RecordFileDecoder = GridFileRead (*)(QByteArrayView bytes);
// The grid's rows as the file; `date` is FileDateText's "dd.mm.yyyy hh:nn".
using RecordFileEncoder = std::variant<QByteArray, GridFileFault> (*)(const DishGrid& grid,
                                                                      qint16 resumeDish,
                                                                      const QString& date);

struct RecordFileMember {
    qint16 methodId;
    RecordFileDecoder decode;
    // Non-null: the record file is the window's own format, saved and loaded by its tool bar
    // and written by its run; null: only files kept from earlier versions are read.
    RecordFileEncoder encode;
    QStringView methodText;  // the caption: methodText, the path, dateWord, FileDateText
    QStringView dateWord;
    QStringView failureText;        // a failure: failureText, the path, a line break, the reason
    bool remembersLastFile = true;  // RememberLastFile(1) after LastFilePath is set
    // false: the load action sets the caption. A failure leaves the caption as it was, so it
    // never names a file that was not written or read.
    bool setsCaption = true;
};

// The member of a method; nothing while it is not built, or for a method that never had record
// files (MethodRow::hasRecordFiles).
const RecordFileMember* RecordFileMemberOf(qint16 methodId);
