#include "methods/runs/measure_dish.h"

#include "core/conversions.h"
#include "core/method_catalogue.h"
#include "core/program.h"
#include "link/command_executor.h"
#include "link/measured_data.h"
#include "platform/whole_file.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

void restoreMenusAfterStop() {
    SetMenuState(1);
}

// A stop before the count started: no second of it was counted, and MeasuringTime must not
// keep the dish counted before (the stop note shows it).
void noSecondCounted() {
    program().counts.MeasuringTime = 0;
}

QString conditionText() {
    return QStringLiteral("Čakejte prosím, ustalujú sa podmienky pre meranie ...");
}

// Waits MeasureInterval seconds for stable counting conditions; false when stopped.
bool waitForConditions() {
    Program& p = program();
    p.statusBar.setText(1, conditionText());
    appPump().processEvents();
    const double start = appClock().monotonicSeconds();
    const qint16 interval = p.config.MeasureInterval;
    for (;;) {
        appPump().processEvents();
        const double elapsed = std::abs(appClock().monotonicSeconds() - start);
        p.statusBar.setText(
            1, conditionText() + QLatin1Char(' ') + QString::number(static_cast<qint64>(elapsed)) +
                   QLatin1Char('/') + QString::number(interval) + QStringLiteral(" [s]"));
        if (elapsed >= interval) {
            return true;
        }
        WaitSeconds(1);
        if (p.run.RunState == 2) {
            return false;
        }
    }
}

// How one count went: stopped or failed, counted, or counted after the program had to stop it.
enum class CountEnd { Stopped, Counted, Overran };

// One count of MeasuringTime seconds and its transfer. A stop pressed before a command goes
// out is kept: the count is not started over it, and MeasuringTime is then 0.
CountEnd oneCount() {
    Program& p = program();
    const CommandValueBytes value = commandValueBytes(p.counts.MeasuringTime);
    const auto stoppedBeforeCount = [] {
        noSecondCounted();
        restoreMenusAfterStop();
        return CountEnd::Stopped;
    };
    if (p.run.RunState == 2) {
        return stoppedBeforeCount();
    }
    p.run.RunState = 0;
    SendAutomatCommand(Command::SetMeasuringTime, value.high, value.low);
    if (p.run.RunState == 2) {
        return stoppedBeforeCount();
    }
    WaitSeconds(0.25f);
    if (p.run.RunState == 2) {
        return stoppedBeforeCount();
    }
    p.run.RunState = 0;
    const CommandEnd started = SendAutomatCommand(Command::StartCount);
    // MeasuringTime then holds the seconds the overrun counted.
    const bool overran = started == CommandEnd::CountOverrun;
    appDesktop().beep(500, 100);
    // A count that ended with its end byte 0F (or that the program stopped past its time) is
    // counted whatever stop comes with it or after it (a stop key, the exit, a power failure):
    // its record is fetched, and the stop then ends the series before the next count.
    const bool counted = started == CommandEnd::Success || overran;
    if (p.run.RunState == 2 && !counted) {
        restoreMenusAfterStop();
        return CountEnd::Stopped;
    }
    WaitSeconds(0.25f);
    // The record of a completed count goes out and comes whole whatever stop stands or comes
    // meanwhile (LinkState::RecordOwed); the count is the dish's once it has.
    const bool wholeRecord = SendAutomatCommand(Command::TransferData) == CommandEnd::Success;
    if (p.run.RunState == 2 && !wholeRecord) {
        restoreMenusAfterStop();
        return CountEnd::Stopped;
    }
    if (DecodeMeasuredData() == MeasuredDataEnd::Failed) {
        restoreMenusAfterStop();
        return CountEnd::Stopped;
    }
    return overran ? CountEnd::Overran : CountEnd::Counted;
}

void addCurve(std::array<qint32, 1024>& column, const std::array<qint32, 1024>& curve) {
    for (std::size_t c = 0; c < column.size(); ++c) {
        column[c] += curve[c];
    }
}

