#pragma once

#include "core/automat_config.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>

// What a measurement run does differently from the other runs, as data the run skeleton
// (series_run.h) and its high-voltage steps (hv_setup.h) read. The facts the method catalogue
// holds (window, result folder and extension, standard slot, refused detector) stay there and
// are not repeated here, nor is the method's evaluation: the run finds it by its method id
// (EvaluationOf). What no field can say is a step the run's own class replaces.

// The main-HV command a step sends.
enum class HvCommand : quint8 {
    Proportional,      // command 1, whatever the detector
    Scintillation,     // command 4, whatever the detector
    ByDetectorType,    // 4 for a scintillation detector, 1 for a proportional one, else none
    ProportionalOnly,  // 1 for a proportional detector, else none
};

// How the code in a dish's code cell is read.
enum class CodeReading : quint8 {
    WholeCell,   // the whole text, upper-cased
    FirstThree,  // its first three characters, upper-cased
};

// The voltage a status text shows.
enum class ShownHv : quint8 { WorkingPointHv, ProposedHv, MainHv };

// The wait after that status text; neither handles events.
enum class SettleWait : quint8 { TwoSeconds, HvSettleSeconds };

// Panel 1 once a high voltage is set (prefix, the voltage by pattern, suffix), then a wait.
struct HvStatus {
    QStringView prefix = {};  // empty: neither the text nor the wait
    ShownHv shown = ShownHv::WorkingPointHv;
    QStringView pattern = u"###0";
    QStringView suffix = u" [V]";
    bool eventsFirst = false;  // pending events are handled before the wait
    SettleWait wait = SettleWait::TwoSeconds;
};

// A configured value written into a column of every sample (VZO) row of the series.
struct VzoColumnWrite {
    int column = 0;  // 0: none
    float AutomatConfig::*value = nullptr;
    QStringView pattern = u"#0.0000";
};

// What the working point of a plateau file leaves besides the voltages. The efficiency is an
// AUTOMAT.CFG field: the fit's counts over the standard's activity.
struct PlateauFileWrites {
    float AutomatConfig::*efficiency = nullptr;  // MeasuredEfficiency or RowEfficiency; or none
    VzoColumnWrite vzo = {};
    bool beforeQuestion = false;  // right after the evaluation; else once the HV is sent
};

// The high-voltage set-up before the first dish: the question, the plateau-file branch and
// their commands. Titles ("Pozor...", "Dotaz...", "Chyba...") are the same in every run.
struct HvSetUpVariant {
    // The question: line1, CR, before, ProposedHv, [between, SecondaryHv,] after. Without a
    // first line there is no CR; without `between` no secondary HV is shown.
    QStringView line1;
    QStringView before;
    QStringView between = {};
    QStringView after;
    QStringView caption;  // the working-point window's; "[ path ]" follows after a file
    QStringView dialogTitle, filter;
    QStringView noFileLine1, noFileLine2;      // no file chosen: repeat the step?
    QStringView declinedLine1, declinedLine2;  // the file's working point declined: set it?
    QStringView noWorkingPoint;                // none in the file, or declined twice
    QStringView askLoaded;                     // + working point "###0" + " V ?"
    QStringView cancelled;                     // the question cancelled
    HvCommand mainOnYes = HvCommand::Proportional;
    HvCommand mainOnFile = HvCommand::Proportional;
    bool secondaryOnYes = true, secondaryOnFile = true;  // command 2 with SecondaryHv
    bool settleOnYes = true,
         settleOnFile = true;  // the settling window for a proportional detector
    PlateauFileWrites fileWrites = {};
};

// The working-point standard: a plateau measured on a standard dish in the series.
struct WorkingPointStandardVariant {
    QStringView status;          // panel 1, then the row "#0"
    QStringView caption;         // of the working-point window
    QStringView noWorkingPoint;  // the plateau gave none
    QStringView timeOutOfRange;  // the error of a counting time beyond 16 bits: %1 row, %2 cell
    QStringView secondaryChart = {};   // chart title before the secondary HV; empty: none
    QStringView plateauSuffix;         // the plateau file, beside the result file
    bool windowNormalAtStart = false;  // the method window shown normal at the start
    bool arrangeAtStart = true;        // the child windows tiled at the start
    qint16 firstEvaluation = 0;        // EvaluatePlateau's askStore, the first time
    bool rejectsHvStart = false;       // a working point at HvStart counts as none
    HvCommand mainCommand = HvCommand::Proportional;
    int countsColumn = 10, efficiencyColumn = 9;  // of the standard's row
    // A description that names no slot takes the method's slot from the catalogue; with this
    // text the operator is told so first (information, no title).
    QStringView noSlotNotice = {};
    VzoColumnWrite vzoOnSuccess = {};  // once a working point is found, before it is sent
    bool settleAfter = true;           // the settling window for a proportional detector, once back
    HvStatus afterStatus = {};         // then this status and wait
};

