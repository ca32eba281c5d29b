#pragma once

#include <limits>

// The program's end has one deadline, whatever the line and the automat do. It is set once the
// exit is answered "Áno" or the power-failure countdown has run out: by `lineFreeBy` the
// exchange in flight and whatever unwinds out of it (the run's last steps) have let go of the
// line, and by `endsBy` the way out's own steps (the exit's probe and 10-V commands, the
// countdown's STOP and dish move) are done and the process ends. Every wait on the line ends by
// the bound that stands for it (LineWaitBound).
struct EndDeadline {
    static constexpr double kNone = std::numeric_limits<double>::infinity();
    double lineFreeBy = kNone;  // [s, monotonic clock]
    double endsBy = kNone;      // [s, monotonic clock]
    // The way out's own steps are on the line: their waits go by the end itself. Set for their
    // length (QScopedValueRollback).
    bool ownSteps = false;
    // [s] what the way out's steps after the one on the line still take with an automat that
    // answers: a probe keeps trying only while they keep their time. Set for the step's length.
    double laterStepsSeconds = 0;
};

// Sets the deadline; one set before stands where it is earlier (the exit confirmed, then the
// countdown run out).
void SetEndDeadline(double lineFreeBy, double endsBy);

// Whether the deadline has been set.
bool EndDeadlineSet();

// [s, monotonic clock] by when a wait on the line ends: none before the end, the moment the
// line is to be free while what ran unwinds, the end itself during the way out's own steps.
double LineWaitBound();

// Whether the bound of LineWaitBound has come: no wait goes on, no command goes out.
bool LineWaitOver();

// [s, monotonic clock] until when a probe that gets no echo keeps trying once the program is
// ending (the automat may still answer: silent a while, busy with a move or with a record the
// adapter dropped): as long as the command it is for still has `answerSeconds` [s] for its answer
// and the way out's later steps their time before the bound (LineWaitBound). Before the end,
// infinity: a probe then goes by its four sends.
double ProbeKeepsTryingUntil(double answerSeconds);
