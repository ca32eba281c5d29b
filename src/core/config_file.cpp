#include "core/config_file.h"

#include "core/helpers.h"
#include "core/method_layout.h"
#include "core/numbers.h"
#include "core/program.h"
#include "core/typed_value.h"
#include "platform/cp1250.h"
#include "platform/logging.h"
#include "platform/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

// Byte offsets of the positioned fields (the file position minus one).
constexpr qsizetype kCommPortNumber = 0;
constexpr qsizetype kDetectorType = 2;
constexpr qsizetype kDishCount = 4;
constexpr qsizetype kSecondaryThreshold = 6;
constexpr qsizetype kSecondaryTime = 8;
constexpr qsizetype kStandardsTable = 10;  // five slot records
constexpr qsizetype kSlotSize = 46;
// Within a slot record.
constexpr qsizetype kSlotActivity = 0;
constexpr qsizetype kSlotName = 4;
constexpr qsizetype kSlotNameWidth = 20;
constexpr qsizetype kSlotRefDate = 24;
constexpr qsizetype kSlotRefDateWidth = 10;
constexpr qsizetype kSlotEfficiency = 34;
constexpr qsizetype kSlotPlateauLength = 38;
constexpr qsizetype kSlotPlateauSlope = 42;
constexpr qsizetype kServiceCodeField = 249;
constexpr qsizetype kServiceCodeWidth = 5;
constexpr qsizetype kHvSettleSeconds = 257;
constexpr qsizetype kRoiBounds = 259;  // eight (lower, upper) pairs
constexpr qsizetype kMethodId = 291;
constexpr qsizetype kProposedHv = 293;
constexpr qsizetype kSecondaryHv = 295;
constexpr qsizetype kCombinedAlphaBetaFlag = 297;
constexpr qsizetype kRowEfficiency = 299;
constexpr qsizetype kMeasuredEfficiency = 303;
constexpr qsizetype kUraniumAdditionVolume = 307;
constexpr qsizetype kUraniumMassPar4 = 311;
constexpr qsizetype kUraniumSpecificActivity = 315;
constexpr qsizetype kConfiguredAlphaPar5Efficiency = 319;
constexpr qsizetype kAlphaPar5Spare = 323;
constexpr qsizetype kConfiguredBetaEfficiency = 327;
constexpr qsizetype kKclMass = 331;
constexpr qsizetype kKclSpecificActivity = 335;
constexpr qsizetype kReserved340 = 339;
constexpr qsizetype kReserved340Width = 5;
constexpr qsizetype kReserved345 = 344;
constexpr qsizetype kReserved345Width = 20;
constexpr qsizetype kReserved365 = 364;
constexpr qsizetype kReserved365Width = 20;
constexpr qsizetype kSlotHvProportional = 385;
constexpr qsizetype kSlotHvScintillation = 387;
constexpr qsizetype kSecondaryChannelOn = 391;
constexpr qsizetype kChamberPumpSeconds = 393;
constexpr qsizetype kChamberFillSeconds = 395;
constexpr qsizetype kGeamBackgroundTime = 397;
constexpr qsizetype kGeamEfficiency = 401;
constexpr qsizetype kGeamBackgroundCounts = 405;
constexpr qsizetype kQuantileAlpha = 409;
constexpr qsizetype kQuantileBeta = 413;
constexpr qsizetype kChemicalYield = 417;
constexpr qsizetype kTail = 421;
constexpr qsizetype kMeasureInterval = 4095;
static_assert(kMeasureInterval + 2 == kConfigMinimumSize);

// The channel windows lie in the file as 1, 5, 2, 6, 3, 7, 4, 8 (measurement, then plateau, per
// method); RoiBounds holds them by window number.
constexpr std::array<std::size_t, 8> kRoiFileOrder = {0, 4, 1, 5, 2, 6, 3, 7};

// The length field of the settings text is 16-bit.
constexpr qsizetype kMaxSettingsLength = 32767;

