#pragma once

#include "link/command_executor.h"

#include <QByteArray>

#include <optional>

// The link probe and the STOP command, the two short exchanges beside the command
// executor. Both use the program's serial line and the main window's status bar, and let the
// interface process events while they wait.

// Sends "U" up to four times, each followed by a wait of about 1 s, and returns true when the
// automat echoed exactly "U". Panel 1 shows "Kontrola komunikácie (n)", then "Prišla odpoveď."
// or, after four sends without an echo, "Neprišla odpoveď !" (LinkUp 0, RunState 0). A retry
// sets RunState 1. A stop (RunState 2) ends it with false, everything else as it was: before a
// send at once, after one once its echo has come (read and discarded) or its second has run.
// Before each send what earlier exchanges still owe (LinkState::OwedAnswers: a record's tail, a
// status byte, STOP's answers, earlier "U"s) is drained within its own time
// (DrainOwedAnswers); a "U" without its echo is owed for its second, or while the rest of a
// record cut short may still be coming (LinkState::RecordTailUntil) until a second after that:
// the automat is busy sending it and answers afterwards, so the probe goes on until then before
// it decides that the automat does not answer. Once the program is ending (ProgramEndBegun) it
// does not stop at four sends: it keeps trying while the command after it still has its answer's
// time and the way out's later steps theirs (ProbeKeepsTryingUntil), and sends no "U" whose
// second does not fit before the end's bound (LineWaitBound). What it reads besides its echo (the
// line parked since the last command, late bytes, an answer that is no echo) may hold the end of a
// count left running, which is then noted (NoteLeftCountEnd). The port is left open. Refused
// (false, nothing sent) while a command waits for its answer and while the program is ending
// (ProgramIsEnding). A line lost meanwhile ends it at once as after four sends, and the port is
// closed.
bool CheckAutomatLink();

// [s] the wait for STOP's answer after each send.
inline constexpr double kStopAnswerSeconds = 3.0;

// What STOP's exchange found out about the count.
struct StopOutcome {
    QByteArray countEnd;    // the count's end byte read ahead of an answer, or empty
    bool answered = false;  // a STOP got its 06
    // [s, monotonic clock] when the count ended as far as the program can tell: when the end
    // byte came, which then decides the count; else by the earliest send the answers prove heard
    // (n sends and k answers: send n - k + 1); none when neither happened.
    std::optional<double> countEndedAt;
    // RunState was 2 when the exchange ended, before STOP set it: a stop (the exit, a power
    // failure) came while STOP waited, where STOP went out with RunState other than 2.
    bool stopStood = false;
};

// Sends the STOP byte 06 and waits up to 3 s for its answer, the automat's 06; RunState ends at
// 2 and LinkUp at 1, the port is left open. While the count may still run (LinkState::Count) a
// STOP that got no answer is sent again, three sends in all at most, each logged and each with
// its own 3 s; panel 1 says "Neprišla odpoveď na príkaz STOP." only after the last. Otherwise
// STOP goes once. Without a port only RunState 2 and SetMenuState(1); while the program is
// ending (ProgramIsEnding) only RunState 2.
// Inside a count's wait (LinkState::CountingWaitTakesStop) only RunState 2: the wait sends the
// STOP at its next poll and ends the count by what that STOP reads. May be sent while another
// command waits. A lost line ends the wait at once. The bytes ahead of the answer are judged as
// every end read of a count (classifyCountEndByte): their first end byte (0F, 0E), waiting or
// coming, is no answer to STOP: it is logged and returned, for the count's wait to end by; the
// other bytes are discarded, and so is everything that was waiting before STOP went out. The 06
// ends the exchange: what follows it, in the same read or later, is judged by no one. A STOP sent
// again owes a 06 per send: once one has come, the exchange reads on until every send has its own
// or the last send's 3 s are over, so that an answer held up on the line is never the next
// command's. The 06 or an end byte ends a count that may still run; without either the count may
// still run, after a STOP that got no answer.
// A stop the operator asks for while STOP waits is held, so that it does not take STOP's answer
// for its own. It acts once STOP has its answer: before this returns when STOP went out on a
// free line; when STOP went out inside a command (the program's own STOP 60 s past the set time,
// STOP after the 0E box or a mechanics error), once that command lets held stops act (at the
// overrun right after STOP returns, otherwise when the command ends).
StopOutcome StopMeasurement();

// Before a time or a start goes out (SendAutomatCommand does it for 3, 5 and 55), and before the
// first command of a path that goes on to count: while a count may still run (a STOP got no
// answer, or a start's end never came), STOP goes first, so that nothing is taken for the running
// count's and its end byte for an answer. The count's end byte among the bytes waiting, on the
// open line or on the line parked since the last command, has ended it already: no STOP, whose
// answer would come into the next command's wait. Its end is 0E whenever it came, 0F only if it
// cannot have come before the count's set time had run since its start's first send
// (CountEndOf::LeftCount); the same holds for what STOP reads ahead of its answer. True when no
// count may run then, RunState as it was; false, RunState 2, when STOP got no answer again or a
// stop came while it waited (the operator's, held till STOP had its answer, the exit, a power
// failure). Without a port nothing is sent.
bool StopCountThatMayRun();

// The STOPs left without an answer so far. A run or a service item notes it at its start; at
// its end ShowUnansweredStop(mark) tells of an unanswered STOP only when it sent that STOP.
int UnansweredStopMark();

// At the end of a run: while the automat may still count after a STOP that got no answer since
// `mark`, panel 1 says so ("Neprišla odpoveď na príkaz STOP."), whatever the run wrote before.
void ShowUnansweredStop(int mark);

// The probe itself, without the check for a command in progress: the executor's step 1, with
// `answerSeconds` [s] the time the command's answer takes. A lost line ends it at once with
// false and leaves the port open for the executor to report it. With `throughStop` (the record a
// completed count owes) neither a stop nor the countdown's run-out keeps it off the line or ends
// it.
bool ProbeAutomatLink(bool throughStop = false, double answerSeconds = kCommandAnswerSeconds);
