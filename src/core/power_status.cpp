#include "core/power_status.h"

#include "core/program.h"

namespace {
constexpr int kMainsPanel = 4;
constexpr int kBatteryPanel = 5;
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
        case PowerSupply::Unknown:
            break;
    }
    return true;
}