// Reads the fields; bytes beyond the end of the data read as zero.
class FieldReader {
public:
    explicit FieldReader(QByteArrayView bytes) : bytes_(bytes) {}

    void i16(qsizetype at, qint16& value) const { value = number<qint16>(at); }
    void i32(qsizetype at, qint32& value) const { value = number<qint32>(at); }
    void f32(qsizetype at, float& value) const { value = number<float>(at); }
    void text(qsizetype at, qsizetype width, QString& value) const {
        value = cp1250::decode(present(at, width));
    }
    void raw(qsizetype at, qsizetype width, QByteArray& value) const {
        value = present(at, width).toByteArray();
    }
    // The settings text: its length at `at`, its characters behind it. Returns the length the
    // following fields move by.
    qsizetype settings(qsizetype at, QString& value) const {
        qint16 length = 0;
        i16(at, length);
        const qsizetype count = std::max<qsizetype>(length, 0);
        value = cp1250::decode(present(at + 2, count));
        return count;
    }

private:
    QByteArrayView present(qsizetype at, qsizetype width) const {
        if (at >= bytes_.size()) {
            return {};
        }
        return bytes_.sliced(at, std::min(width, bytes_.size() - at));
    }
    template <class T>
    T number(qsizetype at) const {
        std::array<uchar, sizeof(T)> le{};
        const QByteArrayView bytes = present(at, sizeof(T));
        std::copy(bytes.begin(), bytes.end(), le.begin());
        return qFromLittleEndian<T>(le.data());
    }

    QByteArrayView bytes_;
};

// Writes the fields into a file image, growing it with zero bytes where needed.
class FieldWriter {
public:
    explicit FieldWriter(QByteArray& image) : image_(image) {}

    void i16(qsizetype at, qint16 value) { number(at, value); }
    void i32(qsizetype at, qint32 value) { number(at, value); }
    void f32(qsizetype at, float value) { number(at, value); }
    void text(qsizetype at, qsizetype width, const QString& value) {
        raw(at, width, cp1250::encode(value));
    }
    void raw(qsizetype at, qsizetype width, QByteArrayView value) {
        QByteArray field = value.first(std::min(width, value.size())).toByteArray();
        field.append(QByteArray(width - field.size(), ' '));
        place(at, field);
    }
    qsizetype settings(qsizetype at, const QString& value) {
        const QByteArray chars = cp1250::encode(value).left(kMaxSettingsLength);
        i16(at, static_cast<qint16>(chars.size()));
        place(at + 2, chars);
        return chars.size();
    }

private:
    template <class T>
    void number(qsizetype at, T value) {
        std::array<uchar, sizeof(T)> le{};
        qToLittleEndian<T>(value, le.data());
        place(at, QByteArrayView(le.data(), le.size()));
    }
    void place(qsizetype at, QByteArrayView bytes) {
        if (image_.size() < at + bytes.size()) {
            image_.append(QByteArray(at + bytes.size() - image_.size(), '\0'));
        }
        std::copy(bytes.begin(), bytes.end(), image_.begin() + at);
    }

    QByteArray& image_;
};

