#include "app/detector_identification.h"

#include "app/program.h"
#include "link/command_executor.h"
#include "link/conversions.h"
#include "link/measured_data.h"
#include "mainwindow/menu_state.h"

#include <optional>

namespace {

constexpr qint16 kIdentificationSeconds = 1;  // [s] counting time of the identification
constexpr float kTransferPause = 0.25f;       // [s] between the count's end and the transfer
constexpr int kStopKey = 2;
constexpr int kSaveKey = 4;

// One step of the identification: RunState 0 before it, 2 after it means it failed.
bool step(qint16 code, qint16 high = 0, qint16 low = 0) {
    program().run.RunState = 0;
    SendAutomatCommand(code, high, low);
    return program().run.RunState != 2;
}

std::optional<bool> keysEnabledFor(qint16 detectorType) {
    if (detectorType == 1 || detectorType == 2) {
        return true;
    }
    if (detectorType >= 3) {
        return false;
    }
    return std::nullopt;
}

}  // namespace

bool IdentifyDetector() {
    Program& p = program();
    const qint16 remembered = p.counts.MeasuringTime;
    p.counts.MeasuringTime = kIdentificationSeconds;
    const CommandValueBytes time = commandValueBytes(p.counts.MeasuringTime);
    bool ok = step(3, time.high, time.low) && step(5);
    if (ok) {
        WaitSeconds(kTransferPause);
        p.run.RunState = 0;
        SendAutomatCommand(7);
        DecodeMeasuredData();  // whatever the transfer gave
        ok = p.run.RunState != 2;
    }
    if (!ok) {
        SetMenuState(p.config.DetectorType != 0 ? 1 : 3);
        return false;
    }
    p.counts.MeasuringTime = remembered;
    return true;
}

QString DetectorCaption(qint16 detectorType) {
    QString caption = QStringLiteral("QRV3-SK - detektor: ");
    if (detectorType == 1) {
        caption += QStringLiteral("scintilačný");
    } else if (detectorType == 2) {
        caption += QStringLiteral("proporcionálny");
    } else if (detectorType == 0 || detectorType >= 3) {
        caption += QStringLiteral("BEZ DETEKTORA");
    }
    return caption;
}

void ApplyDetectorKeys(qint16 detectorType) {
    const std::optional<bool> enabled = keysEnabledFor(detectorType);
    if (!enabled) {
        return;
    }
    for (const char* name : kAlphaBetaWindows) {
        MethodWindow& w = program().methodWindows.get(QLatin1String(name));
        w.setToolButtonEnabled(kStopKey, *enabled);
        w.setToolButtonEnabled(kSaveKey, *enabled);
    }
}
