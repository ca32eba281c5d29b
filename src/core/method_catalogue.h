#pragma once

#include "core/method_layout.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <span>

struct DishEditorRow;

// The measurement methods, one row each: every fact that tells one method from another and that
// more than one part of the program needs is kept here once. What a method does differently
// (its run, its evaluation, its record-file reader) lives with its own floor and finds the
// method's row here by id or by window.

// A pair of the configured channel windows (1 to 8) a count is summed over; 0: all channels.
struct ChannelPairs {
    int shortRecord = 0;  // 256 channels
    int longRecord = 0;   // 1024 or 4096 channels
};

// The start key's file name and the stop key's extra steps.
enum class NameRule { Extension, Sanitize };
enum class CountRule { Rows, Halves, RowsAtLeastOne };
enum class StopExtra { None, EnableKeys, MenusAndKeys, StopFirst, StopFirstThenKeys };

struct StartPrompt {
    QStringView prompt;
    QStringView title;
};

struct StartStopRule {
    StartPrompt prompt;  // the result file's name
    QStringView overwriteQuestion;
    NameRule nameRule;
    char16_t dotReplacement;   // a "." typed into the name
    QStringView captionTitle;  // the caption in front of the result path
    QStringView dateWord;      // between the path and the file's date
    CountRule countRule;       // DishCount from the grid before the run
    bool resetsEntryFlag;      // FirstEntryFlag 0 again after the run
    bool estimateAtEnd;        // the closing step after start and stop
    bool stopClearsPlateau;    // the stop key sets PlateauRunActive 0
    StopExtra stopExtra;
    bool selectsFirstDish = true;   // the first dish is the current cell before the prompt
    QStringView defaultNameSuffix;  // after the date and time of the proposed name
};

// The save and load keys of the windows that keep their series in the result grid file.
enum class TakesPath {
    Never,       // Mereni1
    OnLoad,      // the path of a file loaded
    AfterDialog  // Mereni6: every path the dialog returns, for both keys, and again on load
};

struct FileDialogTexts {
    QStringView loadTitle;
    QStringView saveTitle;
    QStringView overwrite;
};

struct FileKeyRule {
    QStringView title;          // caption before the dialog; empty leaves the caption (Mereni1)
    QStringView captionPrefix;  // caption after a save or load, before the path
    QStringView dateWord;       // between the path and FileDateText
    bool dateAfterLoad;         // Mereni6 shows the path alone after a load
    QStringView filter;
    const FileDialogTexts* texts;
    TakesPath takesPath;
    bool hidesGridAroundFile;
    bool closingEstimate;    // the handler ends with the run-end estimate
    bool recolourAfterLoad;  // the Ra-226 rows take the colours of their codes again
};

// The key "novy" (a new series of a chosen dish count) and its items "nov" (the series emptied)
// and "opa" (only the measured and evaluated cells emptied). Columns 1 to the last are emptied by
// "novy" and "nov" except where a field says otherwise.
enum class ClearingLabels {
    Number,      // column 0 := the row number
    NumberAlfa,  // the row number followed by " alfa" (Mereni10)
    Keep,        // the labels stay (Mereni8)
};

struct NewSeriesRule {
    QStringView caption;  // the method title alone, the moment "novy" is pressed
    QStringView promptTitle;
    QStringView prompt;
    QStringView tooFewText;  // a count below 1, question icon
    QStringView tooFewTitle;
    bool tooFewMeansMagazine;    // the count after that message: MagazineSize (Mereni1), else 16
    bool resumeBeforePrompt;     // ResumeDish 1 also when the prompt is cancelled
    QStringView description;     // column 3 := this followed by the dish number; empty: none
    bool geamEfficiency;         // column 7 := GeamEfficiency "##0.00##" (Mereni6)
    bool keepsSampleNumber;      // column 2 keeps its text (trasa01)
    bool whitensRows;            // every row back to white first (trasa01)
    bool labelsLeft;             // column 0 aligned left (Mereni10)
    bool estimateAfterNew;       // the handler's closing step after "novy"
    bool estimateAfterClearing;  // after "nov" and "opa" (all but Mereni1, which has no status bar)
    ClearingLabels clearingLabels;
    int repeatFrom;             // "opa" empties this column to the last ...
    int repeatKeeps;            // ... except this one; -1 none
    bool preparesCombinedBeta;  // with CombinedAlphaBetaFlag 1 the BETA window follows (Mereni3)
};