// The whole layout, once, for reading (FieldReader, mutable config) and writing (FieldWriter,
// const config), so reader and writer cannot drift apart.
template <class Io, class Config>
void transferFields(Io& io, Config& c) {
    io.i16(kCommPortNumber, c.CommPortNumber);
    io.i16(kDetectorType, c.DetectorType);
    io.i16(kDishCount, c.DishCount);
    io.i16(kSecondaryThreshold, c.SecondaryThreshold);
    io.i16(kSecondaryTime, c.SecondaryTime);
    for (std::size_t i = 0; i < kStandardSlots; ++i) {
        const qsizetype slot = kStandardsTable + kSlotSize * static_cast<qsizetype>(i);
        io.f32(slot + kSlotActivity, c.StandardActivity[i]);
        io.text(slot + kSlotName, kSlotNameWidth, c.StandardNames[i]);
        io.text(slot + kSlotRefDate, kSlotRefDateWidth, c.StandardRefDate[i]);
        io.f32(slot + kSlotEfficiency, c.EfficiencyTable[i]);
        io.f32(slot + kSlotPlateauLength, c.PlateauLengthTable[i]);
        io.f32(slot + kSlotPlateauSlope, c.PlateauSlopeTable[i]);
    }
    io.text(kServiceCodeField, kServiceCodeWidth, c.ServiceCodeField);
    io.i16(kHvSettleSeconds, c.HvSettleSeconds);
    for (std::size_t k = 0; k < kRoiFileOrder.size(); ++k) {
        auto& window = c.RoiBounds[kRoiFileOrder[k]];
        const qsizetype at = kRoiBounds + 4 * static_cast<qsizetype>(k);
        io.i16(at, window[0]);
        io.i16(at + 2, window[1]);
    }
    io.i16(kMethodId, c.MethodId);
    io.i16(kProposedHv, c.ProposedHv);
    io.i16(kSecondaryHv, c.SecondaryHv);
    io.i16(kCombinedAlphaBetaFlag, c.CombinedAlphaBetaFlag);
    io.f32(kRowEfficiency, c.RowEfficiency);
    io.f32(kMeasuredEfficiency, c.MeasuredEfficiency);
    io.f32(kUraniumAdditionVolume, c.UraniumAdditionVolume);
    io.f32(kUraniumMassPar4, c.UraniumMassPar4);
    io.f32(kUraniumSpecificActivity, c.UraniumSpecificActivity);
    io.f32(kConfiguredAlphaPar5Efficiency, c.ConfiguredAlphaPar5Efficiency);
    io.f32(kAlphaPar5Spare, c.AlphaPar5Spare);
    io.f32(kConfiguredBetaEfficiency, c.ConfiguredBetaEfficiency);
    io.f32(kKclMass, c.KclMass);
    io.f32(kKclSpecificActivity, c.KclSpecificActivity);
    io.raw(kReserved340, kReserved340Width, c.Reserved340);
    io.raw(kReserved345, kReserved345Width, c.Reserved345);
    io.raw(kReserved365, kReserved365Width, c.Reserved365);
    io.i16(kSlotHvProportional, c.SlotHvProportional);
    io.i16(kSlotHvScintillation, c.SlotHvScintillation);
    io.i16(kSecondaryChannelOn, c.SecondaryChannelOn);
    io.i16(kChamberPumpSeconds, c.ChamberPumpSeconds);
    io.i16(kChamberFillSeconds, c.ChamberFillSeconds);
    io.f32(kGeamBackgroundTime, c.GeamBackgroundTime);
    io.f32(kGeamEfficiency, c.GeamEfficiency);
    io.f32(kGeamBackgroundCounts, c.GeamBackgroundCounts);
    io.f32(kQuantileAlpha, c.QuantileAlpha);
    io.f32(kQuantileBeta, c.QuantileBeta);
    io.f32(kChemicalYield, c.ChemicalYield);
    io.i16(kMeasureInterval, c.MeasureInterval);

    // The tail: each field directly behind the one before, so everything after the settings
    // text moves with its length.
    qsizetype at = kTail;
    const auto next = [&at](qsizetype size) {
        const qsizetype here = at;
        at += size;
        return here;
    };
    io.i16(next(2), c.EfficiencyNoticeMode);
    io.i16(next(2), c.HvLimits.scintAlfa4.min);
    io.i16(next(2), c.HvLimits.scintAlfa4.max);
    io.i16(next(2), c.HvLimits.propAlfa5.min);
    io.i16(next(2), c.HvLimits.propAlfa5.max);
    io.i16(next(2), c.HvLimits.propBeta.min);
    io.i16(next(2), c.HvLimits.propBeta.max);
    io.i16(next(2), c.HvLimits.secondary.min);
    io.i16(next(2), c.HvLimits.secondary.max);
    io.f32(next(4), c.UraniumStandardMass);
    io.f32(next(4), c.UraniumStandardSpecificActivity);
    io.i16(next(2), c.GeamEnabled);
    io.i16(next(2), c.EfficiencyNoticeModePar5);
    for (auto& hv : c.MainHvTable) {
        io.i16(next(2), hv);
    }
    for (auto& hv : c.SecondaryHvTable) {
        io.i16(next(2), hv);
    }
    io.i16(next(2), c.ShowBelowLimit);
    io.i16(next(2), c.ChannelCount);
    io.i32(next(4), c.UpsMinutes);
    io.i16(next(2), c.Pb210Enabled);
    io.i16(next(2), c.UpsModeOn);
    io.f32(next(4), c.Pb210Constants[0]);
    const qsizetype settingsAt = next(2);
    next(io.settings(settingsAt, c.CommSettings));
    io.i16(next(2), c.MagazineSize);
    for (auto& s : c.MethodUncertainty) {
        io.f32(next(4), s);
    }
    io.i16(next(2), c.BetaAlfaEnabled);
    io.i16(next(2), c.Po210Enabled);
    io.f32(next(4), c.Po210SpikeActivity);
    io.i16(next(2), c.HvLimits.scintGean.min);
    io.i16(next(2), c.HvLimits.scintGean.max);
    io.i16(next(2), c.AerosolEnabled);
    io.i16(next(2), c.SaveSpectraFlag);
    io.i16(next(2), c.ServiceMeasuringTime);
    io.i16(next(2), c.Beta7613Enabled);
    io.i16(next(2), c.Ra226Enabled);
    io.f32(next(4), c.Ra226Efficiency);
    io.f32(next(4), c.Ra226BackgroundRate);
    io.f32(next(4), c.Ra226BackgroundTime);
}

