#pragma once

#include "controls/long_timer.h"
#include "core/automat_config.h"
#include "core/method_windows.h"
#include "core/plateau_state.h"
#include "core/power_status.h"
#include "core/program_end.h"
#include "core/status_bar_model.h"
#include "core/window_requests.h"
#include "platform/appending_file.h"
#include "platform/platform.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// The program-wide state: the few instances that live for the whole process. One Program is
// created in main(); tests create a fresh one per test. Nothing else holds mutable globals.

struct CountResults {
    static constexpr int kCurves = 5;
    static constexpr int kChannels = 1024;
    qint32 Imp_ACO = 0;   // sum over the method's channel window
    qint32 Imp_VEDL = 0;  // secondary channel
    qint32 Imp_HLAV = 0;  // main channel
    // Counting time [s]: the time set for the count. On the automat, a count that did not end
    // by its 0F (stopped, given up, broken off, the line lost) leaves the seconds its wait
    // counted here, for its record and its texts; the data record read after a stopped count
    // (and, with the long record, after a completed one) then writes the automat's own time.
    // In demonstration mode a countdown run out leaves its counted seconds and a stopped one
    // keeps the set time.
    qint16 MeasuringTime = 0;
    // [s] the counting time last sent with command 3, which the automat counts: every start
    // takes it into MeasuringTime. None before the first.
    std::optional<qint16> SentMeasuringTime;
    // [s] the time the running (or last) count was set to, taken as its start went out. Its
    // waits and its end go by this: another window may write MeasuringTime while it runs.
    qint16 CountSetTime = 0;
    float ElapsedTime = 0;  // [s] counted so far by the counting wait or the demo countdown
    // Counts per channel (1..1024 at indices 0..1023) of up to five curves.
    std::vector<std::array<qint32, kChannels>> CountsMatrix =
        std::vector<std::array<qint32, kChannels>>(kCurves);
    std::vector<qint32> Spectrum4096 = std::vector<qint32>(4096);
};
static_assert(CountResults::kCurves == SpectrumCopy::kCurves &&
              CountResults::kChannels == SpectrumCopy::kChannels);

// The run state: written by the measurement runs and their start and stop keys (the link sets
// RunState 2 on a failure, the stop keys set it 2, nothing else writes here).
struct RunVariables {
    // 0 idle or count ended normally, 1 counting, 2 stop requested or run aborted,
    // 4 count ended by the program after the set time plus 60 s.
    qint16 RunState = 0;
    qint16 CurrentDishNo = 0;
    qint16 RepetitionIndex = 0;
    QString SampleCode;
    // The result file of the series last started or loaded; the communication log is named
    // after it. Each window keeps its own (MethodWindow::resultFile), which its run writes.
    QString ResultFilePath;
    qint16 FirstEntryFlag = 0;
    qint16 RepetitionCount = 0;   // repetitions of the current dish (grid column 5)
    qint16 IncludedCount = 0;     // repetitions the last repetition review included
    qint32 RowMeasuringTime = 0;  // counting time of the current dish [s]
    // True from a run's entry to its end (its busy state). RunState cannot tell: it drops to 0
    // between the counts of a running series.
    bool RunActive = false;
    // True from a start key's first step to its end: one start or run at a time in the program.
    bool StartActive = false;
    // The method window whose start key or run is active (meaningful only while one is): its
    // series and its result file are not to be changed from anywhere else meanwhile.
    QString SeriesWindow;
    // The row of SeriesWindow's grid where the run handles its dish, as the run placed it (0
    // before the first): the link marks it and the run checks it, whatever row the operator moves
    // the grid's cursor to, and nothing but the run changes it meanwhile.
    int HandledRow = 0;
    float CountSum = 0;         // counts of the current dish over its completed repetitions
    qint16 CountPartCount = 0;  // full 15000-s parts of a long count
    qint16 CountPartIndex = 0;  // the part being counted
    // Counts per channel of the repetitions of the current dish: ReceivedMatrix[r - 1][c - 1]
    // for repetition r (1 to 5) and channel c (1 to 1024).
    std::vector<std::array<qint32, CountResults::kChannels>> ReceivedMatrix =
        std::vector<std::array<qint32, CountResults::kChannels>>(CountResults::kCurves);
};

