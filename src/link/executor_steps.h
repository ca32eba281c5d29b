#pragma once

#include "core/power_status.h"
#include "core/program.h"
#include "link/command_executor.h"
#include "link/command_set.h"
#include "platform/dialogs.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <limits>

// The steps of SendAutomatCommand that its continuations share: the start answer and counting
// wait, the mechanics status-byte wait and the demonstration mode end a call, poll the power,
// switch the stop keys, read the line and report failures through these.

// One pass of a wait of the link: the event loop sleeps until a byte comes on the line (the
// port's own notification), a key, a timer or an error, and at the latest until `until` [s,
// monotonic clock], the wait's own next moment (its time-out, the next shown second, the next
// power poll). A wait never polls on a short step: every wake-up of the event loop costs a
// context switch (a few hundred microseconds on a loaded virtual machine), and a count may last
// hours.
void WaitForEventsUntil(double until);

// The power poll of a wait (SwitchUpsTimerByPowerSource) when `schedule` has one due; true
// when it polled.
bool PollPowerWhenDue(PowerPollSchedule& schedule);

// One call of SendAutomatCommand.
struct CommandCall {
    qint16 code = 0;
    qint16 valueHigh = 0;
    qint16 valueLow = 0;
    const CommandRow* row = nullptr;  // nullptr for a code without a row
    bool faultReported = false;       // a run-time fault has shown its message box
};

// What an attempt leads to once its answer has been judged.
enum class AttemptVerdict {
    SuccessEnd,     // port closed, pointer reset, the call ends
    NextAttempt,    // port closed, the next attempt begins with the probe
    RepeatAttempt,  // the next attempt begins with the probe, the port left open (a start
                    // answered with the detector already known)
    FailureExit,    // the failure exit at the attempt limit; the call ends with RunState 2
    Ended,          // the continuation has ended the call itself on the automat's report
    Stopped,        // the continuation ended on RunState 2 (the operator's stop)
    CountOverrun,   // the program stopped the count 60 s after its set time (RunState 4)
    LineLost,       // the continuation found the line gone and ran LostLineExit
};

// A box of the link (a failure, a mechanics error, a refused start). Once the program's end has
// begun (ProgramEndBegun) none is shown, only logged: a box left standing would hold the end,
// and the panel and the log say the same.
void ShowLinkBox(const QString& text, const QString& title, MsgIcon icon);

// LinkUp and the two link pictures (panel 6 up, panel 7 down) together.
void SetLinkUp(bool up);
// Panel 6 shown and 7 hidden (up), or the other way, without touching LinkUp.
void ShowLinkPictures(bool up);

// Button 2 ("stop") of the active method window's tool bar (by MethodId) and of the
// working-point window when loaded: disabled napeti first, enabled method window first.
void SetCommandStopKeysEnabled(bool enabled);

// The success end: port parked (SerialLine::park), the default mouse pointer.
void CommandSuccessEnd();

// The failure exit: link-down picture, default pointer, progress
// bar hidden, port closed (unless `closePort` is false), GridMessage into the grid of the
// method window, and the message box with `faultDescription` as its second line (empty after
// an attempt limit). RunState and LinkUp are left to the caller.
void CommandFailureExit(qint16 code, const QString& faultDescription, bool closePort = true);

// The device went away under the open port: panel 1 and the failure exit name the device and
// the system's reason (one message box), the port is closed, RunState 2, LinkUp 0. Later
// commands find the port closed and the device gone: their probe fails at once, without a box.
void LostLineExit(CommandCall& call);

// A run-time fault inside a call: the failure exit with the fault's description, once per call
// (later faults of the same call only close the port when asked); the call then goes on.
void ReportCommandFault(CommandCall& call, const QString& faultDescription, bool closePort);

// Appends bytes the line has just handed over to AnswerBuffer, and when each can have come to
// LinkState::AnswerArrivals.
void TakeIntoAnswer(const QByteArray& bytes);

// Appends to AnswerBuffer what is waiting and goes on reading until the line has been quiet for
// a few character times (about 5.6 ms at 9600,O,8,1), so that an answer arriving in pieces is
// judged whole; ends early at a stop, as soon as `isWhole` (when given) holds for AnswerBuffer,
// and on a line that never falls quiet at `deadline` (monotonic clock [s]).
void CollectUntilQuiet(double deadline, const std::function<bool(QByteArrayView)>& isWhole = {});

// An answer an exchange still has coming after its wait ended (LinkState::OwedAnswers).
void OweAnswer(OwedAnswer owed);

// Bytes just read are taken as the answers still owed, in the order they were asked for; what
// none of them can be belongs to no exchange.
void TakeAsOwed(QByteArrayView bytes);

// Before anything goes out: takes what the answers still owed bring, each within its own time
// (a record's tail also until it falls silent), logs them as late and ends once none is awaited,
// without waiting for the line to fall quiet; what is waiting that nobody owes goes too. Ends at
// a stop, once the power-failure countdown has run out (ProgramIsEnding), on a lost line and at
// `deadline` or the end's bound (LineWaitBound); with `throughStop` neither a stop nor the
// countdown ends it. Until `notBefore` [s, monotonic clock] it goes on taking what comes even
// when nothing is owed. Returns what it took. The end byte of a count left running among it ends
// that count (NoteLeftCountEnd).
QByteArray DrainOwedAnswers(double deadline, bool throughStop = false,
                            double notBefore = -std::numeric_limits<double>::infinity());

// [s] the longest data record (4096 channels, 16396 bytes) takes on the line at its settings.
double LongestRecordLineSeconds();

// Appends the "AUTOMAT -> PC :" line for AnswerBuffer; a log fault goes to ReportCommandFault
// and the port stays open.
void LogCommandAnswer(CommandCall& call);

// The judgement of an attempt's answer (step 16) by the command table; for 5 and 55 and for the
// status-byte commands it calls the continuations below.
AttemptVerdict JudgeCommandAnswer(CommandCall& call);