// Read repairs of the high-voltage limit pairs [V]. MIN below minFloor or above minCeiling, and
// MAX below 0 or above maxCeiling, take the given values; a MAX below MIN then resets the pair.
struct HvLimitRule {
    AutomatConfig::HvRange AutomatConfig::HvLimitSet::*pair;
    qint16 minFloor, minBelowFloor, minCeiling, minAboveCeiling;
    qint16 maxCeiling, maxOutside;
    qint16 resetMin, resetMax;
};
using HvLimitSet = AutomatConfig::HvLimitSet;
constexpr HvLimitRule kHvLimitRules[] = {
    {&HvLimitSet::scintAlfa4, 0, 0, 1000, 0, 1500, 0, 0, 1000},
    // The old read let any pair stand here, a MAX below its MIN and volts below 0 included; the
    // same scintillation detector is held to the "Alfa 4" limits.
    {&HvLimitSet::scintGean, 0, 0, 1000, 0, 1500, 0, 0, 1000},
    {&HvLimitSet::propAlfa5, 0, 500, 5000, 5000, 5000, 5000, 500, 5000},
    // A MIN of 0 is replaced here, unlike the "Alfa 5" pair.
    {&HvLimitSet::propBeta, 1, 500, 5000, 5000, 5000, 5000, 500, 5000},
    {&HvLimitSet::secondary, 0, 300, 1500, 1500, 1500, 1500, 300, 1500},
};

// Flags that are on only at -1.
constexpr qint16 AutomatConfig::*kOnOffFlags[] = {
    &AutomatConfig::GeamEnabled,     &AutomatConfig::ShowBelowLimit,
    &AutomatConfig::Pb210Enabled,    &AutomatConfig::UpsModeOn,
    &AutomatConfig::BetaAlfaEnabled, &AutomatConfig::Po210Enabled,
    &AutomatConfig::AerosolEnabled,  &AutomatConfig::SaveSpectraFlag,
    &AutomatConfig::Beta7613Enabled, &AutomatConfig::Ra226Enabled,
};
// Notice modes that are off only at 0.
constexpr qint16 AutomatConfig::*kNoticeModes[] = {
    &AutomatConfig::EfficiencyNoticeMode,
    &AutomatConfig::EfficiencyNoticeModePar5,
};

constexpr float kDefaultQuantile = 2.326f;
constexpr qint32 kMostUpsMinutes = 9999;