// Written by the result-file procedures (and cleared by start-up).
struct ResultFileState {
    // "dd.mm.yyyy hh:nn", exactly 16 characters: the date of the last result file written or read.
    QString FileDateText;
    QString LastFilePath;  // the last result record file read
    // -1 while the BETA window's efficiency follows the sample mass (the mass-correction file),
    // 0 otherwise; start-up and every BETA record file read clear it, the beta evaluations test it.
    qint16 MassCorrectionFlag = 0;
    QString MassCorrectionFile;  // the name the last BETA record file read held
    // The mass-correction file's holders: its value pairs, which nothing uses, and the curve of
    // the efficiency [%] by the sample mass m [mg], exp(c1 + c2 · m).
    std::vector<std::array<float, 2>> MassCorrectionPairs;
    float MassCorrectionC1 = 0;
    float MassCorrectionC2 = 0;
};

// Left by the evaluations for the windows that show them.
struct EvaluationState {
    float BackgroundCounts = 0;  // Nb of the last evaluation
    float SampleCounts = 0;      // N of its last sample row
    // [1/(s.Bq)] measured on the last PBB standard, or the configured one once a sample found
    // none; not kept in AUTOMAT.CFG.
    float MeasuredPb210Efficiency = 0;
    // [1/(s.Bq)] measured on the last URA calibration sample, or Ra226Efficiency once a sample
    // found none; stored only when the operator agrees to its question.
    float MeasuredRa226Efficiency = 0;
    QString StatusText;  // what the last evaluation put into panel 1, if anything
};

// What the link knows of the automat's count. From the moment a start goes out until the
// program has read the count's end byte or STOP's answer, the count may still run: a STOP that
// got no answer, a lost answer or a lost line leave the automat counting for all the program
// knows.
enum class AutomatCount {
    None,            // no start has gone out
    MayRun,          // a start went out; neither its end byte nor STOP's answer has come
    StopUnanswered,  // as MayRun, and a STOP sent meanwhile got no answer
    Completed,       // the end byte 0F was read
    BrokenOff,       // the end byte 0E was read: the automat broke the count off
    Stopped,         // STOP's answer 06 was read
};

constexpr bool CountMayRun(AutomatCount count) {
    return count == AutomatCount::MayRun || count == AutomatCount::StopUnanswered;
}

// An answer the automat still owes to an exchange whose wait ended before it came (on its own
// silence or bound, at a stop or the program's end): left on the line it would be read as the
// next exchange's answer. The next probe drains it, within its own bound, before anything goes
// out (link/command_executor: DrainOwedAnswers).
struct OwedAnswer {
    qint16 code = 0;           // the command it answers (6 STOP, 0 the probe's "U")
    qsizetype bytes = 1;       // still to come
    std::optional<char> only;  // the one byte it can be (STOP's 06, the probe's echo); else any
    double until = 0;          // [s, monotonic clock] the latest it can still come
    // A record's tail: once it has fallen silent for the record's silence it comes no more.
    bool recordTail = false;
    double lastByteAt = 0;  // [s, monotonic clock]
    // Waited for before anything goes out; a probe's "U" is not (the automat may never have
    // heard it) but is taken when it comes.
    bool awaited = true;

    // Any one byte of `code`'s answer (an echo, a status byte).
    static OwedAnswer anyByte(qint16 code, double until) { return {code, 1, std::nullopt, until}; }
    // The byte `only` (STOP's 06), or the probe's "U" (code 0), which is not waited for.
    static OwedAnswer oneByte(qint16 code, char only, double until) {
        return {code, 1, only, until, false, 0, code != 0};
    }
    // The rest of a record, `bytes` long, silent since `lastByteAt`.
    static OwedAnswer recordRest(qint16 code, qsizetype bytes, double until, double lastByteAt) {
        return {code, bytes, std::nullopt, until, true, lastByteAt};
    }
};

