#pragma once

#include <QString>
#include <QStringView>

#include <array>

class DishGrid;
class EvaluationSteps;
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

// What turns a net count rate [1/s] into the activity's unit: K in A (ε × V × Y × R for the beta
// method), K_L in NVA and NDA (the same but in the Ra-226 method, whose ingrowth factor stays out
// of the limits), Ku in the counting uncertainty (K without the terms the method leaves out there).
struct SampleFactors {
    double factor;             // K
    double limitFactor;        // K_L
    double uncertaintyFactor;  // Ku
};

// One sample row: N counts in ts [s]; `relativeUncertainty` is the method's s.
struct SampleInput {
    double counts;  // N
    qint32 time;    // ts [s]
    SampleFactors factors;
    double relativeUncertainty;
};

struct SampleResult {
    float A = 0;
    float NVA = 0;
    float NDA = 0;
    float NMP = 0;
};

// Which of A, NVA, NDA and NMP (in this order) a failing formula left as they were.
using FailedFormulas = std::array<bool, 4>;

// A   = (N/ts − Nb/tb) / K, below 0 taken as 0 where the method clamps it (before NMP)
// NVA = k_NVA × √(Nb × (tb/ts + 1)) / (K_L × tb)
// NDA = k_NDA² / (K_L × ts) + 2 × NVA
// NMP = √((s × A)² + (N/ts² + Nb/tb²) / Ku²)
// Each formula is one step of `steps` (a zero time or factor fails as in the old run time): under
// BoxAndEnd the error ends the evaluation; under the other variants the failing formula leaves
// its value in `result` as it was, as the old working variables did.
FailedFormulas EvaluateSample(EvaluationSteps& steps, const SampleInput& sample,
                              const Background& background, const Quantiles& quantiles,
                              bool clampActivity, SampleResult& result);

// Net count rate N/ts − Nb/tb [1/s].
double NetRate(double counts, qint32 time, const Background& background);

// Where a window's result columns are and how its activity cell shows a result below the limit.
struct ResultColumns {
    int activity, threshold, limit, uncertainty;
};
enum class BelowLimitText {
    DetectionLimit,  // A below NDA: "< " and NDA in "0.00E+00"
    FixedNva,        // A below NVA: "< NVA"
    FixedNda,        // A below NDA: " < NDA ", whatever ShowBelowLimit says (Ra-226)
    None,            // A as it is, a negative one included (GEAM)
};

// How a window writes a sample's results.
struct ResultFormat {
    ResultColumns columns;
    BelowLimitText belowLimit;
    QStringView uncertaintyPattern = kResultPattern;
    bool absoluteUncertainty = false;  // Ra-226 shows |NMP|
};

// A (or the below-limit text unless showBelowLimit) and NVA, NDA, NMP in "0.000E+00" (NMP in the
// format's pattern).
void WriteSampleResult(DishGrid& grid, int row, const ResultFormat& format,
                       const SampleResult& result, bool showBelowLimit);
void WriteSampleResult(DishGrid& grid, int row, const ResultColumns& columns,
                       const SampleResult& result, BelowLimitText belowLimit, bool showBelowLimit);
// Empties the four result cells: a row without results shows none rather than zeros.
void ClearSampleResult(DishGrid& grid, int row, const ResultColumns& columns);

// "Pozor", then a measured value beside the configured one on four lines: measuredLine and the
// measured value, configuredLine and the configured value (both "###0.0000"), lastLine.
QString MeasuredBesideConfigured(QStringView measuredLine, float measured,
                                 QStringView configuredLine, float configured,
                                 QStringView lastLine);

// The measured efficiency shown to the operator by EfficiencyNoticeMode: 0 a notice for five
// seconds, -1 a Yes/No question titled "Pozor", any other value nothing. Returns false when the
// operator answered No; the pointer is then normal and, unless a series is being measured, the
// menus on again and RunState 0.
bool ConfirmMeasuredEfficiency(const QString& text, qint16 noticeMode);
