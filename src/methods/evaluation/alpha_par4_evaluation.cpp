#include "methods/evaluation/alpha_par4_evaluation.h"

#include "core/automat_config.h"
#include "core/dish_grid.h"
#include "core/numbers.h"
#include "core/program.h"
#include "methods/evaluation/evaluation_arithmetic.h"
#include "methods/evaluation/evaluation_readers.h"
#include "methods/evaluation/evaluation_skeleton.h"
#include "methods/evaluation/evaluation_texts.h"

namespace {

// Mereni1's columns.
constexpr int kConcentration = 8;  // cU [mg/l] of the addition solution
constexpr int kVolume = 9;         // V [l]
constexpr int kCounts = 11;        // N
constexpr int kEfficiency = 21;    // u [1/(Bq.s)]

constexpr float kDefaultConcentration = 1000;     // [mg/l]
constexpr float kDefaultSpecificActivity = 25;    // Au [Bq/mg]
constexpr float kDefaultAdditionVolume = 0.001f;  // Vu [l]

constexpr MessageText kNoSpecificActivity{
    u"Pozor, nie je zadaná hodnota 'Súčet hmotnostných aktivít izotopov uránu.' ! Bude použité "
    u"Au=25 Bq/g. ",
    u"", MsgIcon::Critical};
constexpr MessageText kNoAdditionVolume{
    u"Pozor, nie je zadaná hodnota 'Objem prídavku roztoku uránu.' ! Bude použité Vu=0.001 l. ",
    u"", MsgIcon::Critical};

// A configured constant of 0 is announced and replaced, in the configuration too, so the box
// comes once.
void defaultConstant(EvaluationContext& x, float& value, float fallback, const MessageText& box) {
    if (value == 0) {
        ShowBox(x, box);
        value = fallback;
    }
}

// E2: the volume, the uranium concentration of the addition (written back in its general form,
// 1000 where it was empty), then the addition's constants.
Verdict readInputs(EvaluationContext& x, int row, RowValues& r) {
    DishGrid& grid = x.grid;
    r.V = ReadVolume(grid, row, kVolume);
    r.concentration = ReadNormalisedNumber(grid, row, kConcentration);
    if (r.concentration == 0) {
        r.concentration = kDefaultConcentration;
    }
    grid.setCell(row, kConcentration, GeneralText(r.concentration));
    defaultConstant(x, x.c.UraniumSpecificActivity, kDefaultSpecificActivity, kNoSpecificActivity);
    defaultConstant(x, x.c.UraniumAdditionVolume, kDefaultAdditionVolume, kNoAdditionVolume);
    return Verdict::GoOn;
}

double sampleVolume(const RowValues& sample) {
    return sample.V > 0 ? sample.V : 1.0;
}

// u = (Np/tp − Ns/ts) / (cU Vu Au): the rate the addition brought per Bq added, cU of the
// spiked row.
Verdict spikedEfficiency(EvaluationContext& x, const RowValues& sample, const RowValues& spiked) {
    const double added =
        double{spiked.concentration} * x.c.UraniumAdditionVolume * x.c.UraniumSpecificActivity;
    const double rise = Divide(spiked.N, Multiply32(spiked.n, spiked.t)) -
                        Divide(sample.N, Multiply32(sample.n, sample.t));
    x.efficiency = ToSingle(Divide(rise, added));
    return Verdict::GoOn;
}

// E5: K = u Vs Y; the counting uncertainty has no chemical yield in it.
std::optional<SampleFactors> sampleFactors(EvaluationContext& x, int, const RowValues& r) {
    const double uV = double{x.efficiency} * sampleVolume(r);
    return SampleFactors{uV * x.c.ChemicalYield, uV * x.c.ChemicalYield, uV};
}

constexpr EvaluationHooks kHooks{
    .readInputs = readInputs,
    .sampleFactors = sampleFactors,
    .spikedEfficiency = spikedEfficiency,
};

}  // namespace

constinit const EvaluationDescription kAlphaPar4Evaluation{
    .window = u"Mereni1",
    .codes = {.spike = u"VZP"},
    .columns = {.counts = kCounts},
    .repetitions = RepetitionRule::Bracketed,
    .quantiles = QuantileFamily::A,
    .uncertaintyIndex = 0,  // slot 1, STN 75 7611 paragraph 4
    .results = {.columns = {12, 13, 14, 15}, .belowLimit = BelowLimitText::FixedNva},
    .efficiencyResult = ResultCell{kEfficiency, kResultPattern},
    .errors = ErrorVariant::Silent,
    .hiding = GridHiding::Itself,
    .showsGridForBoxes = true,
    .missingBackgroundStatus = kSlovakMissingBackground,
    .rowsWithoutResultStatus = kSlovakRowsWithoutResult,
    .hooks = &kHooks,
};

bool EvaluateAlphaPar4Series(DishGrid& grid, qint16 flag) {
    return Evaluate(kAlphaPar4Evaluation, grid, flag) == EvaluationOutcome::Complete;
}