struct LinkState {
    qint16 LinkUp = 0;          // 1 while the link is taken as working
    qint16 AnswerTimedOut = 0;  // 1 true, 0 false
    QByteArray AnswerBuffer;    // the last answer, one byte per character
    // [s, monotonic clock] for each byte the executor's answer wait took into AnswerBuffer, the
    // earliest moment it can have come (SerialLine::lastReadArrivals); -infinity where the line
    // cannot tell. Only as long as AnswerBuffer where the executor filled it last.
    std::vector<double> AnswerArrivals;
    QByteArray LastCommandText;
    qint16 AttemptCount = 0;
    qint16 ActiveCommand = 0;
    qint16 ExpectedAnswerLength = 0;  // [bytes]
    QString GridMessage;
    QString StatusBits;   // the last mechanics status byte as eight digits 0/1, bit 128 first
    QString CommLogText;  // byte list of the last communication-log line built
    // True from the start to the end of a SendAutomatCommand call: a second command asked for
    // meanwhile (from an event handled inside a wait) is refused, STOP excepted.
    bool CommandInProgress = false;
    // The operator's stops that came while a command waited for an answer (link/held_stop),
    // in the order asked; they act once that command has its answer.
    std::vector<std::function<void()>> HeldStops;
    // True while a count's wait polls: a stop acts there at once, and the wait sends its STOP.
    bool CountingWaitTakesStop = false;
    // The operator's stops that have acted so far (RequestStop, at once or held).
    int OperatorStops = 0;
    AutomatCount Count = AutomatCount::None;
    // [s, monotonic clock] when the first send of the last start went out: with CountSetTime,
    // the earliest moment that count's own end byte 0F can come.
    double CountStartedAt = 0;
    // The STOPs whose last send got no answer, so far (link/link_probe).
    int UnansweredStops = 0;
    // Panel 1's text for the link failure that ended the last command with RunState 2 (no echo,
    // no answer, refused answers, the line lost); empty after any other end. A run's end shows
    // it instead of its own text, so the operator still sees why the series stopped.
    QString FailureCause;
    // The communication log held open between its lines (link/comm_log), and the log's name as
    // the result path gave it when it was found on disk (letter case aside).
    AppendingFile CommLogFile;
    QString CommLogAskedPath;
    // The failure exit's box texts held back while a sequence gets its commands out
    // (HoldFailureBoxes); none held: each box is shown at once.
    std::optional<QStringList> HeldFailureBoxes;
    // [s, monotonic clock] the latest moment a byte of a record a stop cut short can still come
    // (its line time after it was asked for, and its silence); 0 when none was cut. Bytes after
    // it are no record's: the next probe drains no longer than this.
    double RecordTailUntil = 0;
    // What exchanges whose waits ended still have coming, in the order they were asked for.
    std::vector<OwedAnswer> OwedAnswers;
    // A count has ended with its end byte 0F (or was stopped by the program past its time) and
    // its record has not been asked for: the transfer goes out and comes whole whatever stop
    // stands or comes meanwhile, since the count is complete. A start clears it.
    bool RecordOwed = false;
    // The automat has echoed a probe since the program started, on the port in use: the port
    // dialog clears it when it changes the port.
    bool AnsweredSinceStart = false;
    // The supplies not known to be at 10 V or less. The automat may hold a voltage from before
    // the program started (one killed, another program), so each starts unknown; a command of
    // 10 V or less answered makes it known down, one above 10 V going out unknown again, and so
    // does a change of port (another automat). An exit that leaves one unknown says so.
    bool MainHvNotKnownDown = true;       // commands 1 and 4
    bool SecondaryHvNotKnownDown = true;  // command 2
};

