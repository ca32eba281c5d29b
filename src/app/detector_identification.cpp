#include "app/detector_identification.h"

#include "core/conversions.h"
#include "core/program.h"
#include "core/window_requests.h"
#include "link/command_executor.h"
#include "link/measured_data.h"

namespace {

constexpr qint16 kIdentificationSeconds = 1;  // [s] counting time of the identification
constexpr float kTransferPause = 0.25f;       // [s] between the count's end and the transfer

// One step of the identification: RunState 0 before it, 2 after it means it failed. Once the
// operator has confirmed the exit, its stop stands and nothing more goes out.
bool step(Command command, qint16 high = 0, qint16 low = 0) {
    Program& p = program();
    if (p.ExitConfirmed) {
        return false;
    }
    p.run.RunState = 0;
    SendAutomatCommand(command, high, low);
    return p.run.RunState != 2;
}

}  // namespace

bool IdentifyDetector() {
    Program& p = program();
    const qint16 remembered = p.counts.MeasuringTime;
    p.counts.MeasuringTime = kIdentificationSeconds;
    const CommandValueBytes time = commandValueBytes(p.counts.MeasuringTime);
    // A count left running is stopped before the time goes out; a STOP that gets no answer
    // again fails the time's step.
    bool ok = step(Command::SetMeasuringTime, time.high, time.low) && step(Command::StartCount);
    if (ok) {
        WaitSeconds(kTransferPause);
        if (!p.ExitConfirmed) {
            p.run.RunState = 0;
            SendAutomatCommand(Command::TransferData);
            // Whatever the transfer gave. A record of another channel count still names the
            // detector, and the transfer has told the operator: identified, and not tried again.
            // A record that came whole while the exit was confirmed names it too.
            if (DecodeMeasuredData() == MeasuredDataEnd::OtherChannelCount && !p.ExitConfirmed) {
                p.run.RunState = 0;
            }
        }
        ok = !p.ExitConfirmed && p.run.RunState != 2;
    }
    if (!ok) {
        SetMenuState(p.config.DetectorType != 0 ? 1 : 3);
        return false;
    }
    p.counts.MeasuringTime = remembered;
    return true;
}
