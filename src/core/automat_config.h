#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// The program-wide configuration record that AUTOMAT.CFG holds. Field names follow the file's
// layout; flags are 16-bit, -1 true and 0 false, unless a comment says otherwise.

inline constexpr int kStandardSlots = 5;

struct AutomatConfig {
    qint16 CommPortNumber = 0;  // 0: no port, demonstration mode
    qint16 DetectorType = 0;    // 0 none, 1 scintillation, 2 proportional
    // The dishes of the series last started, made, loaded or cut to the magazine: the field the
    // file keeps. No window sizes a series by it; each counts its own grid (SeriesDishCount).
    qint16 DishCount = 16;
    qint16 SecondaryThreshold = 0;  // [Imp/min]
    qint16 SecondaryTime = 0;       // [s]

    // Standards table, slots 1 to 5 at indices 0 to 4.
    std::array<float, kStandardSlots> StandardActivity{};    // [kBq]
    std::array<QString, kStandardSlots> StandardNames{};     // 20 characters
    std::array<QString, kStandardSlots> StandardRefDate{};   // 10 characters
    std::array<float, kStandardSlots> EfficiencyTable{};     // [1/(Bq.s)]
    std::array<float, kStandardSlots> PlateauLengthTable{};  // [V]
    std::array<float, kStandardSlots> PlateauSlopeTable{};   // [%]
    std::array<qint16, kStandardSlots> MainHvTable{};        // [V]
    std::array<qint16, kStandardSlots> SecondaryHvTable{};   // [V]

    QString ServiceCodeField;  // 5 characters
    qint16 HvSettleSeconds = 0;
    // Eight channel windows (lower, upper): 1-4 measurement, 5-8 plateau, at indices 0-7.
    std::array<std::array<qint16, 2>, 8> RoiBounds{};
    qint16 MethodId = 5;
    qint16 ProposedHv = 0;             // [V]
    qint16 SecondaryHv = 0;            // [V]
    qint16 CombinedAlphaBetaFlag = 0;  // 1 when on
    float RowEfficiency = 0;
    float MeasuredEfficiency = 0;
    float UraniumAdditionVolume = 0;
    float UraniumMassPar4 = 0;
    float UraniumSpecificActivity = 0;
    float ConfiguredAlphaPar5Efficiency = 0;
    float AlphaPar5Spare = 0;
    float ConfiguredBetaEfficiency = 0;
    float KclMass = 0;
    float KclSpecificActivity = 0;
    // Reserved fields: raw bytes, written back as they were read.
    QByteArray Reserved340 = QByteArray(5, ' ');
    QByteArray Reserved345 = QByteArray(20, ' ');
    QByteArray Reserved365 = QByteArray(20, ' ');
    qint16 SlotHvProportional = 0;
    qint16 SlotHvScintillation = 0;
    qint16 SecondaryChannelOn = 0;  // 0 or 1
    qint16 ChamberPumpSeconds = 0;
    qint16 ChamberFillSeconds = 0;
    float GeamBackgroundTime = 0;
    float GeamEfficiency = 0;
    float GeamBackgroundCounts = 0;
    float QuantileAlpha = 0;
    float QuantileBeta = 0;
    float ChemicalYield = 0;

    qint16 EfficiencyNoticeMode = 0;
    // MIN/MAX pairs [V]: scintillation "Alfa 4", "GEAN"; proportional "Alfa 5", "Beta"; secondary.
    struct HvRange {
        qint16 min = 0;
        qint16 max = 0;
        friend bool operator==(const HvRange&, const HvRange&) = default;
    };
    struct HvLimitSet {
        HvRange scintAlfa4, scintGean, propAlfa5, propBeta, secondary;
        friend bool operator==(const HvLimitSet&, const HvLimitSet&) = default;
    } HvLimits;
    float UraniumStandardMass = 0;
    float UraniumStandardSpecificActivity = 0;
    qint16 GeamEnabled = 0;
    qint16 EfficiencyNoticeModePar5 = 0;
    qint16 ShowBelowLimit = 0;
    qint16 ChannelCount = 256;
    qint32 UpsMinutes = 0;
    qint16 Pb210Enabled = 0;
    qint16 UpsModeOn = 0;
    std::array<float, 2> Pb210Constants{};  // only the first is stored
    QString CommSettings = QStringLiteral("9600,O,8,1");
    qint16 MagazineSize = 16;
    std::array<float, 6> MethodUncertainty{};
    qint16 BetaAlfaEnabled = 0;
    qint16 Po210Enabled = 0;
    float Po210SpikeActivity = 0;
    qint16 AerosolEnabled = 0;
    qint16 SaveSpectraFlag = 0;
    qint16 ServiceMeasuringTime = 0;
    qint16 Beta7613Enabled = 0;
    qint16 Ra226Enabled = 0;
    float Ra226Efficiency = 0;
    float Ra226BackgroundRate = 0;
    float Ra226BackgroundTime = 0;
    qint16 MeasureInterval = 0;  // [s]

    qint16 PreviousDetectorType = 0;  // not in the file

    friend bool operator==(const AutomatConfig&, const AutomatConfig&) = default;
};
