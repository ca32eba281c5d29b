#pragma once

#include <limits>

class MethodWindow;

// Everything about the program's end: whether it has begun, the refusal of what would begin
// after it, and its one deadline.

// True from the power-failure shutdown's start on: one of the ways the program ends
// (ProgramEndBegun); alone it tells the shutdown from the exit.
bool ShutdownBegun();

// The program is ending: the exit has been answered "Áno" (Program::ExitConfirmed) or the
// power-failure shutdown has begun. From then on no start, no command the operator asks for and
// no window or dialog begins but the way out's own (the exit's boxes, the countdown window): a
// modal loop opened now would nest inside the way out's waits and hold its last commands. Only
// the way out's own steps and the unwinding of what was running use the line.
bool ProgramEndBegun();

// True, and the operator told why, once the program is ending (ProgramEndBegun): the reason,
// naming the exit or the power failure, in panel 1 and, while a series or a start owns the
// automat, in its window's status bar (ShowRefusal); given the window whose key was pressed,
// also in that window's own status bar. Every start, command and window the operator asks for
// asks this before anything, and again after any question answered meanwhile.
bool RefusedAsProgramEnds();
bool RefusedAsProgramEnds(MethodWindow& window);

// True once the power-failure countdown has run out, but for its own last steps: the program
// ends as soon as the line is free and nobody answers a box, so what unwinds out of the boxes
// the countdown closed is no longer a run. Nothing then goes out to the automat (command, STOP,
// probe) and no series or plateau file is written.
bool ProgramIsEnding();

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
