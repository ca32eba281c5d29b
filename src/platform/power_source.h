#pragma once

#include <QString>

#include <optional>

enum class PowerSupply { Mains, Battery, Unknown };

// Whether the computer runs from mains or from its battery (UPS).
class PowerSource {
public:
    virtual ~PowerSource() = default;
    virtual PowerSupply supply() = 0;
};

// Reads a sysfs power-supply tree (normally /sys/class/power_supply): mains when an online
// "Mains" or "USB" supply exists, battery when a battery discharges or every mains supply is
// offline, unknown when the tree says nothing.
PowerSupply readPowerSupplyTree(const QString& root);

// UPower's OnBattery over the system bus, the sysfs tree when UPower does not answer. The
// answer is kept for a second: the command waits ask on every poll.
//
// For trying the power-failure shutdown by hand: with $QRV3_POWER_SUPPLY_DIR set, only the tree
// in that folder is read (say AC/type "Mains" and AC/online "1", then "0" for a power failure).
class SystemPowerSource final : public PowerSource {
public:
    SystemPowerSource();
    PowerSupply supply() override;

private:
    std::optional<PowerSupply> askUPower();
    QString tree_ = QStringLiteral("/sys/class/power_supply");
    PowerSupply cached_ = PowerSupply::Unknown;
    qint64 cachedAtMs_ = -1;
    bool upowerMissing_ = false;
};