// The spectrum window's view. It lives for the whole process, so the window opens again with
// the scale and cursor it was closed with.
struct SpectrumViewState {
    qint16 LogScale = 0;       // 0 linear, 1 logarithmic count scale
    qint32 SpectrumYMax = 10;  // top of the count scale, set by every drawing
    qint16 CursorChannel = 0;  // channel under the cursor; 0 or above ChannelCount shows no counts
    // Curve k of CountsMatrix is drawn while SpectrumVisible[k - 1] is 1.
    std::array<qint16, CountResults::kCurves> SpectrumVisible{};
};

// The working-point window "napeti" as the link sees it until the real window takes this over:
// whether it is loaded and the enabled state of its tool bar's stop key (button 2). The start key
// (button 1) is for service staff: the automat configuration dialog's Ok sets it.
struct WorkingPointWindowSeam {
    bool loaded = false;
    bool stopKeyEnabled = true;
    bool startKeyEnabled = true;
};

// The size of the last block copied from a dish grid; the text itself is on the clipboard.
struct CopyBlock {
    qint16 ClipRow = 0;
    qint16 ClipRowSel = 0;
    qint16 ClipCol = 0;
    qint16 ClipColSel = 0;
};

class Program {
public:
    // Becomes the current instance; only one exists at a time.
    Program(Platform platform, QString dataFolder);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Platform platform;
    QString dataFolder;  // the program folder: AUTOMAT.CFG, logs and result folders

    AutomatConfig config;
    RunVariables run;
    CountResults counts;
    ResultFileState files;
    EvaluationState evaluation;
    LinkState link;
    StatusBarModel statusBar;
    ProgressBarModel progressBar;
    MethodWindows methodWindows;
    WorkingPointWindowSeam napeti;
    PlateauState plateau;  // the detector set-up's plateau and working point
    LongTimer UPS;         // armed on battery in UPS mode; fires the power-failure shutdown
    PowerSupervision powerSupervision;
    SpectrumViewState spectrum;
    WindowRequests requests;  // what the logic asks of the windows

    QString DialogResult;  // answer of the small modal dialogs; empty means cancelled
    QString DialogPrompt;  // prompt, title and kept answer of the dish editor's dialogs
    QString DialogTitle;
    QString DialogAnswer;
    CopyBlock clipBlock;  // shared by every method window's grid
    qint16 QuitFlag = 0;  // -1 once the exit sequence is through
    // "Áno" to the exit question: the exchange in flight ends, and nothing new starts before the
    // exit's own commands (a second identification at start-up, another count).
    bool ExitConfirmed = false;
    EndDeadline endDeadline;  // the end's one deadline, once the program is ending
};

Program& program();

// Whether a series or a start owns the automat: from a start key's first step to the end of its
// run. Its series, its window and what it counts with are its own; the menus, the editor, the
// review, the working-point and channel windows, the hand plateau, the service menu and a
// window's close ask this, never RunActive alone (false while the start checks the detector and
// initialises the mechanics) nor RunState (0 between counts).
bool SeriesBeingMeasured();

// Whether `window` is the one whose series or start owns the automat.
bool IsSeriesWindow(const QString& window);

// The row of `window` whose dish the run handles; nothing outside a run or in another window.
std::optional<int> HandledRowOf(const QString& window);

// Why the row of the dish the run handles (`row` of its series' grid) may not be changed
// meanwhile; the row named by its label in that grid.
QString HandledDishRefusal(int row);

inline Clock& appClock() {
    return *program().platform.clock;
}
inline EventPump& appPump() {
    return *program().platform.pump;
}
inline OperatorDialogs& appDialogs() {
    return *program().platform.dialogs;
}
inline SerialLine& appSerial() {
    return *program().platform.serial;
}
inline PowerSource& appPower() {
    return *program().platform.power;
}
inline Desktop& appDesktop() {
    return *program().platform.desktop;
}

// The program folder: --data-dir DIR, else $QRV3_DATA, else ~/.local/share/qrv3.
QString resolveDataFolder(const QStringList& arguments);
