/*
 * Fills in the Pb-210 method's description for the shared evaluation skeleton with three hooks.
 * readInputs takes each row's volume and standard activity. measureStandard turns a PBB row's net
 * count rate into counts per second per Bq. sampleFactors multiplies that efficiency by the
 * volume. Under BoxAndGoOn a failing step shows its box and the evaluation goes on.
 */
#include "methods/evaluation/pb210_evaluation.h"

#include "core/automat_config.h"
#include "core/dish_grid.h"
#include "core/program.h"
#include "methods/evaluation/evaluation_arithmetic.h"
#include "methods/evaluation/evaluation_readers.h"
#include "methods/evaluation/evaluation_skeleton.h"
#include "methods/evaluation/evaluation_texts.h"

namespace {

// Mereni7's columns.
constexpr int kVolume = 7;            // V [l]
constexpr int kStandardActivity = 8;  // A(Pb) [Bq]
constexpr int kEfficiency = 9;        // [1/(s.Bq)]
constexpr int kCounts = 10;           // N

// E2: the volume, then the standard's activity, whose cell keeps its text.
Verdict readInputs(EvaluationContext& x, int row, RowValues& r) {
    r.V = ReadVolume(x.grid, row, kVolume);
    r.standardActivity = ReadDecimalCommaNumber(x.grid, row, kStandardActivity);
    return Verdict::GoOn;
}

// E4: the standard's net count rate per Bq of its activity.
Verdict measureStandard(EvaluationContext& x, int, const RowValues& r) {
    // Zero, negative and NaN all fail this negated test, so no division by a non-positive activity
    // follows.
    if (!(r.standardActivity > 0)) {
        ShowBox(x, {u"Aktivita etalonu Pb-210 není zadaná, výpočet nelze dokončit", u"",
                    MsgIcon::Exclamation});
        return Verdict::End;
    }
    // The net rate comes from the total counting time n·t and the summed background. For example,
    // a net 2 /s over A(Pb) = 40 Bq gives 0.05 1/(s.Bq).
    x.efficiency =
        ToSingle(Divide(NetRate(r.N, Multiply32(r.n, r.t), x.background), r.standardActivity));
    return Verdict::GoOn;
}

// E5: K = ε V.
std::optional<SampleFactors> sampleFactors(EvaluationContext& x, int, const RowValues& r) {
    // Uses the efficiency in force, not the row's own cell, and puts the same K into all three
    // factors. For example, ε = 0.05 and V = 0.5 l give K = 0.025.
    const double K = double{x.efficiency} * r.V;
    return SampleFactors{K, K, K};
}

constexpr EvaluationHooks kHooks{
    .readInputs = readInputs,
    .measureStandard = measureStandard,
    .sampleFactors = sampleFactors,
};

}  // namespace

constinit const EvaluationDescription kPb210Evaluation{
    .window = u"Mereni7",
    .codes = {.standard = u"PBB"},
    .columns = {.counts = kCounts},
    .quantiles = QuantileFamily::A,
    .uncertaintyIndex = 4,  // slot 5, Pb-210
    .results = {.columns = {11, 12, 13, 14}, .belowLimit = BelowLimitText::DetectionLimit},
    .efficiencyCarrier = [](Program& p) -> float& { return p.evaluation.MeasuredPb210Efficiency; },
    .configuredEfficiency = [](const AutomatConfig& c) { return c.Pb210Constants[0]; },
    .efficiencyColumn =
        EfficiencyColumn{kEfficiency, kEfficiencyPattern, EfficiencyRowMatch::WholeText},
    .refusal = EfficiencyRefusal{{u"Pozor, změřená hodnota účinnosti pro Pb210 = ",
                                  u"Kritická chyba", MsgIcon::Critical},
                                 false,
                                 u"##0.0000"},
    .notice =
        NoticeDescription{&AutomatConfig::EfficiencyNoticeMode, u"Změřená účinnost pro Pb210=",
                          u"Vámi zadaná účinnost Pb210=", u"Měření pokračuje."},
    .errors = ErrorVariant::BoxAndGoOn,
    .errorBoxText = u"Chyba při vyhodnocení výsledků",
    .hiding = GridHiding::Caller,
    .efficiencyOnlyFlag = true,
    .missingBackgroundStatus = kCzechMissingBackground,
    .rowsWithoutResultStatus = kCzechRowsWithoutResult,
    .hooks = &kHooks,
};

// Incomplete and Ended both give false; only a Complete outcome gives true.
bool Vyhodnoceni_7(DishGrid& grid, qint16 dr_vyh) {
    return Evaluate(kPb210Evaluation, grid, dr_vyh) == EvaluationOutcome::Complete;
}
