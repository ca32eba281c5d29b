#pragma once

#include <QString>
#include <QStringView>

class DishGrid;
struct AutomatConfig;

// The statistics every evaluation shares: the quantile families, the net count rate against the
// background, the activity A, decision threshold NVA, detection limit NDA and uncertainty NMP
// (KSN), and how they are written into a dish row.

// Display patterns of the result cells.
inline constexpr QStringView kResultPattern = u"0.000E+00";
inline constexpr QStringView kBelowLimitPattern = u"0.00E+00";
inline constexpr QStringView kEfficiencyPattern = u"###0.0000";
inline constexpr QStringView kRatioPattern = u"#0.000";

// A: NVA with QuantileAlpha, NDA with QuantileBeta squared. B: the two swapped.
enum class QuantileFamily { A, B };
struct Quantiles {
    double threshold;     // k of the decision threshold
    double limitSquared;  // k² of the detection limit
};
Quantiles QuantilesOf(QuantileFamily family, const AutomatConfig& config);

// The background: counts Nb over the time tb [s] summed over the POZ rows.
struct Background {
    float counts = 0;  // Nb
    qint32 time = 0;   // tb [s]
};

// One sample row: N counts in ts [s]. `factor` turns a net count rate [1/s] into the activity's
// unit (ε × V × Y × R for the beta method); `uncertaintyFactor` is the same without the terms
// that the counting uncertainty leaves out; `relativeUncertainty` is the method's s.
struct SampleInput {
    double counts;  // N
    qint32 time;    // ts [s]
    double factor;
    double uncertaintyFactor;
    double relativeUncertainty;
};

struct SampleResult {
    float A = 0;
    float NVA = 0;
    float NDA = 0;
    float NMP = 0;
};

// A   = (N/ts − Nb/tb) / K
// NVA = k_NVA × √(Nb × (tb/ts + 1)) / (K × tb)
// NDA = k_NDA² / (K × ts) + 2 × NVA
// NMP = √((s × A)² + (N/ts² + Nb/tb²) / Ku²)
// Throws EvaluationError where the old run time failed (a zero time or factor).
SampleResult EvaluateSample(const SampleInput& sample, const Background& background,
                            const Quantiles& quantiles);

// Net count rate N/ts − Nb/tb [1/s].
double NetRate(double counts, qint32 time, const Background& background);

// Where a window's result columns are and how its activity cell shows a result below the limit.
struct ResultColumns {
    int activity, threshold, limit, uncertainty;
};
enum class BelowLimitText {
    DetectionLimit,  // A below NDA: "< " and NDA in "0.00E+00"
    FixedNva,        // A below NVA: "< NVA"
};

// A (or the below-limit text unless showBelowLimit) and NVA, NDA, NMP in "0.000E+00".
void WriteSampleResult(DishGrid& grid, int row, const ResultColumns& columns,
                       const SampleResult& result, BelowLimitText belowLimit, bool showBelowLimit);
// Empties the four result cells: a row without results shows none rather than zeros.
void ClearSampleResult(DishGrid& grid, int row, const ResultColumns& columns);

// The measured efficiency shown to the operator by EfficiencyNoticeMode: 0 a notice for five
// seconds, -1 a Yes/No question titled "Pozor", any other value nothing. Returns false when the
// operator answered No; the menus are then on again, the pointer normal and RunState 0.
bool ConfirmMeasuredEfficiency(const QString& text, qint16 noticeMode);
