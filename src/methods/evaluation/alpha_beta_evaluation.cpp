/*
 * Sets up the two halves of the Mereni8 window as separate descriptions, both run through the
 * shared Evaluate skeleton. The beta half reuses the residue-ratio reader, the KCl standard and
 * the beta factors from the Mereni4 evaluation, but with the roles of the two masses swapped. The
 * alpha half reuses paragraph 5's reader. It passes a copy with R = 1 to the uranium standard and
 * to the sample factors, so the R the reader writes into the grid never weighs a result.
 * EvaluateAlphaBetaSeries runs beta, then alpha, and merges what each left in panel 1.
 */
#include "methods/evaluation/alpha_beta_evaluation.h"

#include "core/automat_config.h"
#include "core/dish_grid.h"
#include "core/numbers.h"
#include "core/program.h"
#include "methods/evaluation/alpha_par5_evaluation.h"
#include "methods/evaluation/beta_evaluation.h"
#include "methods/evaluation/evaluation_arithmetic.h"
#include "methods/evaluation/evaluation_readers.h"
#include "methods/evaluation/evaluation_skeleton.h"
#include "methods/evaluation/evaluation_texts.h"

namespace {

// Mereni8's columns.
constexpr int kVolume = 6;      // V [l]
constexpr int kMass1 = 7;       // m1 [g]
constexpr int kMass2 = 8;       // m2 [g]
constexpr int kEfficiency = 9;  // [1/(s.Bq)]
constexpr int kCounts = 10;     // N
constexpr int kRatio = 20;      // R = m2 / m1

constexpr ResultFormat kResults{.columns = {11, 12, 13, 14},
                                .belowLimit = BelowLimitText::FixedNva};

// Beta E2: m1 not above 0 and m2 exactly 0 are taken as 1, the other way round from Mereni4.
Verdict readBetaInputs(EvaluationContext& x, int row, RowValues& r) {
    // The struct's order is mass2, mass1, volume, efficiency, ratio, strictMass. Naming kMass1 as
    // strictMass is what swaps the rule. For example, m1 = −0.2 becomes 1, while m2 = −0.2 stays
    // and gives R ≤ 0, which the reader resets to 1.
    return ReadResidueRatioInputs(x, row, r,
                                  {kMass2, kMass1, kVolume, kEfficiency, kRatio, kMass1});
}

// MeasureKclStandard stores its efficiency in x.efficiency, which BetaSampleFactors then reads for
// every sample of the half.
constexpr EvaluationHooks kBetaHooks{
    .readInputs = readBetaInputs,
    .measureStandard = MeasureKclStandard,
    .sampleFactors = BetaSampleFactors,
};

// Alpha: paragraph 5's steps with R kept out of the formulas.
RowValues withoutRatio(const RowValues& r) {
    // A copy, so the caller's R is untouched. For example, a row with R = 0.8 enters the formulas
    // as 1.
    RowValues plain = r;
    plain.R = 1;
    return plain;
}

// The row index is dropped; this only adapts paragraph 5's standard to the hook's signature.
Verdict measureUraniumStandard(EvaluationContext& x, int, const RowValues& r) {
    return MeasureUraniumStandard(x, withoutRatio(r),
                                  u"Konštanty pre metódu STN 75 7611 nie sú správně zadané .");
}

std::optional<SampleFactors> alphaSampleFactors(EvaluationContext& x, int row, const RowValues& r) {
    // With R forced to 1, K becomes ε V Y. A row whose efficiency is not above 0 still gets no
    // factors.
    return AlphaPar5SampleFactors(x, row, withoutRatio(r));
}

constexpr EvaluationHooks kAlphaHooks{
    .readInputs = ReadAlphaPar5Inputs,
    .measureStandard = measureUraniumStandard,
    .sampleFactors = alphaSampleFactors,
};

}  // namespace

