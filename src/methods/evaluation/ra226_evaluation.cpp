#include "methods/evaluation/ra226_evaluation.h"

#include "core/automat_config.h"
#include "core/config_file.h"
#include "core/dish_grid.h"
#include "core/numbers.h"
#include "core/program.h"
#include "methods/evaluation/evaluation_arithmetic.h"
#include "methods/evaluation/evaluation_readers.h"
#include "methods/evaluation/evaluation_skeleton.h"
#include "methods/evaluation/evaluation_texts.h"

#include <cmath>

namespace {

// trasa01's columns.
constexpr int kVolume = 6;         // [ml]
constexpr int kEfficiency = 7;     // U [1/(s.Bq)]
constexpr int kCounts = 8;         // N
constexpr int kPrecipitation = 9;  // "Čas srážení"
constexpr int kStart = 10;         // "Čas startu"
constexpr int kCalibration = 11;   // Aref [Bq] on URA rows, A on VZO rows
constexpr int kIngrowth = 20;      // Kt

constexpr double kMillilitresPerLitre = 1000;
constexpr QStringView kFourDecimals = u"0.0000";
// U and Kt follow from a row's counts and from the time its count started.
constexpr int kCountedCells[] = {kEfficiency, kIngrowth};

// Offers a measured value for AUTOMAT.CFG; true when the operator did not decline.
bool offerToStore(EvaluationContext& x, QStringView what, float measured, float configured) {
    x.beforeBox();
    const QString text =
        MeasuredBesideConfigured(what, measured, u"Vámi zadaná hodnota =", configured,
                                 u"Přejete si novou hodnotu zapsat do CFG ?");
    return appDialogs().message(text, QStringLiteral("Pozor"), MsgIcon::Exclamation,
                                MsgButtons::YesNo) != MsgAnswer::No;
}

// A row whose ingrowth cannot be known is not evaluated: with a date read from another row, or
// a start before the precipitation, Kt would inflate the activity up to 34-fold. A U or Kt it
// showed from an earlier evaluation would read as this one's, so they go too.
bool ingrowthKnown(EvaluationContext& x, int row, const RowValues& r) {
    if (r.ingrowthHours && *r.ingrowthHours >= 0) {
        return true;
    }
    x.grid.setCell(row, kEfficiency, QString());
    x.grid.setCell(row, kIngrowth, QString());
    const QString dish = x.grid.cell(row, DishColumn::Position).trimmed();
    const QString why = r.ingrowthHours
                            ? QStringLiteral(": čas startu je dřívější než čas srážení.")
                            : QStringLiteral(": čas srážení nebo čas startu nelze přečíst.");
    ShowBox(x, {u"", u"Pozor", MsgIcon::Exclamation},
            QStringLiteral("Misku ") + (dish.isEmpty() ? QString::number(row) : dish) +
                QStringLiteral(" nelze vyhodnotit") + why);
    x.report.rowsWithoutResult.insert(row);
    return false;
}

double ingrowthOf(EvaluationContext& x, int row, const RowValues& r) {
    const double kt = IngrowthFactor(static_cast<double>(*r.ingrowthHours));
    x.grid.setCell(row, kIngrowth, FormatNumber(kt, kFourDecimals));
    return kt;
}

// E2: the volume in litres, the calibration activity and the two dates.
Verdict readInputs(EvaluationContext& x, int row, RowValues& r) {
    DishGrid& grid = x.grid;
    r.V = ToSingle(ReadVolume(grid, row, kVolume) / kMillilitresPerLitre);
    r.standardActivity = ReadDecimalCommaNumber(grid, row, kCalibration);
    if (!(r.standardActivity > 0)) {
        r.standardActivity = 1;
    }
    const std::optional<QDateTime> precipitation = ReadDateTime(grid.cell(row, kPrecipitation));
    const std::optional<QDateTime> start = ReadDateTime(grid.cell(row, kStart));
    r.ingrowthHours.reset();
    if (precipitation && start) {
        r.ingrowthHours = WholeHours(*precipitation, *start);
    }
    return Verdict::GoOn;
}

// E3: the POZ rows' background is offered for the configuration; without POZ rows the
// configured rate over the configured time serves.
Verdict settleBackground(EvaluationContext& x, int backgroundRows) {
    AutomatConfig& c = x.c;
    Background& b = x.background;
    if (backgroundRows == 0) {
        b.time = WholeNumber32(c.Ra226BackgroundTime);
        b.counts = b.time > 0 ? ToSingle(double{c.Ra226BackgroundRate} * b.time) : 0.0f;
        return Verdict::GoOn;
    }
    if (b.time < 1) {
        return Verdict::GoOn;
    }
    const float rate = ToSingle(double{b.counts} / b.time);
    if (offerToStore(x, u"Změřená hodnota pozadí pro metodu QRV3-Ra226 Np = ", rate,
                     c.Ra226BackgroundRate)) {
        c.Ra226BackgroundRate = rate;
        c.Ra226BackgroundTime = static_cast<float>(b.time);
        ConfigFileIO(kConfigWrite);
    }
    return Verdict::GoOn;
}

// E4: U = (N/ts − Np/tp) / (Aref Kt), offered for the configuration.
Verdict measureStandard(EvaluationContext& x, int row, const RowValues& r) {
    if (!ingrowthKnown(x, row, r)) {
        return Verdict::PassOver;
    }
    const double kt = ingrowthOf(x, row, r);
    const double net = NetRate(r.N, Multiply32(r.n, r.t), x.background);
    x.efficiency = ToSingle(Divide(net, double{r.standardActivity} * kt));
    if (!(x.efficiency > 0)) {
        return Verdict::GoOn;  // the refusal's box
    }
    AutomatConfig& c = x.c;
    if (offerToStore(x, u"Změřená hodnota účinnosti pro metodu QRV3-Ra226 U = ", x.efficiency,
                     c.Ra226Efficiency)) {
        c.Ra226Efficiency = x.efficiency;
        ConfigFileIO(kConfigWrite);
    }
    x.grid.setCell(row, kEfficiency, FormatNumber(x.efficiency, kFourDecimals));
    return Verdict::GoOn;
}

// E5: K = U Kt V, in the counting uncertainty too, but K_L = U V: the decision threshold and
// the detection limit are worked out without the ingrowth.
std::optional<SampleFactors> sampleFactors(EvaluationContext& x, int row, const RowValues& r) {
    if (!ingrowthKnown(x, row, r)) {
        return std::nullopt;
    }
    const double kt = ingrowthOf(x, row, r);
    const double U = x.efficiency;
    x.grid.setCell(row, kEfficiency, FormatNumber(U, kFourDecimals));
    if (!(U > 0)) {
        return std::nullopt;
    }
    const double UV = U * r.V;
    return SampleFactors{UV * kt, UV, UV * kt};
}

constexpr EvaluationHooks kHooks{
    .readInputs = readInputs,
    .settleBackground = settleBackground,
    .measureStandard = measureStandard,
    .sampleFactors = sampleFactors,
};

}  // namespace

