#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class DishGrid;
class MethodWindow;
struct MethodRow;

// The result grid file of a method window (Mereni8 keeps its record file, record_files.h): a text
// image of the dish grid in Windows-1250 with CR LF line ends.
//   line 1  the dishes     " 16 " (a blank, or the minus sign, before the digits, a blank after)
//   line 2  grid columns, column 0 included
//   line 3  the resume dish
//   line 4  date of writing "dd.mm.yyyy hh:nn"
//   line 5… one line per grid row 1 to the last: column 0, then TAB and the text of each further
//           column, a TAB inside such a text written as "_"

// The most dishes a series holds: 32 magazine loads of 32 (a longer series continues load after
// load). A file that claims more is none of a window's result files.
inline constexpr int kMostSeriesDishes = 1024;

struct GridFileImage {
    qint16 dishCount = 0;
    int gridRows = 0;  // row 0 included
    int cols = 0;      // column 0 included
    qint16 resumeDish = 0;
    QString date;                       // line 4 as read
    std::vector<QStringList> rowCells;  // rows 1…, each with as many cells as its line holds
    // The BETA record file's mass-correction file name, which the load takes into
    // MassCorrectionFile; nothing for every other file.
    std::optional<QString> massCorrectionFile;

    // The paragraph-5 record file's word at offset 4, taken into CombinedAlphaBetaFlag; with it
    // 1 the file fills the BETA window (Mereni4) as well, with this image.
    std::optional<qint16> combinedAlphaBetaFlag;
    std::shared_ptr<const GridFileImage> combinedBeta;
};

// A file whose first number is 0 or below, or one IsRecordFile tells apart by its first bytes:
// one of the older binary record files.
struct NotAGridFile {
    qint16 leadingCount = 0;
};

struct GridFileFault {
    QString description;
    // A record file layout whose box words it differently from its member's failureText.
    QStringView failureText = {};
    // The file does not begin as a result file of the method does (any other file): a grid
    // file's first three lines are not one whole number each, or a grid or record file claims
    // no series a window could hold.
    bool notAResultFile = false;
};

using GridFileRead = std::variant<GridFileImage, NotAGridFile, GridFileFault>;

QByteArray EncodeGridFile(const DishGrid& grid, qint16 dishCount, qint16 resumeDish,
                          const QString& date);

// Reads a whole file image. `alphaBetaHalves` selects the BETA-ALFA row count (2 × DishCount + 2
// rows) in place of DishCount + 1. A file that ends before its last row line or holds a line with
// more fields than its column count is a fault; one whose first three lines are not one whole
// number each, or claim more than 1024 dishes or more than 64 columns, is no result file at all
// (`notAResultFile`). The image never holds more rows than the file has lines.
GridFileRead DecodeGridFile(QByteArrayView bytes, bool alphaBetaHalves);

// Takes a read image over: shape, every cell of rows 1 and up (those the file does not reach
// become empty), column 0 aligned left, current column 1. Headers and widths stay.
void ApplyGridFile(DishGrid& grid, const GridFileImage& image);

// FileDateText's form: blank-filled or cut to 16 characters.
QString FixedDateText(const QString& text);

// The building blocks of GridFileIO (methods/files/grid_file_io.h), the one door to a
// window's result file, through which the program calls them: a file read here holds
// efficiencies that no standard is known to have given until the door has marked them. Both return
// whether they succeeded; a failure is shown to the operator and leaves the file (a write replaces
// the old file only once complete) or the grid and the values as they were.
//
// Writes the window's grid to `path`: the dishes of its own grid, its resume dish and now as its
// date, which also becomes FileDateText. A window whose method writes its own record file
// (RecordFileMember::encode, Mereni8) has it written instead, with its own failure box and
// caption. While the program is ending (ProgramIsEnding) nothing is written: false, no box.
bool WriteGridFile(MethodWindow& window, const QString& path);

// Reads the file at `path` into the window's grid and its resume dish, and takes DishCount and
// FileDateText from it; tells `filled` of each window whose grid took a series of the file, once
// the window holds all of it: the window, and first the BETA window (Mereni4) where a
// paragraph-5 record file holds its series too. The method comes from the window, not from
// MethodId: a file that is not a result file of that window (another method's columns, any other
// file) is reported as such and not read. Mereni8's record file is read with its own box and
// caption, an older record file by the method's record reader.
using FilledWindow = std::function<void(MethodWindow&)>;
bool ReadGridFile(MethodWindow& window, const QString& path, const FilledWindow& filled);

// Whether `path` names another method's result file (IsAnotherMethodsResultFile): then the
// operator is told it is none of this method's ("Súbor … nie je súbor výsledkov tejto metódy.")
// and the caller neither writes nor reads it. Another method's file would fill this window's
// columns with its own values, its record reader take another layout's bytes for its fields; a
// file saved so would be refused when loaded in the same window.
bool RefusedAsAnotherMethodsFile(const MethodRow& method, const QString& path);

// Mode 1 writes "automat.pro" in the program folder with LastFilePath; mode 0 reads it back.
// Failures are passed over.
void RememberLastFile(qint16 mode);
