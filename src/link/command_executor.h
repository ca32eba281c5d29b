#pragma once

#include "link/command_set.h"

#include <QtGlobal>

// SendAutomatCommand: the one call through which the program talks to the automat. Each call
// runs one command to its end on the interface thread: link probe, the command's bytes, the
// communication-log line, the timed answer wait (the interface processes events and the power
// source is polled meanwhile), the answer check of the command table, the retries, what follows
// an accepted answer (the counting wait of a start, the status byte of the mechanics), and one
// of the ends below. The outcome reaches the caller through the program state (RunState 2 ends
// a caller's sequence, LinkUp, the status bar, AnswerBuffer) and, for convenience, as the
// returned CommandEnd.

enum class CommandEnd {
    Success,            // the success end (an accepted answer, or a code that checks none);
                        // also a data record (7) that came whole while a stop stood, and a
                        // start (5, 55) whose count ended with 0F before or as the stop came:
                        // RunState 2, the record owed
    Refused,            // another command was still waiting for its answer: nothing was done
    ProbeFailed,        // the link probe got no echo, or a stop ended it: nothing sent; RunState 2
    NoAnswer,           // the third unanswered send: RunState 2, LinkUp 0
    FailureExit,        // refused answers up to the attempt limit, or a value that is not a
                        // byte: message box and grid text; RunState 2
    Stopped,            // RunState 2: an answer that did not come under a stop ("STOP !", not
                        // asked for again; an answer that came is judged, and a command it
                        // accepts ends Success with the stop standing), the count stopped in the
                        // counting wait; the port stays open. A stop cuts no answer, a data record
                        // included: it ends so once the record has fallen silent, not whole, or
                        // has run out the time it can take (twice its line time from the request
                        // and its silence); the record a completed count owes is asked for again
                        // whatever stop stands. Also, with nothing sent and RunState 2, every
                        // command asked for once the power-failure countdown has run out
                        // (ProgramIsEnding; the record a completed count owes excepted) or whose
                        // answer could not come before the program end's bound (LineWaitBound)
    EndedByAnswer,      // ended on the automat's report: a refused start (detector removed or
                        // changed, semiconductor, lid open), an end byte other than 0F, a mechanics
                        // status byte other than 0 or none within 360 s
    CountOverrun,       // no end byte by the set time plus 60 s: STOP sent and answered,
                        // RunState 4 (a STOP left unanswered ends as Stopped, RunState 2)
    LineLost,           // the device went away under the open port (noticed at the next poll of
                        // any wait): the failure exit naming the device; RunState 2, LinkUp 0,
                        // MeasuringTime the seconds counted when it happened during a count
    Demonstration,      // no port configured (CommPortNumber 0)
    OtherChannelCount,  // command 7 got the whole record of another channel count than the
                        // configuration's: told once in a box and in panel 1, no retry;
                        // RunState 2, LinkUp 1, AnswerBuffer the record
    CountNotStopped,    // a time or a start not sent: the count that may still run got STOP
                        // and no answer (StopCountThatMayRun); RunState 2
};

// `code` is a command code (1 to 22 or 55); a code without a row sends what the
// probe left (the byte "U") and checks nothing. `valueHigh` and `valueLow` are the value bytes
// (0 to 255); for MoveDish (9) valueHigh is the dish. The arguments are taken by value: the
// old program's by-reference arguments came back unchanged.
//
// While RunState is 2 a command does not go out when a port is configured (the probe ends at
// its first poll); a caller that must send after a stop sets RunState to another value first.
// The 1 that a probe's retry leaves marks no count: the call goes on with RunState as it was.
// A time or a start (3, 5, 55) first stops a count that may still run (StopCountThatMayRun):
// it goes out only once the automat has stopped, with RunState as the caller left it; a stop
// that came meanwhile ends the call as Stopped.
// STOP (code 6, and StopMeasurement) may be sent while another command waits; any other
// command asked for meanwhile is refused with a status text.
CommandEnd SendAutomatCommand(qint16 code, qint16 valueHigh = 0, qint16 valueLow = 0);
CommandEnd SendAutomatCommand(Command command, qint16 valueHigh = 0, qint16 valueLow = 0);
// A command with a 16-bit value (HV [V], counting time [s]) as its two value bytes.
CommandEnd SendAutomatCommandValue(Command command, qint16 value);

// [s] the longest the automat takes to answer a command other than the record's (7).
inline constexpr double kCommandAnswerSeconds = 5.0;

// [s] the longest an exchange in flight may still take once the program's end has begun: the
// longest data record's line time at the line's settings and its silence (about 21.8 s at
// 9600,O,8,1); every other answer is due sooner.
double ExchangeInFlightSeconds();

// While one stands, the failure exit's message boxes are held back and shown, in the order they
// came, at release() or at its end: a sequence that must get every command out (the exit's
// shut-down) tells the operator what failed only afterwards, since a box that stands holds the
// next command back. The rest of the failure exit happens at once. One inside another leaves the
// showing to the outer one.
class HoldFailureBoxes {
public:
    HoldFailureBoxes();
    ~HoldFailureBoxes();
    HoldFailureBoxes(const HoldFailureBoxes&) = delete;
    HoldFailureBoxes& operator=(const HoldFailureBoxes&) = delete;
    void release();

private:
    bool outer_ = false;
};

// The two value bytes of a 16-bit value (HV [V], counting time [s]):
// four hexadecimal digits, high byte first; -1 gives 255, 255.
struct CommandValueBytes {
    qint16 high = 0;
    qint16 low = 0;
};
CommandValueBytes commandValueBytes(qint16 value);
