#pragma once

#include <QtGlobal>

// SendAutomatCommand (Part 1.101): the one call through which the program talks to the automat.
// Each call runs one command to its end on the interface thread: link probe, the command's
// bytes, the communication-log line, the timed answer wait (the interface processes events and
// the power source is polled meanwhile), the answer check of Part 1.102, the retries, and one of
// the ends below. The outcome reaches the caller through the program state as the
// specification has it (RunState 2 ends a caller's sequence, LinkUp, the status bar,
// AnswerBuffer) and, for convenience, as the returned CommandEnd.

enum class CommandEnd {
    Success,        // the success end (an accepted answer, or a code that checks none)
    Refused,        // another command was still waiting for its answer: nothing was done
    ProbeFailed,    // the link probe got no echo, or a stop ended it: nothing sent; RunState 2
    NoAnswer,       // the third unanswered send: RunState 2, LinkUp 0
    FailureExit,    // refused answers up to the attempt limit, or a value that is not a
                    // byte: message box and grid text; RunState 2
    Stopped,        // RunState 2 during the answer wait: "STOP !"; the port stays open
    EndedByAnswer,  // a continuation ended the call on the automat's report (Parts 1.103, 1.105)
    Demonstration,  // no port configured (CommPortNumber 0): Part 1.106
};

// `code` is a command code of Part 1.102 (1 to 22 or 55); a code without a row sends what the
// probe left (the byte "U") and checks nothing. `valueHigh` and `valueLow` are the value bytes
// (0 to 255); for MoveDish (9) valueHigh is the dish. The arguments are taken by value: the
// old program's by-reference arguments came back unchanged.
//
// While RunState is 2 a command does not go out when a port is configured (the probe ends at
// its first poll); a caller that must send after a stop sets RunState to another value first.
// STOP (code 6, and StopMeasurement) may be sent while another command waits; any other
// command asked for meanwhile is refused with a status text.
CommandEnd SendAutomatCommand(qint16 code, qint16 valueHigh = 0, qint16 valueLow = 0);

// The two value bytes of a 16-bit value (HV [V], counting time [s]) as Part 1.102 forms them:
// four hexadecimal digits, high byte first; -1 gives 255, 255.
struct CommandValueBytes {
    qint16 high = 0;
    qint16 low = 0;
};
CommandValueBytes commandValueBytes(qint16 value);
