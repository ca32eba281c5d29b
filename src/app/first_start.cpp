#include "app/first_start.h"

#include "app/startup.h"
#include "core/config_file.h"
#include "core/numbers.h"
#include "core/service_mode.h"
#include "platform/whole_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <array>
#include <variant>

namespace {

constexpr int kErrPathAccess = 75;  // the old run-time error number of a path that fails
constexpr qint16 kProportional = 2;
constexpr qint16 kBetaMethod = 5;

// Standards slots by index: 1 the proportional alpha methods, 2 the scintillation alpha methods,
// 3 the beta methods, 4 GEAM; slot 5 is never shown. Each working point lies inside the HV
// limits of its detector's range below, the secondary one inside the secondary range.
constexpr std::array<qint16, kStandardSlots> kWorkingPoints = {1500, 750, 1700, 750, 0};  // [V]
constexpr std::array<qint16, kStandardSlots> kSecondaryPoints = {800, 800, 800, 800, 0};  // [V]
constexpr std::size_t kBetaSlot = 2;
constexpr std::size_t kScintillationAlphaSlot = 1;
const QString kStartingFileName = QStringLiteral("AUTOMAT.CFG");

}  // namespace

AutomatConfig StartingConfiguration() {
    AutomatConfig c;
    c.CommPortNumber = 0;
    c.DetectorType = kProportional;  // until the automat reports its own
    c.MagazineSize = 0;              // asked at the first read: one or two conveyors
    c.DishCount = 16;
    c.MethodId = kBetaMethod;
    c.CommSettings = QStringLiteral("9600,O,8,1");
    c.ChannelCount = 256;
    for (auto& window : c.RoiBounds) {
        window = {1, 1024};  // the whole spectrum, whatever the channel count
    }

    c.HvLimits.scintAlfa4 = {500, 1000};
    c.HvLimits.scintGean = {500, 1000};
    c.HvLimits.propAlfa5 = {1000, 2000};
    c.HvLimits.propBeta = {1200, 2200};
    c.HvLimits.secondary = {300, 1500};
    c.MainHvTable = kWorkingPoints;
    c.SecondaryHvTable = kSecondaryPoints;
    c.SlotHvProportional = kWorkingPoints[kBetaSlot];
    c.SlotHvScintillation = kWorkingPoints[kScintillationAlphaSlot];
    c.ProposedHv = kWorkingPoints[kBetaSlot];
    c.SecondaryHv = kSecondaryPoints[kBetaSlot];
    c.HvSettleSeconds = 10;
    c.SecondaryTime = 30;        // [s]
    c.SecondaryThreshold = 400;  // [Imp/min], the lowest the configuration dialog keeps
    c.MeasureInterval = 10;      // [s]
    c.ServiceMeasuringTime = 60;

    // Placeholders of the BETA method: a standard of 1 g KCl at 16 Bq/g, and an efficiency in
    // force until a KCL dish is measured.
    c.KclMass = 1.0f;                   // [g]
    c.KclSpecificActivity = 16.0f;      // [Bq/g]
    c.ConfiguredBetaEfficiency = 0.5f;  // [1/(s.Bq)]

    c.QuantileAlpha = 2.326f;
    c.QuantileBeta = 2.326f;
    c.ChemicalYield = 1.0f;
    c.EfficiencyNoticeMode = 0;  // the measured efficiency is shown for 5 s, no question
    c.EfficiencyNoticeModePar5 = 0;
    return c;
}

QString StartingValuesNotice() {
    const AutomatConfig c = StartingConfiguration();
    QStringList points;
    for (std::size_t slot = 0; slot < 4; ++slot) {
        points << QStringLiteral("%1/%2").arg(c.MainHvTable[slot]).arg(c.SecondaryHvTable[slot]);
    }
    const auto range = [](const AutomatConfig::HvRange& r) {
        return QStringLiteral("%1–%2").arg(r.min).arg(r.max);
    };
    const auto& limits = c.HvLimits;
    return QStringLiteral(
               "AUTOMAT.CFG bol vytvorený so začiatočnými hodnotami. Sú len zástupné: kým ich "
               "nenahradíte hodnotami laboratória, vyhodnotenie bez vlastného štandardu dá "
               "nesprávne aktivity.\n\n"
               "Systém → Konfigurácia automatu:\n"
               "   pracovné body etalónov 1 až 4, hlavné/vedľajšie VN [V]: %1\n\n"
               "Servis → N-konštanty pre rôzne metódy:\n"
               "   STN 75 7612: účinnosť %2 1/(s.Bq), štandard KCl %3 g so %4 Bq/g\n\n"
               "Servis → Hranice VN (v servisnom režime):\n"
               "   scintilačný detektor %5 V, proporcionálny %6 V (Alfa 5) a %7 V (Beta), "
               "vedľajší kanál %8 V")
        .arg(points.join(QStringLiteral(", ")), GeneralText(c.ConfiguredBetaEfficiency),
             GeneralText(c.KclMass), GeneralText(c.KclSpecificActivity), range(limits.scintAlfa4),
             range(limits.propAlfa5), range(limits.propBeta), range(limits.secondary));
}

bool IsNewProgramFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink()) {
        return true;
    }
    if (!info.isDir()) {
        return false;
    }
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    return std::all_of(entries.begin(), entries.end(), [](const QString& name) {
        return name == QLatin1String(kServiceCodeFileName);
    });
}

bool IsUnfinishedFirstStart(const QString& folder) {
    const QString path = QDir(folder).filePath(kStartingFileName);
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    const auto bytes = ReadWholeFile(path);
    const auto* held = std::get_if<QByteArray>(&bytes);
    return held != nullptr && *held == encodeConfig(StartingConfiguration());
}

bool PrepareNewProgramFolder(const QString& folder) {
    if (!IsNewProgramFolder(folder)) {
        return IsUnfinishedFirstStart(folder);
    }
    if (!QDir().mkpath(folder)) {
        throw StartupError(kErrPathAccess, folder);
    }
    const QString path = QDir(folder).filePath(kStartingFileName);
    if (const auto fault =
            WriteWholeFile(path, encodeConfig(StartingConfiguration()), FileAccess::OwnerOnly)) {
        throw StartupError(kErrPathAccess, path + QStringLiteral(": ") + fault->description);
    }
    return true;
}