// A later repetition replaces the file whole; a file that cannot be written costs the dish its
// spectrum, not its counts, so the run goes on once the operator knows.
void writeSpectrumFile(const QString& path) {
    Program& p = program();
    const QByteArray bytes = spectrumFileBytes(p.counts.MeasuringTime, p.run.ReceivedMatrix);
    if (const auto fault = WriteWholeFile(path, bytes)) {
        appDialogs().message(QStringLiteral("Súbor ") + path +
                                 QStringLiteral(" nie je možné zapísať.\n") + fault->description,
                             applicationTitle(), MsgIcon::Critical);
    }
}

}  // namespace

DishOutcome MeasureDish(qint16 repetition, const QString& spectrumPath) {
    Program& p = program();
    RunVariables& run = p.run;
    CountResults& counts = p.counts;
    if (run.CurrentDishNo < 1) {
        run.CurrentDishNo = 1;
    }
    counts.Imp_ACO = counts.Imp_VEDL = counts.Imp_HLAV = 0;
    const bool first = run.RepetitionIndex == 1;
    if (first) {
        SendAutomatCommand(Command::MoveDish, run.CurrentDishNo, 0);
    }
    WaitSeconds(0.25f);
    if (run.RunState == 2) {
        noSecondCounted();
        if (p.config.DetectorType != 0) {
            restoreMenusAfterStop();
        }
        return DishOutcome::Stopped;
    }
    if (const MethodRow* method = MethodById(p.config.MethodId);
        method != nullptr && !method->window.isEmpty()) {
        const QString name = method->window.toString();
        DishGrid& grid = p.methodWindows.get(name).grid();
        // The dish's own row, wherever the operator has moved the cursor meanwhile.
        const int row = HandledRowOf(name).value_or(grid.row());
        grid.setCol(1);
        if (grid.cell(row, 1) == QStringLiteral("Er")) {
            return DishOutcome::Skipped;
        }
    }
    if (first && !waitForConditions()) {
        noSecondCounted();
        return DishOutcome::Stopped;
    }
    // Without a detector nothing is counted, and a transfer would bring no counts of this dish.
    if (p.config.DetectorType == 0) {
        return DishOutcome::Skipped;
    }
    const auto column = static_cast<std::size_t>(std::clamp<int>(repetition, 1, 5) - 1);
    auto& received = run.ReceivedMatrix[column];
    const qint32 t = run.RowMeasuringTime;
    std::optional<qint16> overrun;  // [s] counted by the part the program had to stop
    // One count of `seconds`; false when stopped or failed.
    const auto count = [&](qint16 seconds) {
        counts.MeasuringTime = seconds;
        const CountEnd end = oneCount();
        if (end == CountEnd::Overran) {
            overrun = counts.MeasuringTime;
        }
        return end != CountEnd::Stopped;
    };
    if (t <= kLongCountPart) {
        if (!count(static_cast<qint16>(t))) {
            return DishOutcome::Stopped;
        }
        received = counts.CountsMatrix[0];
    } else {
        const auto remainder = static_cast<qint16>(t % kLongCountPart);
        run.CountPartCount = static_cast<qint16>(std::max<qint32>(1, t / kLongCountPart));
        qint32 aco = 0, vedl = 0, hlav = 0;
        const auto countPart = [&](qint16 seconds) {
            if (!count(seconds)) {
                return false;
            }
            aco += counts.Imp_ACO;
            vedl += counts.Imp_VEDL;
            hlav += counts.Imp_HLAV;
            addCurve(received, counts.CountsMatrix[0]);
            return true;
        };
        for (run.CountPartIndex = 1; run.CountPartIndex <= run.CountPartCount;
             ++run.CountPartIndex) {
            if (!countPart(static_cast<qint16>(kLongCountPart))) {
                return DishOutcome::Stopped;
            }
        }
        run.CountPartIndex = static_cast<qint16>(run.CountPartCount + 1);
        counts.MeasuringTime = remainder;
        if (remainder > 0 && !countPart(remainder)) {
            return DishOutcome::Stopped;
        }
        counts.Imp_ACO = aco;
        counts.Imp_VEDL = vedl;
        counts.Imp_HLAV = hlav;
    }
    if (p.config.SaveSpectraFlag != 0) {
        writeSpectrumFile(spectrumPath);
    }
    if (overrun) {
        // The run notes the seconds of the count that overran, not of a later part.
        counts.MeasuringTime = *overrun;
        return DishOutcome::Overran;
    }
    return DishOutcome::Counted;
}