// The efficiency carrier points at the same MeasuredEfficiency as the Mereni4 description, so both
// windows share one stored beta efficiency. Errors show the box and end the half.
constinit const EvaluationDescription kAlphaBetaBetaEvaluation{
    .window = u"Mereni8",
    .rows = RowRange::BetaHalf,
    .codes = {.standard = u"KCL"},
    .columns = {.counts = kCounts},
    .quantiles = QuantileFamily::A,
    .uncertaintyIndex = 2,  // slot 3, STN 75 7612
    .results = kResults,
    .efficiencyCarrier = [](Program& p) -> float& { return p.config.MeasuredEfficiency; },
    .configuredEfficiency = [](const AutomatConfig& c) { return c.ConfiguredBetaEfficiency; },
    .efficiencyColumn =
        EfficiencyColumn{kEfficiency, kEfficiencyPattern, EfficiencyRowMatch::FirstThreeAsTyped},
    .refusal = EfficiencyRefusal{{u"Pozor, hodnota účinnosti pre BETA = 0 !", u"Kritická chyba",
                                  MsgIcon::Critical},
                                 true},
    .notice = NoticeDescription{&AutomatConfig::EfficiencyNoticeMode, u"Zmeraná účinnosť pre BETA=",
                                u"Vami zadaná účinnosť BETA=", u"Meranie pokračuje."},
    .errors = ErrorVariant::BoxAndEnd,
    .errorBoxText = u"Chyba pri vyhodnotení výsledkov!",
    .hiding = GridHiding::Itself,
    .efficiencyOnlyFlag = true,
    .missingBackgroundStatus = kSlovakMissingBackground,
    .hooks = &kBetaHooks,
};

// There is no efficiency carrier, so the standard's value is kept nowhere in the configuration.
// Errors are silent, negative activities are clamped, and rows without a result are named in panel
// 1.
constinit const EvaluationDescription kAlphaBetaAlphaEvaluation{
    .window = u"Mereni8",
    .rows = RowRange::AlphaHalf,
    .codes = {.standard = u"URA"},
    .columns = {.counts = kCounts},
    .quantiles = QuantileFamily::B,
    .uncertaintyIndex = 1,  // slot 2, STN 75 7611 paragraph 5
    .results = {.columns = kResults.columns,
                .belowLimit = kResults.belowLimit,
                .uncertaintyPattern = kBelowLimitPattern},
    .currentColumnAfterSample = 11,
    .clampActivity = true,
    .configuredEfficiency = [](const AutomatConfig& c) { return c.ConfiguredAlphaPar5Efficiency; },
    .efficiencyColumn =
        EfficiencyColumn{kEfficiency, u"0.0000", EfficiencyRowMatch::FirstThreeAsTyped},
    .refusal = EfficiencyRefusal{{u"Pozor, zmeraná hodnota účinnosti pre STN 75 7611 = ",
                                  u"Kritická chyba", MsgIcon::Critical},
                                 false,
                                 u"##0.0000"},
    .notice = NoticeDescription{&AutomatConfig::EfficiencyNoticeModePar5,
                                u"Zmeraná účinnosť pre STN 75 7611 =",
                                u"Vami zadaná účinnosť pre STN 75 7611 =", u"Meranie pokračuje."},
    .errors = ErrorVariant::Silent,
    .hiding = GridHiding::Itself,
    .efficiencyOnlyFlag = true,
    .missingBackgroundStatus = kSlovakMissingBackground,
    .rowsWithoutResultStatus = kSlovakRowsWithoutResult,
    .hooks = &kAlphaHooks,
};

bool Vyhodnoceni_8B(DishGrid& grid, qint16 dr_vyh) {
    // Any outcome other than Complete, including an early end after the first standard, gives
    // false.
    return Evaluate(kAlphaBetaBetaEvaluation, grid, dr_vyh) == EvaluationOutcome::Complete;
}

bool Vyhodnoceni_8A(DishGrid& grid, qint16 dr_vyh) {
    return Evaluate(kAlphaBetaAlphaEvaluation, grid, dr_vyh) == EvaluationOutcome::Complete;
}

bool EvaluateAlphaBetaSeries(DishGrid& grid, qint16 flag) {
    Program& p = program();
    // Beta has to run first because the alpha run overwrites StatusText. Its text is saved right
    // after this call.
    const bool beta = Vyhodnoceni_8B(grid, flag);
    // The alpha half clears what an earlier evaluation said in panel 1, the beta half's word on
    // its dishes with it: that stays beside the alpha half's own.
    const QString betaSaid = p.evaluation.StatusText;
    // Called even when the beta half failed: both calls come before the && on the return, so
    // neither half is skipped.
    const bool alpha = Vyhodnoceni_8A(grid, flag);
    const QString alphaSaid = p.evaluation.StatusText;
    // Nothing changes when beta said nothing or both said the same text. For example, beta "X"
    // with alpha "" shows "X"; beta "X" with alpha "Y" shows "X Y".
    if (!betaSaid.isEmpty() && betaSaid != alphaSaid) {
        const QString both =
            alphaSaid.isEmpty() ? betaSaid : betaSaid + QStringLiteral(" ") + alphaSaid;
        p.statusBar.setText(1, both);
        p.evaluation.StatusText = both;
    }
    // True only when both halves completed.
    return beta && alpha;
}
