#include "methods/evaluation/po210_evaluation.h"

#include "core/automat_config.h"
#include "core/dish_grid.h"
#include "core/numbers.h"
#include "core/program.h"
#include "methods/evaluation/evaluation_arithmetic.h"
#include "methods/evaluation/evaluation_readers.h"
#include "methods/evaluation/evaluation_skeleton.h"
#include "methods/evaluation/evaluation_texts.h"

namespace {

// Mereni9's columns.
constexpr int kVolume = 6;    // V [l]
constexpr int kSpike = 9;     // A(z) [Bq] on VZO rows
constexpr int kCounts = 10;   // N
constexpr int kUColumn = 20;  // u [1/(Bq.s)]

constexpr QStringView kSpikePattern = u"##0.0000";

constexpr MessageText kNoVolume{u"POZOR, není zadán objem měřeného vzorku !", u"",
                                MsgIcon::Critical};
constexpr MessageText kNoSpikeActivity{
    u"Nelze vyhodnotit výsledky měření, chyba v zadání konstant pro použitou metodu Po-210 !", u"",
    MsgIcon::Exclamation};

// E2: the volume, then the spike cell, which shows on a VZO row the A(z) it was counted with
// (1 while none is configured); the cell's value takes no part in the formulas.
Verdict readInputs(EvaluationContext& x, int row, RowValues& r) {
    DishGrid& grid = x.grid;
    r.V = ReadVolume(grid, row, kVolume);
    if (ReadNormalisedNumber(grid, row, kSpike) == 0) {
        const float spike = x.c.Po210SpikeActivity != 0 ? x.c.Po210SpikeActivity : 1.0f;
        grid.setCell(row, kSpike,
                     r.code == x.d.codes.sample ? FormatNumber(spike, kSpikePattern) : QString());
    }
    return Verdict::GoOn;
}

// u = (Np/tp − Ns/ts) / A(z). A negative volume of the sample is announced and taken as 1 l.
Verdict spikedEfficiency(EvaluationContext& x, const RowValues& sample, const RowValues& spiked) {
    if (!(sample.V > 0)) {
        ShowBox(x, kNoVolume);
    }
    const float spike = x.c.Po210SpikeActivity;
    if (!(spike > 0)) {
        ShowBox(x, kNoSpikeActivity);
        return Verdict::End;
    }
    const double rise = Divide(spiked.N, Multiply32(spiked.n, spiked.t)) -
                        Divide(sample.N, Multiply32(sample.n, sample.t));
    x.efficiency = ToSingle(Divide(rise, spike));
    return Verdict::GoOn;
}

// E5: K = u V Y, in the counting uncertainty too.
std::optional<SampleFactors> sampleFactors(EvaluationContext& x, int, const RowValues& r) {
    const double volume = r.V > 0 ? r.V : 1.0;
    const double K = double{x.efficiency} * volume * x.c.ChemicalYield;
    return SampleFactors{K, K, K};
}

constexpr EvaluationHooks kHooks{
    .readInputs = readInputs,
    .sampleFactors = sampleFactors,
    .spikedEfficiency = spikedEfficiency,
};

}  // namespace

constinit const EvaluationDescription kPo210Evaluation{
    .window = u"Mereni9",
    .codes = {.spike = u"VZP"},
    .columns = {.counts = kCounts},
    .quantiles = QuantileFamily::A,
    .uncertaintyIndex = 5,  // slot 6, ČSN 75 7626
    .results = {.columns = {11, 12, 13, 14}, .belowLimit = BelowLimitText::DetectionLimit},
    .efficiencyResult = ResultCell{kUColumn, kResultPattern},
    .errors = ErrorVariant::Silent,
    .hiding = GridHiding::Itself,
    .showsGridForBoxes = true,
    .missingBackgroundStatus = kCzechMissingBackground,
    .rowsWithoutResultStatus = kCzechRowsWithoutResult,
    .hooks = &kHooks,
};

bool Vyhodnoceni_9(DishGrid& grid, qint16) {
    return Evaluate(kPo210Evaluation, grid, 0) == EvaluationOutcome::Complete;
}
