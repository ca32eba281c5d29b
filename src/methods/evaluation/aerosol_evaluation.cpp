#include "methods/evaluation/aerosol_evaluation.h"

#include "core/automat_config.h"
#include "core/dish_grid.h"
#include "core/numbers.h"
#include "methods/evaluation/evaluation_arithmetic.h"
#include "methods/evaluation/evaluation_readers.h"
#include "methods/evaluation/evaluation_skeleton.h"
#include "methods/evaluation/evaluation_texts.h"

namespace {

// Mereni10's columns.
constexpr int kVolume = 6;      // V [m3]
constexpr int kMass1 = 7;       // unused here, normalised all the same
constexpr int kMass2 = 8;       // likewise
constexpr int kEfficiency = 9;  // ε [1/(s.Bq)]
constexpr int kCounts = 10;     // N
constexpr int kActivity = 11;   // a UCA row's standard activity, a VZO row's A

// E2: volume, the two unused mass cells, then the row's efficiency. An empty efficiency cell
// takes the configured one, which a VZO row shows; without one the row has none.
Verdict readInputs(EvaluationContext& x, int row, RowValues& r) {
    DishGrid& grid = x.grid;
    r.V = ReadVolume(grid, row, kVolume);
    ReadNormalisedNumber(grid, row, kMass1);
    NormaliseCell(grid, row, kMass2);
    // Shown with the locale's mark, as the standard writes it into the rows below it.
    r.efficiency = ReadShownNumber(grid, row, kEfficiency);
    if (r.efficiency == 0) {
        r.efficiency = x.c.ConfiguredAlphaPar5Efficiency;
        const bool known = r.efficiency > 0 && r.code == x.d.codes.sample;
        grid.setCell(row, kEfficiency, known ? FormatNumber(r.efficiency, u"##0.0000") : QString());
    }
    return Verdict::GoOn;
}

// E4: the standard's net count rate per Bq of the activity typed into its row (the cell keeps
// its decimal comma). The editor asks for that activity in Bq, the unit of the efficiency
// 1/(s.Bq).
Verdict measureStandard(EvaluationContext& x, int row, const RowValues& r) {
    const float activity = ReadDecimalCommaNumber(x.grid, row, kActivity);
    if (!(activity > 0)) {
        ShowBox(x, {u"Nelze pokračovat ve vyhodnocení, Aktivita standardu není zadaná !", u"",
                    MsgIcon::Exclamation});
        return Verdict::End;
    }
    x.efficiency = ToSingle(Divide(NetRate(r.N, Multiply32(r.n, r.t), x.background), activity));
    return Verdict::GoOn;
}

// E5: K = ε V Y from the row's own efficiency; the counting uncertainty has no chemical yield in
// it.
std::optional<SampleFactors> sampleFactors(EvaluationContext& x, int, const RowValues& r) {
    if (!(r.efficiency > 0)) {
        return std::nullopt;
    }
    const double eV = double{r.efficiency} * r.V;
    return SampleFactors{eV * x.c.ChemicalYield, eV * x.c.ChemicalYield, eV};
}

constexpr EvaluationHooks kHooks{
    .readInputs = readInputs,
    .measureStandard = measureStandard,
    .sampleFactors = sampleFactors,
};

}  // namespace

constinit const EvaluationDescription kAerosolEvaluation{
    .window = u"Mereni10",
    .codes = {.standard = u"UCA"},
    .columns = {.counts = kCounts},
    .quantiles = QuantileFamily::B,
    .uncertaintyIndex = 1,  // slot 2, that of STN 75 7611 paragraph 5: it has none of its own
    .results = {.columns = {kActivity, 12, 13, 14},
                .belowLimit = BelowLimitText::FixedNva,
                .uncertaintyPattern = kBelowLimitPattern},
    .currentColumnAfterSample = kActivity,
    .clampActivity = true,
    .configuredEfficiency = [](const AutomatConfig& c) { return c.ConfiguredAlphaPar5Efficiency; },
    .efficiencyColumn = EfficiencyColumn{kEfficiency, u"0.0000", EfficiencyRowMatch::WholeText},
    .refusal = EfficiencyRefusal{{u"Pozor, změřená hodnota účinnosti pro standard UCA = ",
                                  u"Kritická chyba", MsgIcon::Critical},
                                 false,
                                 u"##0.0000"},
    .errors = ErrorVariant::Silent,
    .hiding = GridHiding::ItselfForWholeSeries,
    .showsGridForBoxes = true,
    .efficiencyOnlyFlag = true,
    .missingBackgroundBox =
        MessageText{u"Pozor, nebylo stanoveno POZADÍ, vyhodnocení nelze dokončit !", u"",
                    MsgIcon::Critical},
    .rowsWithoutResultStatus = kCzechRowsWithoutResult,
    .hooks = &kHooks,
};

bool Vyhodnoceni_10A(DishGrid& grid, qint16 dr_vyh) {
    return Evaluate(kAerosolEvaluation, grid, dr_vyh) == EvaluationOutcome::Complete;
}
