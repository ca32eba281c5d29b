#include "methods/runs/detector_check.h"

#include "core/conversions.h"
#include "core/program.h"
#include "link/command_executor.h"
#include "link/link_probe.h"
#include "link/measured_data.h"

namespace {

void failureEnd() {
    Program& p = program();
    SetMenuState(p.config.DetectorType != 0 ? 1 : 3);
}

}  // namespace

void CheckDetectorBeforeRun() {
    Program& p = program();
    p.counts.MeasuringTime = static_cast<qint16>(p.run.RowMeasuringTime);
    const qint16 runState = p.run.RunState;
    if (!StopCountThatMayRun()) {
        return failureEnd();
    }
    // A STOP sent for a count left running has stopped that count, not this run.
    p.run.RunState = runState;
    SendAutomatCommandValue(Command::SetMeasuringTime, p.counts.MeasuringTime);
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
    p.counts.MeasuringTime = 0;
}
