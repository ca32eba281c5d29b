/*
 * Tracks the power source: IsOnMainsPower shows either the mains or the battery status panel, and
 * followPowerSource enables the UPS object only on battery with UPS mode at -1. During a run on
 * battery, CheckUpsDuringRun first colours the running method's dish row and then re-arms.
 * PowerPollSchedule spaces the polls, and PowerSupervision holds a one-shot save callback and
 * texts that emit changed().
 */
#include "core/power_status.h"

#include "core/method_catalogue.h"
#include "core/program.h"

#include <QColor>

#include <utility>

namespace {
constexpr int kMainsPanel = 4;
constexpr int kBatteryPanel = 5;
const QColor kOnBatteryRow(255, 155, 155);

void followPowerSource(bool mains) {
    Program& p = program();
    // With UPS mode off a power failure must not end the program.
    const bool armed = !mains && p.config.UpsModeOn == -1;
    if (armed != p.UPS.Enabled()) {
        p.UPS.setEnabled(armed);
    }
}

}  // namespace

bool IsOnMainsPower() {
    StatusBarModel& panels = program().statusBar;
    switch (appPower().supply()) {
        case PowerSupply::Mains:
            if (!panels.isVisible(kMainsPanel)) {
                panels.setVisible(kBatteryPanel, false);
                panels.setVisible(kMainsPanel, true);
            }
            return true;
        case PowerSupply::Battery:
            if (!panels.isVisible(kBatteryPanel)) {
                panels.setVisible(kBatteryPanel, true);
                panels.setVisible(kMainsPanel, false);
            }
            return false;
        // An unknown supply leaves the panels untouched and counts as mains.
        case PowerSupply::Unknown:
            break;
    }
    return true;
}

void SwitchUpsTimerByPowerSource() {
    followPowerSource(IsOnMainsPower());
}

void CheckUpsDuringRun() {
    Program& p = program();
    const bool mains = IsOnMainsPower();
    // The colouring uses the UPS state from before this check; followPowerSource updates it
    // afterwards.
    if (!mains && p.UPS.Enabled() && p.run.RunState > 0) {
        const MethodRow* method = MethodOfRunningId(p.config.MethodId);
        if (method != nullptr && method->colouredOnBattery &&
            p.methodWindows.isLoaded(method->window.toString())) {
            const QString name = method->window.toString();
            DishGrid& grid = p.methodWindows.get(name).grid();
            // The dish's own row, wherever the operator has moved the cursor meanwhile.
            const int row = HandledRowOf(name).value_or(grid.row());
            for (int col = 1; col < grid.cols(); ++col) {
                grid.setCellBackColor(row, col, kOnBatteryRow);
            }
        }
    }
    followPowerSource(mains);
}

bool PowerPollSchedule::due(double now) {
    if (now < next_) {
        return false;
    }
    // The next poll is timed from this call, not from the missed due time, so late calls do not
    // bunch up.
    next_ = now + PowerSupervision::kPollMs / 1000.0;
    return true;
}

PowerSupervision::PowerSupervision(Clock& clock) : PowerPoll(clock), Timer1(clock) {}

void PowerSupervision::writeUnsavedSeries() {
    // The callback is cleared before it runs, so it runs at most once even if it re-enters here.
    if (const auto save = std::exchange(unsavedSeries, nullptr)) {
        save();
    }
}

void PowerSupervision::setLabel1(const QString& text) {
    label1_ = text;
    Q_EMIT changed();
}

void PowerSupervision::setLogFault(const QString& fault) {
    logFault_ = fault;
    Q_EMIT changed();
}