// The operator texts of a run that are not part of its high-voltage steps.
struct RunTexts {
    QStringView resumeLabel, resumeCaption;  // the first-dish prompt
    QStringView interruptionNote;            // + the seconds counted, before the description
    // A count the program stopped 60 s past its time: the note (+ the seconds counted) and
    // panel 1 (%1 the dish, %2 the seconds counted, %3 the row's counting time).
    QStringView overrunNote, overrunStatus;
    QStringView seriesTitle, seriesLine1, seriesLine2;  // the end of a magazine
    QStringView endText, evaluated;                     // panel 1 at the end
    QStringView zeroTimeBefore, zeroTimeAfter;  // a counted dish without a time: around its row
    QStringView runError;                       // + the description of a run-time error
};

struct RunColumns {
    int code = 1, description = 3, time = 4, repetitions = 5;
    int sum = 10;
    int firstRepetition = 15;  // repetition k in column firstRepetition + k - 1
    int startTime = 0;  // the time the run reached a counted dish, "dd.mm.yyyy hh:nn"; 0: none
};

// A dish that is only reported: panel 1 with the row "#0", then a notice; nothing is moved or
// counted.
struct ServiceDish {
    QStringView code = {};  // empty: none
    QStringView status;
    QStringView notice = {};  // exclamation, Ok; empty: none
    QStringView noticeTitle = {};
};

// When the high voltage is set up before the first dish.
struct SetUpTrigger {
    bool onResume = true;     // before the loop, when the series resumes past dish 1
    bool atDishOne = true;    // at dish 1 ...
    QStringView unless = {};  // ... unless it carries this code; empty: whatever it carries
};

// A series that always starts again from its first dish: when it was left part-way, the operator
// is told so (information, the program's title) in place of the first-dish prompt.
struct RestartNotice {
    QStringView before = {};  // + ResumeDish + CR LF; empty: the prompt
    QStringView after = {};
};

struct RunVariant {
    qint16 methodId;               // its catalogue row
    qint16 standardPhaseId;        // MethodId while the working-point standard is measured
    bool selectsStandard = true;   // SelectStandardForMethod at the entry
    QStringView reentryLine = {};  // the journal line of a run entered again; empty: none
    CodeReading codeReading = CodeReading::WholeCell;
    std::array<QStringView, 4> counted = {};  // the codes counted, efficiency standards included
    // Counted codes whose count the method's evaluation turns into an efficiency at once.
    std::array<QStringView, 2> efficiencyCodes = {};
    bool efficiencyAfterStop = false;  // the efficiency step also after a stopped count
    ServiceDish serviceDish = {};
    QStringView plateauCode = {};  // the working-point standard's code; empty: none
    const WorkingPointStandardVariant* standard = nullptr;
    SetUpTrigger setUp = {};
    const HvSetUpVariant* hvSetUp = nullptr;  // none: the slot's voltages sent without a question
    HvCommand slotHvMain = HvCommand::Proportional;  // their main-HV command, then
    HvStatus afterResumeSetUp = {};
    HvStatus afterDishOneSetUp = {};
    RunColumns columns = {};
    QStringView spectrumSuffix = u".SPK";
    RestartNotice restartNotice = {};
    bool dishInColumn0 = false;        // the changer's dish number is column 0's, else the row
    bool seriesQuestion = true;        // at the end of a magazine when the series goes on beyond it
    bool resumeDishAtEndOnly = false;  // ResumeDish left as it is until the end, then saved
    bool resumesAtEveryRow = false;    // ResumeDish takes every row, else the rows measured
    bool stopKeyPerDish = false;  // the stop key enabled again before a counted or service dish
    bool clearsStatusAtEnd = false;
    bool minimisesPlateauWindowAtEnd = false;
    bool evaluatesStoppedSeries =
        false;  // a stop in the last row still lets the series be evaluated
    const RunTexts* texts = nullptr;
};

// The code of a dish as `match` reads it from the text of its code cell.
QString CodeOfCell(const QString& text, CodeReading match);