// Length of the measured-data record [bytes] of the short (256 channels) and the long layout.
constexpr int kShortRecordBytes = 1036;
constexpr int kLongRecordBytes = 16396;

const QString kFileName = QStringLiteral("AUTOMAT.CFG");
constexpr qint16 kLargestMagazine = 32;  // two conveyors of 16 dishes
constexpr int kExitWithoutConfiguration = 1;

void closeSplash() {
    CloseSplash();
}

void reportFileError(const QString& description) {
    closeSplash();
    appDialogs().message(
        QStringLiteral("Došlo k chybe pri cítaní/zápise do súbora AUTOMAT.CFG\n") + description,
        QStringLiteral("Chyba"), MsgIcon::Exclamation);
}

// The configuration file in the program folder. The old workstation's file system ignored
// letter case, so a file copied over as "automat.cfg" is the same file.
std::optional<QString> findConfigFile(const QString& folder) {
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(kFileName)).isFile()) {
        return dir.filePath(kFileName);
    }
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : files) {
        if (name.compare(kFileName, Qt::CaseInsensitive) == 0) {
            return dir.filePath(name);
        }
    }
    return std::nullopt;
}

// Asks for the file when the program folder has none. Returns the file to read, or nothing once
// the process has been told to end.
std::optional<QString> askForMissingFile() {
    Program& p = program();
    closeSplash();
    const MsgAnswer wantsPath = appDialogs().message(
        QStringLiteral("Súbor AUTOMAT.CFG nenájdený, chcete zadať cestu k tomuto súboru ?"),
        QStringLiteral("Pozor"), MsgIcon::Question, MsgButtons::YesNo);
    if (wantsPath == MsgAnswer::Yes) {
        FileRequest request;
        request.title = QStringLiteral("Načítanie súbora AUTOMAT.CFG");
        request.folder = p.dataFolder;
        request.filter = QStringLiteral("Konfigurácia (*.CFG)|*.CFG|Všetky súbory (*.*)|*.*");
        const std::optional<QString> chosen = appDialogs().openFile(request);
        if (chosen && chosen->right(kFileName.size()).toUpper() == kFileName) {
            // The copy reports its own outcome; the chosen file is read either way.
            CopyFileToPath(*chosen, QDir(p.dataFolder).filePath(kFileName));
            return chosen;
        }
    }
    appDialogs().message(QStringLiteral("Program QRV3-SK bude ukončený."), applicationTitle(),
                         MsgIcon::Information);
    appDesktop().endProcess(kExitWithoutConfiguration);
    return std::nullopt;
}

// Reads the whole file into a fresh record and takes it over only then. A chosen file that does
// not exist reads as empty; reading never creates a file.
bool readConfig(const QString& path) {
    Program& p = program();
    QByteArray bytes;
    if (QFile::exists(path)) {
        auto read = ReadWholeFile(path);
        if (const auto* fault = std::get_if<FileFault>(&read)) {
            reportFileError(fault->description);
            return false;
        }
        bytes = std::get<QByteArray>(std::move(read));
    } else {
        qCInfo(lcFiles) << "configuration" << path << "does not exist; every field reads as 0";
    }
    AutomatConfig fresh = decodeConfig(bytes, p.config);
    applyReadRules(fresh);
    p.config = std::move(fresh);
    // The values the high-voltage commands send.
    p.plateau.MainHv = p.config.ProposedHv;
    p.plateau.AcoHv = p.config.SecondaryHv;
    SetUncertaintyHeaders(p.config);
    return true;
}

// Writes through a temporary file renamed over the old one, so an interrupted write leaves the
// old file whole; the bytes the layout does not name are carried over from it.
bool writeConfig(const QString& path) {
    Program& p = program();
    clampHvTablesForWrite(p.config);
    QByteArray previous;
    if (QFile::exists(path)) {
        auto read = ReadWholeFile(path);
        if (const auto* fault = std::get_if<FileFault>(&read)) {
            reportFileError(fault->description);
            return false;
        }
        previous = std::get<QByteArray>(std::move(read));
    }
    // The code field holds the service code in the clear: the file is the owner's alone.
    if (const auto fault =
            WriteWholeFile(path, encodeConfig(p.config, previous), FileAccess::OwnerOnly)) {
        reportFileError(fault->description);
        return false;
    }
    return true;
}

