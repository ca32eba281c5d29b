#include "methods/evaluation/beta7613_evaluation.h"

#include "core/automat_config.h"
#include "core/dish_grid.h"
#include "core/numbers.h"
#include "core/program.h"
#include "methods/evaluation/evaluation_readers.h"
#include "methods/evaluation/evaluation_skeleton.h"
#include "methods/evaluation/evaluation_texts.h"

namespace {

// Mereni11's columns.
constexpr int kMass2 = 6;       // m2 [g], not used by this method
constexpr int kMass1 = 7;       // m1 [g], not used by this method
constexpr int kVolume = 8;      // V [l]
constexpr int kEfficiency = 9;  // ε [1/(s.Bq)] of the row
constexpr int kCounts = 10;     // N
constexpr int kRatio = 20;      // R of the shared layout, no meaning here

// E2: the masses only normalised, the ratio cleared, the volume and the row's own efficiency.
// The efficiency is the row's, not MeasuredEfficiency: that one is the BETA window's, which
// AUTOMAT.CFG keeps.
Verdict readInputs(EvaluationContext& x, int row, RowValues& r) {
    DishGrid& grid = x.grid;
    NormaliseCell(grid, row, kMass2);
    NormaliseCell(grid, row, kMass1);
    grid.setCell(row, kRatio, QString());
    r.V = ReadVolume(grid, row, kVolume);
    r.efficiency = ReadNormalisedNumber(grid, row, kEfficiency);
    return Verdict::GoOn;
}

float efficiencyOf(const EvaluationContext& x, const RowValues& r) {
    return r.efficiency != 0 ? r.efficiency : x.c.ConfiguredBetaEfficiency;
}

// E5: K = ε V; a sample whose efficiency is not above 0 (typed so, or neither typed nor
// configured) would give negative or no activities, and gets no result.
std::optional<SampleFactors> sampleFactors(EvaluationContext& x, int, const RowValues& r) {
    const float e = efficiencyOf(x, r);
    if (!(e > 0)) {
        return std::nullopt;
    }
    const double K = double{e} * r.V;
    return SampleFactors{K, K, K};
}

// E5 step 3: the efficiency the results were worked out with.
void afterSample(EvaluationContext& x, int row, const RowValues& r) {
    x.grid.setCell(row, kEfficiency, FormatNumber(efficiencyOf(x, r), kEfficiencyPattern));
}

constexpr EvaluationHooks kHooks{
    .readInputs = readInputs,
    .sampleFactors = sampleFactors,
    .afterSample = afterSample,
};

}  // namespace

constinit const EvaluationDescription kBeta7613Evaluation{
    .window = u"Mereni11",
    .columns = {.counts = kCounts},
    .quantiles = QuantileFamily::A,
    .uncertaintyIndex = 2,  // slot 3, the one of STN 75 7612
    .results = {.columns = {11, 12, 13, 14}, .belowLimit = BelowLimitText::FixedNva},
    .errors = ErrorVariant::BoxAndGoOn,
    .errorBoxText = u"Chyba při vyhodnocení výsledků",
    .hiding = GridHiding::Itself,
    .missingBackgroundStatus = kCzechMissingBackground,
    .rowsWithoutResultStatus = kCzechRowsWithoutResult,
    .hooks = &kHooks,
};

bool Vyhodnoceni_11(DishGrid& grid, qint16) {
    return Evaluate(kBeta7613Evaluation, grid, 0) == EvaluationOutcome::Complete;
}