qint64 WholeHours(const QDateTime& from, const QDateTime& to) {
    // Julian days are positive for every date in use, so the division cuts down.
    const auto hourOf = [](const QDateTime& t) {
        return t.date().toJulianDay() * 24 + t.time().hour();
    };
    return hourOf(to) - hourOf(from);
}

double IngrowthFactor(double hours) {
    const double kt = 2.7509922 * (1.3635031 - std::exp(-0.0075526747 * hours));
    return kt > 0 ? kt : 1.0;
}

constinit const EvaluationDescription kRa226Evaluation{
    .window = u"trasa01",
    .passes = PassLayout::StandardsFirst,
    .codes = {.standard = u"URA"},
    .columns = {.counts = kCounts},
    .repetitions = RepetitionRule::BelowOneIsOne,
    .quantiles = QuantileFamily::B,
    .uncertaintyIndex = 1,  // slot 2, STN 75 7611 paragraph 5: the method has none of its own
    .results = {.columns = {11, 12, 13, 14},
                .belowLimit = BelowLimitText::FixedNda,
                .absoluteUncertainty = true},
    .countedCells = kCountedCells,
    .efficiencyCarrier = [](Program& p) -> float& { return p.evaluation.MeasuredRa226Efficiency; },
    .configuredEfficiency = [](const AutomatConfig& c) { return c.Ra226Efficiency; },
    .refusal = EfficiencyRefusal{{u"Pozor, změřená hodnota účinnosti pro Ra226 = ",
                                  u"Kritická chyba", MsgIcon::Critical},
                                 false,
                                 kEfficiencyPattern},
    .errors = ErrorVariant::Silent,
    .hiding = GridHiding::Itself,
    .showsGridForBoxes = true,
    .missingBackgroundStatus = kCzechMissingBackground,
    .rowsWithoutResultStatus = kCzechRowsWithoutResult,
    .hooks = &kHooks,
};

bool Vyhodnoceni_3R(DishGrid& grid, qint16) {
    return Evaluate(kRa226Evaluation, grid, 0) == EvaluationOutcome::Complete;
}
