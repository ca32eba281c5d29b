/*
 * Provides the Mereni3 paragraph 5 evaluation and the three hooks that the BETA-ALFA alpha half
 * shares. ReadAlphaPar5Inputs fills V, R and the row's own efficiency into RowValues.
 * MeasureUraniumStandard turns a URA row into x.efficiency and ends the run on bad constants.
 * AlphaPar5SampleFactors builds K from r.efficiency, the row's value, not from x.efficiency. Each
 * hook is handed to Evaluate through kHooks.
 */
#include "methods/evaluation/alpha_par5_evaluation.h"

#include "core/automat_config.h"
#include "core/dish_grid.h"
#include "core/numbers.h"
#include "core/program.h"
#include "methods/evaluation/evaluation_arithmetic.h"
#include "methods/evaluation/evaluation_readers.h"
#include "methods/evaluation/evaluation_skeleton.h"
#include "methods/evaluation/evaluation_texts.h"

namespace {

// Mereni3's columns.
constexpr int kVolume = 6;      // V [l]
constexpr int kMass1 = 7;       // m1 [g]
constexpr int kMass2 = 8;       // m2 [g]
constexpr int kEfficiency = 9;  // ε [1/(s.Bq)]
constexpr int kCounts = 10;     // N
constexpr int kRatio = 20;      // R = m2 / m1

constexpr QStringView kRatioPattern4 = u"#0.0000";
constexpr QStringView kDefaultEfficiencyPattern = u"##0.0000";

}  // namespace

Verdict ReadAlphaPar5Inputs(EvaluationContext& x, int row, RowValues& r) {
    DishGrid& grid = x.grid;
    r.V = ReadVolume(grid, row, kVolume);
    const float m1 = ReadNormalisedNumber(grid, row, kMass1);
    const float m2 = ReadNormalisedNumber(grid, row, kMass2);
    // m1 not above 0 gives R = 1 without dividing. For example, m2 = 0.1 and m1 = 0.2 give R =
    // 0.5. An m2 of 0 or below gives R ≤ 0, which the next check turns into 1.
    r.R = m1 > 0 ? ToSingle(Divide(m2, m1)) : 1.0f;
    if (!(r.R > 0)) {
        r.R = 1;
    }
    // Other rows get their ratio cell cleared.
    const bool shows = r.code == x.d.codes.sample || r.code == x.d.codes.standard;
    grid.setCell(row, kRatio, shows ? FormatNumber(r.R, kRatioPattern4) : QString());
    r.efficiency = ReadShownNumber(grid, row, kEfficiency);
    // Only an exact 0 falls back to the configured efficiency; any other typed value, negative
    // ones included, is kept as read.
    if (r.efficiency == 0) {
        r.efficiency = x.c.ConfiguredAlphaPar5Efficiency;
        // The cell shows the configured value only on a sample row and only when it is above 0.
        // Otherwise the cell is cleared, while r.efficiency still holds the configured number.
        const bool known = r.efficiency > 0 && r.code == x.d.codes.sample;
        grid.setCell(row, kEfficiency,
                     known ? FormatNumber(r.efficiency, kDefaultEfficiencyPattern) : QString());
    }
    return Verdict::GoOn;
}

Verdict MeasureUraniumStandard(EvaluationContext& x, const RowValues& r, QStringView constantsBox) {
    const AutomatConfig& c = x.c;
    const double activity = double{c.UraniumStandardMass} * c.UraniumStandardSpecificActivity;
    // The mass is checked on its own because two negative constants would give a positive product.
    // Either failure shows the caller's box and ends the evaluation.
    if (!(activity > 0 && c.UraniumStandardMass > 0)) {
        ShowBox(x, {constantsBox, u"Pozor !", MsgIcon::Information});
        return Verdict::End;
    }
    // ε is the net count rate over n·t seconds, less x.background, divided by the activity times
    // R. For example, 10 Bq and R = 0.5 give a denominator of 5. R > 0 from the reader and
    // activity > 0 keep the divisor nonzero.
    x.efficiency =
        ToSingle(Divide(NetRate(r.N, Multiply32(r.n, r.t), x.background), activity * r.R));
    return Verdict::GoOn;
}

// The efficiency stays in its cell as E2 wrote it back: the old program wrote it again with three
// decimals, so evaluating the same series twice gave different results.
std::optional<SampleFactors> AlphaPar5SampleFactors(EvaluationContext& x, int, const RowValues& r) {
    // The negated test also rejects NaN.
    if (!(r.efficiency > 0)) {
        return std::nullopt;
    }
    const double eRV = double{r.efficiency} * r.R * r.V;
    // The first two factors carry the chemical yield Y; the third does not. For example, ε 0.3, R
    // 0.5, V 0.2 and Y 0.9 give 0.027, 0.027 and 0.03.
    return SampleFactors{eRV * x.c.ChemicalYield, eRV * x.c.ChemicalYield, eRV};
}

namespace {

Verdict measureStandard(EvaluationContext& x, int, const RowValues& r) {
    return MeasureUraniumStandard(x, r,
                                  u"Konštanty pre metódu STN 75 7611 nie sú správne zadané .");
}

constexpr EvaluationHooks kHooks{
    .readInputs = ReadAlphaPar5Inputs,
    .measureStandard = measureStandard,
    .sampleFactors = AlphaPar5SampleFactors,
};

}  // namespace

// Results below the limit use the detection-limit text, and a standard row matches the efficiency
// column by its whole text.
constinit const EvaluationDescription kAlphaPar5Evaluation{
    .window = u"Mereni3",
    .codes = {.standard = u"URA"},
    .columns = {.counts = kCounts},
    .quantiles = QuantileFamily::B,
    .uncertaintyIndex = 1,  // slot 2, STN 75 7611 paragraph 5
    .results = {.columns = {11, 12, 13, 14},
                .belowLimit = BelowLimitText::DetectionLimit,
                .uncertaintyPattern = kBelowLimitPattern},
    .currentColumnAfterSample = 11,
    .clampActivity = true,
    .configuredEfficiency = [](const AutomatConfig& c) { return c.ConfiguredAlphaPar5Efficiency; },
    .efficiencyColumn = EfficiencyColumn{kEfficiency, u"0.0000", EfficiencyRowMatch::WholeText},
    .refusal = EfficiencyRefusal{{u"Pozor, zmeraná hodnota účinnosti pre STN 75 7611 = ",
                                  u"Kritická chyba", MsgIcon::Critical},
                                 false,
                                 u"##0.0000"},
    .notice =
        NoticeDescription{&AutomatConfig::EfficiencyNoticeModePar5,
                          u"Zmeraná účinnost pre STN 75 7611 =",
                          u"Vami definovaná účinnost pre STN 75 7611 =", u"Meranie pokračuje."},
    .errors = ErrorVariant::Silent,
    .hiding = GridHiding::Itself,
    .showsGridForBoxes = true,
    .efficiencyOnlyFlag = true,
    .missingBackgroundStatus = kSlovakMissingBackground,
    .rowsWithoutResultStatus = kSlovakRowsWithoutResult,
    .hooks = &kHooks,
};

bool EvaluateAlphaPar5Series(DishGrid& grid, qint16 checkMode) {
    return Evaluate(kAlphaPar5Evaluation, grid, checkMode) == EvaluationOutcome::Complete;
}
