#include "methods/evaluation/geam_evaluation.h"

#include "core/automat_config.h"
#include "core/dish_grid.h"
#include "core/program.h"
#include "methods/evaluation/evaluation_arithmetic.h"
#include "methods/evaluation/evaluation_readers.h"
#include "methods/evaluation/evaluation_skeleton.h"
#include "methods/evaluation/evaluation_texts.h"

namespace {

// Mereni6's columns.
constexpr int kVolume = 6;      // V [l of air]
constexpr int kEfficiency = 7;  // ε [%]
constexpr int kCounts = 8;      // N

// Per cent to a fraction and per litre to per cubic metre: K = ε/100 × V / 1000.
constexpr double kPercentPerCubicMetre = 1e5;

void geamBox(EvaluationContext& x, QStringView text) {
    ShowBox(x, {text, u"GEAM", MsgIcon::Critical});
}

// E1 and E3: the configured background; its time in whole seconds, halves to even.
std::optional<Background> configuredBackground(EvaluationContext& x) {
    const qint32 time = WholeNumber32(x.c.GeamBackgroundTime);
    if (time <= 0) {
        geamBox(x, u"Nelze dokončit výpočet, hodnota ČAS POZADÍ = 0 !");
        return std::nullopt;
    }
    return Background{x.c.GeamBackgroundCounts, time};
}

// E2: volume, then the row's efficiency, GeamEfficiency for an empty cell. Only a sample needs
// one: the old program also stopped at an empty or background row, and set GeamEfficiency to 0.
Verdict readInputs(EvaluationContext& x, int row, RowValues& r) {
    r.V = ReadVolume(x.grid, row, kVolume);
    r.efficiency = ReadNormalisedNumber(x.grid, row, kEfficiency);
    if (r.efficiency == 0) {
        r.efficiency = x.c.GeamEfficiency;
    }
    if (r.code == x.d.codes.sample && !(r.efficiency > 0)) {
        LeaveWithoutResult(x, row);
        geamBox(x, u"Nelze dokončit výpočet, hodnota ÚČINNOST = 0 !");
        return Verdict::End;
    }
    return Verdict::GoOn;
}

// E5: K = εV/10⁵; the chemical yield only in the counting uncertainty.
std::optional<SampleFactors> sampleFactors(EvaluationContext& x, int, const RowValues& r) {
    const double K = double{r.efficiency} * r.V / kPercentPerCubicMetre;
    return SampleFactors{K, K, K * x.c.ChemicalYield};
}

constexpr EvaluationHooks kHooks{
    .readInputs = readInputs,
    .background = configuredBackground,
    .sampleFactors = sampleFactors,
};

}  // namespace

constinit const EvaluationDescription kGeamEvaluation{
    .window = u"Mereni6",
    .codes = {.background = u""},
    .columns = {.counts = kCounts},
    .repetitions = RepetitionRule::BelowOneIsOne,
    .quantiles = QuantileFamily::B,
    .uncertaintyIndex = 3,  // slot 4, GEAM DIAMO
    .results = {.columns = {9, 10, 11, 12}, .belowLimit = BelowLimitText::None},
    .errors = ErrorVariant::Silent,
    .hiding = GridHiding::Nobody,
    .rowsWithoutResultStatus = kCzechRowsWithoutResult,
    .hooks = &kHooks,
};

bool EvaluateGeamSeries(DishGrid& grid, qint16 flag) {
    return Evaluate(kGeamEvaluation, grid, flag) == EvaluationOutcome::Complete;
}
