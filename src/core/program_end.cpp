#include "core/program_end.h"

#include "core/program.h"

#include <algorithm>

void SetEndDeadline(double lineFreeBy, double endsBy) {
    EndDeadline& d = program().endDeadline;
    d.lineFreeBy = std::min(d.lineFreeBy, lineFreeBy);
    d.endsBy = std::min(d.endsBy, std::max(endsBy, d.lineFreeBy));
}

bool EndDeadlineSet() {
    return program().endDeadline.endsBy != EndDeadline::kNone;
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
    return LineWaitBound() - answerSeconds - (d.ownSteps ? d.laterStepsSeconds : 0.0);
}
