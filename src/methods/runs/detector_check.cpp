#include "methods/runs/detector_check.h"

#include "core/program.h"
#include "link/command_executor.h"
#include "core/conversions.h"
#include "link/measured_data.h"

namespace {

constexpr qint16 kSetTime = 3, kStartQuiet = 55, kTransfer = 7;

void failureEnd() {
    Program& p = program();
    SetMenuState(p.config.DetectorType != 0 ? 1 : 3);
}

}  // namespace

void CheckDetectorBeforeRun() {
    Program& p = program();
    p.counts.MeasuringTime = static_cast<qint16>(p.run.RowMeasuringTime);
    const CommandValueBytes value = commandValueBytes(p.counts.MeasuringTime);
    SendAutomatCommand(kSetTime, value.high, value.low);
    if (p.run.RunState == 2) {
        return failureEnd();
    }
    SendAutomatCommand(kStartQuiet, 0, 0);
    if (p.run.RunState == 2) {
        return failureEnd();
    }
    WaitSeconds(0.25f);
    SendAutomatCommand(kTransfer, 0, 0);
    if (p.run.RunState != 2) {
        DecodeMeasuredData();
    }
    if (p.run.RunState == 2) {
        return failureEnd();
    }
    p.counts.MeasuringTime = 0;
}
