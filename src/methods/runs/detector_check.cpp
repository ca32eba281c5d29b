/*
 * Makes a short quiet count before a run so that the automat reports its detector. The check steps
 * through setting the time, the quiet start, the transfer and the decoding.
 */
#include "methods/runs/detector_check.h"

#include "core/conversions.h"
#include "core/program.h"
#include "link/command_executor.h"
#include "link/measured_data.h"

namespace {

// Every failed step ends here: menu state 1 with a detector installed, 3 without one.
void failureEnd() {
    Program& p = program();
    SetMenuState(p.config.DetectorType != 0 ? 1 : 3);
}

}  // namespace

void CheckDetectorBeforeRun() {
    Program& p = program();
    p.counts.MeasuringTime = static_cast<qint16>(p.run.RowMeasuringTime);
    // A count left running is stopped before the time goes out, and RunState stays the run's.
    SendAutomatCommandValue(Command::SetMeasuringTime, p.counts.MeasuringTime);
    // Each command can leave RunState 2, so checking after every one keeps later commands from
    // going out after a failure.
    if (p.run.RunState == 2) {
        return failureEnd();
    }
    SendAutomatCommand(Command::StartCountQuiet);
    if (p.run.RunState == 2) {
        return failureEnd();
    }
    WaitSeconds(0.25f);
    SendAutomatCommand(Command::TransferData);
    if (p.run.RunState != 2) {
        DecodeMeasuredData();
    }
    if (p.run.RunState == 2) {
        return failureEnd();
    }
    // Zero only on success, so a failed check leaves the count time set.
    p.counts.MeasuringTime = 0;
}
