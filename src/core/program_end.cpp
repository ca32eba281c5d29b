/*
 * Tells whether the program's end has begun, either through ExitConfirmed or the shutdown flag,
 * and refuses new work once it has. It also keeps the end's single deadline and derives the bounds
 * that waits and probes go by.
 */
#include "core/program_end.h"

#include "core/method_windows.h"
#include "core/program.h"

#include <QString>

#include <algorithm>

namespace {

// Panel 1's reason for a refusal once the program is ending, naming the exit or the power
// failure.
QString endRefusal() {
    return ShutdownBegun()
               ? QStringLiteral(
                     "Po výpadku napájania sa program ukončuje, nič nové sa už nespustí.")
               : QStringLiteral("Program sa ukončuje, nič nové sa už nespustí.");
}

}  // namespace

bool ShutdownBegun() {
    return program().powerSupervision.shutdownStarted;
}

bool ProgramEndBegun() {
    return program().ExitConfirmed || ShutdownBegun();
}

bool RefusedAsProgramEnds() {
    if (!ProgramEndBegun()) {
        return false;
    }
    ShowRefusal(endRefusal());
    return true;
}

bool RefusedAsProgramEnds(MethodWindow& window) {
    if (!RefusedAsProgramEnds()) {
        return false;
    }
    // The same text goes to the pressed key's window as well as to panel 1.
    window.setStatusText(endRefusal());
    return true;
}

bool ProgramIsEnding() {
    using End = PowerSupervision::End;
    const End end = program().powerSupervision.end;
    // LastSteps is excluded so that the countdown's own STOP and dish move may still go out.
    return end == End::Ending || end == End::Ended;
}

void SetEndDeadline(double lineFreeBy, double endsBy) {
    EndDeadline& d = program().endDeadline;
    d.lineFreeBy = std::min(d.lineFreeBy, lineFreeBy);
    // A deadline only moves earlier, and endsBy never falls before lineFreeBy. Example: (10, 40)
    // then (20, 15) leaves lineFreeBy 10 and endsBy 15; (5, 3) from none gives 5 and 5.
    d.endsBy = std::min(d.endsBy, std::max(endsBy, d.lineFreeBy));
}

double LineWaitBound() {
    const EndDeadline& d = program().endDeadline;
    return d.ownSteps ? d.endsBy : d.lineFreeBy;
}

bool LineWaitOver() {
    return appClock().monotonicSeconds() >= LineWaitBound();
}

double ProbeKeepsTryingUntil(double answerSeconds) {
    if (!ProgramEndBegun()) {
        return EndDeadline::kNone;
    }
    const EndDeadline& d = program().endDeadline;
    // Example: with a bound of 100, answerSeconds 2 and own steps with 8 later seconds, the probe
    // tries until 90. With no deadline set, the result stays infinite.
    return LineWaitBound() - answerSeconds - (d.ownSteps ? d.laterStepsSeconds : 0.0);
}