// The code field holds the service code in the clear: a file in the program folder that others
// may read (copied over from the old workstation, or laid there by hand) is made its owner's
// alone when it is read, not only at the next write. A file whose mode cannot be changed (not
// ours, a read-only file system) is still read; the log says why it stays open to others.
void restrictFolderFileToOwner(const QString& folder) {
    const std::optional<QString> path = findConfigFile(folder);
    if (!path) {
        return;
    }
    if (const auto fault = RestrictToOwner(*path)) {
        qCWarning(lcFiles).noquote()
            << "configuration" << *path << "stays readable by others:" << fault->description;
    }
}

// The changer holds one or two conveyors of 16 dishes; nothing else is accepted.
void askMagazineSize(AutomatConfig& config) {
    while (config.MagazineSize != 16 && config.MagazineSize != 32) {
        closeSplash();
        const QString answer = appDialogs().inputBox(
            QStringLiteral("Zadajte celkový počet misiek podľa počtu dopravníkov. (jeden "
                           "dopravník = 16, dva dopravníky = 32)"),
            QStringLiteral("Celkový počet misiek"), QStringLiteral("16"));
        // The whole answer is one number: "3 2" is no 32, nor "1 6" a 16.
        const std::optional<double> size = ReadTypedNumber(answer);
        if (size == 16.0 || size == 32.0) {
            config.MagazineSize = static_cast<qint16>(*size);
        } else {
            appDialogs().message(QStringLiteral("Nesprávná hodnota, opakujte zadánie prosím ."),
                                 applicationTitle(), MsgIcon::Critical);
        }
    }
}

}  // namespace

void LimitIntervals(AutomatConfig& c) {
    for (qint16* interval : {&c.MeasureInterval, &c.HvSettleSeconds}) {
        if (*interval > kLongestInterval) {
            *interval = 10;
        }
    }
}

KeptHvLimits KeptHvLimitsOf(AutomatConfig::HvRange AutomatConfig::HvLimitSet::*pair) {
    const auto rule = std::find_if(std::begin(kHvLimitRules), std::end(kHvLimitRules),
                                   [pair](const HvLimitRule& r) { return r.pair == pair; });
    Q_ASSERT(rule != std::end(kHvLimitRules));
    return {rule->minFloor, rule->minCeiling, rule->maxCeiling};
}

void SetUncertaintyHeaders(const AutomatConfig& config) {
    // The layouts come in the order of MethodUncertainty, which is the order the windows were
    // created in at the first read.
    for (const MethodLayout* layout : MethodLayouts()) {
        if (const QString header = UncertaintyHeader(*layout, config); !header.isEmpty()) {
            program()
                .methodWindows.get(layout->name.toString())
                .grid()
                .setCell(0, layout->uncertainty.col, header);
        }
    }
}

AutomatConfig decodeConfig(QByteArrayView bytes, const AutomatConfig& base) {
    AutomatConfig config = base;
    const FieldReader reader(bytes);
    transferFields(reader, config);
    return config;
}

QByteArray encodeConfig(const AutomatConfig& config, QByteArrayView previous) {
    QByteArray image = previous.toByteArray();
    FieldWriter writer(image);
    transferFields(writer, config);
    return image;
}

