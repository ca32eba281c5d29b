/*
 * Tells whether the computer runs from mains or from battery. It asks UPower over the system bus
 * first and falls back to reading the sysfs power-supply tree. supply() keeps each answer for up
 * to a second. Setting the environment override in the constructor, or one failed UPower call,
 * turns UPower off for the object's lifetime, so from then on only the tree is read.
 */
#include "platform/power_source.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

// Gives an empty text when the file cannot be opened, and an empty text matches no type, online or
// status value below.
QString readTrimmed(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromLatin1(f.readAll()).trimmed();
}

}  // namespace

PowerSupply readPowerSupplyTree(const QString& root) {
    const QDir dir(root);
    bool mainsSeen = false;
    bool mainsOnline = false;
    bool discharging = false;
    // Several supplies may be listed: any one online mains or USB supply means mains, and any one
    // discharging battery or UPS counts.
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString base = dir.filePath(name) + '/';
        const QString type = readTrimmed(base + "type");
        if (type == QLatin1String("Mains") || type == QLatin1String("USB")) {
            mainsSeen = true;
            mainsOnline = mainsOnline || readTrimmed(base + "online") == QLatin1String("1");
        } else if (type == QLatin1String("Battery") || type == QLatin1String("UPS")) {
            discharging =
                discharging || readTrimmed(base + "status") == QLatin1String("Discharging");
        }
    }
    if (mainsOnline) {
        return PowerSupply::Mains;
    }
    // A mains supply that was seen but is offline still means battery, even with no battery entry
    // (AC/type "Mains", AC/online "0").
    if (discharging || mainsSeen) {
        return PowerSupply::Battery;
    }
    return PowerSupply::Unknown;
}

std::optional<PowerSupply> SystemPowerSource::askUPower() {
    if (upowerMissing_) {
        return std::nullopt;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.UPower"), QStringLiteral("/org/freedesktop/UPower"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.freedesktop.UPower") << QStringLiteral("OnBattery");
    // Blocks for at most 500 ms, so a silent bus cannot hold up the poll for long.
    const QDBusReply<QDBusVariant> reply =
        QDBusConnection::systemBus().call(call, QDBus::Block, 500);
    if (!reply.isValid()) {
        // No UPower on this machine: do not ask again on every poll.
        upowerMissing_ = true;
        return std::nullopt;
    }
    return reply.value().variant().toBool() ? PowerSupply::Battery : PowerSupply::Mains;
}

SystemPowerSource::SystemPowerSource() {
    const QString trial = qEnvironmentVariable("QRV3_POWER_SUPPLY_DIR");
    if (!trial.isEmpty()) {
        tree_ = trial;
        upowerMissing_ = true;
    }
}

PowerSupply SystemPowerSource::supply() {
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    // Requiring nowMs >= cachedAtMs_ means a clock set backwards asks again instead of keeping the
    // old answer.
    if (cachedAtMs_ >= 0 && nowMs - cachedAtMs_ < 1000 && nowMs >= cachedAtMs_) {
        return cached_;
    }
    const auto upower = askUPower();
    cached_ = upower ? *upower : readPowerSupplyTree(tree_);
    cachedAtMs_ = nowMs;
    return cached_;
}
