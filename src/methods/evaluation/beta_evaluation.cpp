/*
 * Provides the Mereni4 beta evaluation and the pieces the BETA-ALFA beta half shares.
 * ReadResidueRatioInputs puts R and V into RowValues; it only normalises the efficiency cell and
 * never reads it. MeasureKclStandard writes x.efficiency, and BetaSampleFactors reads that context
 * value for every sample. So samples are scaled by the efficiency the standard step left, not by a
 * per-row value.
 */
#include "methods/evaluation/beta_evaluation.h"

#include "core/automat_config.h"
#include "core/dish_grid.h"
#include "core/numbers.h"
#include "core/program.h"
#include "methods/evaluation/evaluation_arithmetic.h"
#include "methods/evaluation/evaluation_readers.h"
#include "methods/evaluation/evaluation_skeleton.h"
#include "methods/evaluation/evaluation_texts.h"

namespace {

// Mereni4's columns.
constexpr int kMass2 = 6;       // m2 [g]
constexpr int kMass1 = 7;       // m1 [g]
constexpr int kVolume = 8;      // V [l]
constexpr int kEfficiency = 9;  // [1/(s.Bq)]
constexpr int kCounts = 10;     // N
constexpr int kRatio = 20;      // R = m2 / m1

// E2: m2 not above 0 and m1 exactly 0 are taken as 1.
Verdict readInputs(EvaluationContext& x, int row, RowValues& r) {
    // With strictMass set to kMass2, m2 = 0.3 and m1 = 0 give R = 0.3 / 1 = 0.3.
    return ReadResidueRatioInputs(x, row, r,
                                  {kMass2, kMass1, kVolume, kEfficiency, kRatio, kMass2});
}

}  // namespace

Verdict ReadResidueRatioInputs(EvaluationContext& x, int row, RowValues& r,
                               const ResidueRatioColumns& columns) {
    DishGrid& grid = x.grid;
    const auto mass = [&](int column) {
        const float m = ReadNormalisedNumber(grid, row, column);
        // The strict mass counts as missing when it is not above 0, NaN included; the other counts
        // as missing only when it is exactly 0.
        const bool none = column == columns.strictMass ? !(m > 0) : m == 0;
        return none ? 1.0f : m;
    };
    const float m2 = mass(columns.mass2);
    const float m1 = mass(columns.mass1);
    // The divisor is never 0, since a zero mass became 1. A negative non-strict mass gives R < 0,
    // reset to 1 below. A tiny mass can still make Divide throw an overflow.
    r.R = ToSingle(Divide(m2, m1));
    if (!(r.R > 0)) {
        r.R = 1;
    }
    const bool showsRatio = r.code == x.d.codes.sample || r.code == x.d.codes.standard;
    grid.setCell(row, columns.ratio, showsRatio ? FormatNumber(r.R, kRatioPattern) : QString());
    r.V = ReadVolume(grid, row, columns.volume);
    // r.efficiency is left unset here; the beta factors never read it.
    NormaliseCell(grid, row, columns.efficiency);
    return Verdict::GoOn;
}

Verdict MeasureKclStandard(EvaluationContext& x, int, const RowValues& r) {
    const AutomatConfig& c = x.c;
    const qint32 ts = Multiply32(r.n, r.t);
    // A KCl mass not above 0 gives efficiency 1. With a mass but a zero specific activity, Divide
    // throws, and the description's error variant takes over.
    x.efficiency = c.KclMass > 0 ? ToSingle(Divide(NetRate(r.N, ts, x.background),
                                                   double{c.KclMass} * c.KclSpecificActivity))
                                 : 1.0f;
    return Verdict::GoOn;
}

std::optional<SampleFactors> BetaSampleFactors(EvaluationContext& x, int, const RowValues& r) {
    const double e = x.efficiency;
    // For example, ε 0.5, V 0.5, Y 0.8 and R 1 give K = 0.2 and an uncertainty factor of 0.25,
    // which has no Y.
    const double K = e * r.V * x.c.ChemicalYield * r.R;
    return SampleFactors{K, K, e * r.V * r.R};
}

namespace {

constexpr EvaluationHooks kHooks{
    .readInputs = readInputs,
    .measureStandard = MeasureKclStandard,
    .sampleFactors = BetaSampleFactors,
};

}  // namespace

// Here the caller hides the grid, and rows without a result get no panel 1 status.
constinit const EvaluationDescription kBetaEvaluation{
    .window = u"Mereni4",
    .codes = {.standard = u"KCL"},
    .columns = {.counts = kCounts},
    .quantiles = QuantileFamily::A,
    .uncertaintyIndex = 2,  // slot 3, STN 75 7612
    .results = {.columns = {11, 12, 13, 14}, .belowLimit = BelowLimitText::DetectionLimit},
    .efficiencyCarrier = [](Program& p) -> float& { return p.config.MeasuredEfficiency; },
    .configuredEfficiency = [](const AutomatConfig& c) { return c.ConfiguredBetaEfficiency; },
    .efficiencyColumn =
        EfficiencyColumn{kEfficiency, kEfficiencyPattern, EfficiencyRowMatch::WholeText},
    .refusal = EfficiencyRefusal{{u"Pozor, hodnota účinnosti pre BETA = 0 !", u"Kritická chyba",
                                  MsgIcon::Critical},
                                 true},
    .notice = NoticeDescription{&AutomatConfig::EfficiencyNoticeMode, u"Zmeraná účinnosť pro BETA=",
                                u"Vami zadaná účinnosť BETA=", u"Meranie pokračuje."},
    .errors = ErrorVariant::BoxAndEnd,
    .errorBoxText = u"Chyba pri vyhodnocovaní výsledkov.",
    .hiding = GridHiding::Caller,
    .efficiencyOnlyFlag = true,
    .missingBackgroundStatus = kSlovakMissingBackground,
    .hooks = &kHooks,
};

bool EvaluateBetaSeries(DishGrid& grid, qint16 flag) {
    return Evaluate(kBetaEvaluation, grid, flag) == EvaluationOutcome::Complete;
}

// Finds the Mereni4 window by the description's window name and evaluates its grid.
bool EvaluateBetaSeries(qint16 flag) {
    return EvaluateBetaSeries(program().methodWindows.get(kBetaEvaluation.window.toString()).grid(),
                              flag);
}