// The print and export keys' notices: after a print that succeeded, after one that failed (the
// failure's description follows on its own line), after a failed export and when the exported
// file cannot be opened (%1 the file).
struct PrintExportTexts {
    QStringView printed;
    QStringView printFailed;
    QStringView exportFailed;
    QStringView notOpened;
};

// Where a window's grid holds a dish's total counts ("N [imp]") and its single repetitions.
struct CountColumns {
    int sum = 10;
    int firstRepetition = 15;  // repetition k in column firstRepetition + k - 1
};

// MethodId of a method's run while it measures its working-point standard: the id plus this.
inline constexpr int kPlateauPhaseOffset = 10;

// Whether a MethodId is a run's plateau phase (11, 13, 15 to 20, 22): the ids start-up folds
// back to their method. 12 is the ČSN 75 7613 method itself, not a phase of method 2.
constexpr bool IsPlateauPhaseId(int methodId) {
    switch (methodId) {
        case 11:
        case 13:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 22:
            return true;
        default:
            return false;
    }
}

struct MethodRow {
    qint16 id;                       // MethodId; id + 10 is its run's working-point (plateau) phase
    QStringView window;              // "Mereni4"; empty for the hidden method without a window
    QStringView folder;              // result folder under the program folder, "BETA"
    QStringView extension;           // result file, ".BET"
    const MethodLayout* layout;      // the window's frame and columns
    const DishEditorRow* editor;     // what the dish-cell editor opens per column
    const StartStopRule* startStop;  // the start and stop keys
    const FileKeyRule* fileKeys;     // nullptr: the window has no save and load keys
    const NewSeriesRule* newSeries;  // the key "novy" and its items
    int standardSlot;              // 1 to 5, the standards-table slot of its working point; 0 none
    qint16 refusedDetector;        // the detector type the method cannot measure with; 0 none
    bool runEndEstimate;           // the run-end estimate of the window
    bool stopKeyInAnswerWaits;     // the link disables the window's stop key in answer waits
    bool failureGridText;          // the link's failure exit marks the window's current dish
    ChannelPairs channels;         // of the method's counts
    ChannelPairs plateauChannels;  // of its plateau phase (id + 10)
    bool hasRecordFiles;           // older versions stored its series in binary record files
    bool colouredOnBattery;        // its running dish row turns red on battery in UPS mode
    const PrintExportTexts* printExport = nullptr;  // the print and export keys; none: no keys
    CountColumns counts = {};
    // The dishes' spectrum files; the beta half of the BETA-ALFA grid ends ".SPB".
    QStringView spectrumSuffix = u".SPK";
};

// The rows in the order of the result folders the program folder holds.
std::span<const MethodRow> MethodCatalogue();
// The row of a method id (not folded: a plateau phase id has no row); nullptr for none.
const MethodRow* MethodById(qint16 id);
// The row of a method window by its name; nullptr for another name.
const MethodRow* MethodByWindow(QStringView window);
class MethodWindow;
// The dishes of the series a method window shows: the dish rows of its own grid by its layout
// (the BETA-ALFA grid holds each dish twice), never the program-wide DishCount.
int SeriesDishCount(MethodWindow& window);
// The row of a MethodId, a plateau phase (id + 10 of a method) included; nullptr for none.
const MethodRow* MethodOfRunningId(qint16 methodId);
// The channel window of a MethodId, a plateau phase included (id + 10 of a method).
ChannelPairs ChannelPairsOfMethodId(qint16 methodId);
// Whether `path` names, by its extension in any letter case, the result file of another method
// than `method`: a file another window writes, whose columns or records are not this window's.
// An extension `method` shares with another is its own; a name without a method's extension
// (none, ".txt", ".dat") is none. No window takes another's files on purpose: the par. 5 file
// that also fills the BETA window is chosen in the par. 5 window.
bool IsAnotherMethodsResultFile(const MethodRow& method, QStringView path);
// The result folders under the program folder, one per method.
QStringList ResultFolders();
// The path of a method's result folder in the program folder; the program folder for none.
QString ResultFolderPath(const MethodRow* method);