void applyReadRules(AutomatConfig& c) {
    if (c.DishCount < 1) {
        c.DishCount = 10;
    }
    // Every access cuts the count to the magazine (16 or 32) anyway; a damaged count must not
    // first build the windows the read makes with a row for each of up to 32767 dishes.
    c.DishCount = std::min(c.DishCount, kLargestMagazine);
    LimitIntervals(c);
    if (!(c.ChemicalYield > 0.0f)) {
        c.ChemicalYield = 1.0f;
    }
    for (float* quantile : {&c.QuantileAlpha, &c.QuantileBeta}) {
        if (!(*quantile >= 1.0f && *quantile <= 2.5f)) {
            *quantile = kDefaultQuantile;
        }
    }
    for (auto mode : kNoticeModes) {
        if (c.*mode != 0) {
            c.*mode = -1;
        }
    }
    for (const HvLimitRule& rule : kHvLimitRules) {
        AutomatConfig::HvRange& r = c.HvLimits.*rule.pair;
        if (r.min < rule.minFloor) {
            r.min = rule.minBelowFloor;
        } else if (r.min > rule.minCeiling) {
            r.min = rule.minAboveCeiling;
        }
        if (r.max < 0 || r.max > rule.maxCeiling) {
            r.max = rule.maxOutside;
        }
        if (r.max < r.min) {
            r = {rule.resetMin, rule.resetMax};
        }
    }
    for (auto flag : kOnOffFlags) {
        if (c.*flag != -1) {
            c.*flag = 0;
        }
    }
    c.UpsMinutes = c.UpsMinutes < 1 ? 0 : std::min(c.UpsMinutes, kMostUpsMinutes);
    if (!(c.Pb210Constants[0] <= 1000.0f)) {
        c.Pb210Constants[0] = 0.0f;
    }
    if (c.ServiceMeasuringTime < 1) {
        c.ServiceMeasuringTime = 1;
    }
}

void clampHvTablesForWrite(AutomatConfig& c) {
    for (qint16& hv : c.MainHvTable) {
        if (hv < 0 || hv > kHighestMainHv) {
            hv = 0;
        }
    }
    for (qint16& hv : c.SecondaryHvTable) {
        if (hv < 0 || hv > kHighestSecondaryHv) {
            hv = 0;
        }
    }
}

void CorrectRoiBounds(AutomatConfig& c) {
    for (auto& [lower, upper] : c.RoiBounds) {
        lower = std::max<qint16>(lower, 1);
        upper = std::max(upper, lower);
        if (upper < 2 || upper > kHighestRoiChannel) {
            lower = 1;
            upper = kHighestRoiChannel;
        }
    }
}

int normaliseConfig(AutomatConfig& c) {
    int progressMaximum = kLongRecordBytes + 1;
    if (c.ChannelCount == 256) {
        progressMaximum = kShortRecordBytes + 1;
    } else if (c.ChannelCount == 1024 || c.ChannelCount == 4096) {
        c.ChannelCount = 1024;  // the long record is kept as 1024 channels in memory
    } else {
        c.ChannelCount = 4096;
    }
    c.SecondaryTime = std::min<qint16>(c.SecondaryTime, 60);
    if (c.CommPortNumber < 1) {
        c.CommPortNumber = 0;
    }
    if (c.DishCount < 1) {
        c.DishCount = c.MagazineSize;
    }
    c.DishCount = std::min(c.DishCount, c.MagazineSize);
    CorrectRoiBounds(c);
    // A zero interval would never fire, and the power-failure shutdown would never come.
    if (c.UpsModeOn != 0 && c.UpsMinutes < 1) {
        c.UpsMinutes = 1;
    }
    return progressMaximum;
}

void ConfigFileIO(qint16 mode) {
    Program& p = program();
    if (mode == kConfigRead) {
        std::optional<QString> path = findConfigFile(p.dataFolder);
        if (!path) {
            path = askForMissingFile();
            if (!path) {
                return;
            }
        }
        if (!readConfig(*path)) {
            return;
        }
        restrictFolderFileToOwner(p.dataFolder);
    } else if (mode == kConfigWrite) {
        const QString path =
            findConfigFile(p.dataFolder).value_or(QDir(p.dataFolder).filePath(kFileName));
        if (!writeConfig(path)) {
            return;
        }
    }
    askMagazineSize(p.config);
    p.progressBar.setRange(0, normaliseConfig(p.config));
    ShowDetectorCaption();
}
