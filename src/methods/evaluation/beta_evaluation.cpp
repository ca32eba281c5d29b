#include "methods/evaluation/beta_evaluation.h"

#include "core/dish_grid.h"
#include "core/numbers.h"
#include "core/program.h"
#include "methods/evaluation/evaluation_arithmetic.h"
#include "methods/evaluation/evaluation_readers.h"
#include "methods/evaluation/evaluation_steps.h"
#include "methods/evaluation/sample_statistics.h"

namespace {

// Mereni4's columns.
constexpr int kCode = 1;
constexpr int kTime = 4;         // t [s]
constexpr int kRepetitions = 5;  // n
constexpr int kMass2 = 6;        // m2 [g]
constexpr int kMass1 = 7;        // m1 [g]
constexpr int kVolume = 8;       // V [l]
constexpr int kEfficiency = 9;   // [1/(s.Bq)]
constexpr int kCounts = 10;      // N
constexpr int kRatio = 20;       // R = m2 / m1
constexpr ResultColumns kResults{11, 12, 13, 14};
constexpr std::size_t kUncertaintySlot = 2;  // STN 75 7612

const QString kBackground = QStringLiteral("POZ");
const QString kStandard = QStringLiteral("KCL");
const QString kSample = QStringLiteral("VZO");

struct BetaRow {
    QString code;
    qint32 t = 0;  // [s]
    qint16 n = 0;
    float R = 1;
    float V = 1;  // [l]
    float N = 0;
    // A dish with no repetitions or without a counting time (empty, 0 or negative, which the run
    // refuses to count) is one the operator left out; one without counts was not reached by the
    // run. None has anything to contribute.
    bool measured = false;
};

// E2: the row's cells, typed commas turned into points on the way.
BetaRow readRow(DishGrid& grid, int row) {
    MakeCurrentRow(grid, row);
    BetaRow r;
    r.code = ReadSampleCode(grid, row, kCode);
    r.t = ReadCountingTime(grid, row, kTime);
    r.n = ReadRepetitions(grid, row, kRepetitions);
    float m2 = ReadNormalisedNumber(grid, row, kMass2);
    if (!(m2 > 0)) {
        m2 = 1;
    }
    float m1 = ReadNormalisedNumber(grid, row, kMass1);
    if (m1 == 0) {
        m1 = 1;
    }
    r.R = ToSingle(Divide(m2, m1));
    if (!(r.R > 0)) {
        r.R = 1;
    }
    const bool showsRatio = r.code == kSample || r.code == kStandard;
    grid.setCell(row, kRatio, showsRatio ? FormatNumber(r.R, kRatioPattern) : QString());
    r.V = ReadNormalisedNumber(grid, row, kVolume);
    if (r.V == 0) {
        r.V = 1;
    }
    NormaliseCell(grid, row, kEfficiency);
    r.N = ToSingle(ReadLeadingNumber(grid, row, kCounts));
    r.measured = r.n >= 1 && r.t >= 1 && HasCounts(grid, row, kCounts);
    return r;
}

QString efficiencyNotice(float measured, float configured) {
    return QStringLiteral("Pozor\nZmeraná účinnosť pro BETA=") +
           FormatNumber(measured, kEfficiencyPattern) +
           QStringLiteral("\nVami zadaná účinnosť BETA=") +
           FormatNumber(configured, kEfficiencyPattern) + QStringLiteral("\nMeranie pokračuje.");
}

void writeEfficiencyColumn(DishGrid& grid, int dishes, float efficiency) {
    const QString text = FormatNumber(efficiency, kEfficiencyPattern);
    for (int row = 1; row <= dishes; ++row) {
        const QString code = grid.cell(row, kCode);
        grid.setCell(row, kEfficiency, code == kSample || code == kStandard ? text : QString());
    }
}

}  // namespace

bool EvaluateBetaSeries(DishGrid& grid, qint16 flag) {
    Program& p = program();
    AutomatConfig& c = p.config;
    bool lacksBackground = false;
    bool completed = false;
    EvaluationSteps steps(ErrorVariant::BoxAndEnd,
                          QStringLiteral("Chyba pri vyhodnocovaní výsledkov."));
    steps.run([&] {
        p.evaluation.BackgroundCounts = 0;
        c.MeasuredEfficiency = 0;
        const int dishes = c.DishCount;

        // E3: the background of the POZ rows.
        Background background;
        for (int row = 1; row <= dishes; ++row) {
            const BetaRow r = readRow(grid, row);
            if (r.code == kBackground && r.measured) {
                background.counts = ToSingle(double{background.counts} + r.N);
                background.time = Add32(background.time, Multiply32(r.n, r.t));
            }
        }
        p.evaluation.BackgroundCounts = background.counts;
        const bool hasBackground = background.time >= 1;
        const Quantiles quantiles = QuantilesOf(QuantileFamily::A, c);
        const double s = c.MethodUncertainty[kUncertaintySlot];

        // E4 and E5: the standards and the samples, in row order.
        for (int row = 1; row <= dishes; ++row) {
            const BetaRow r = readRow(grid, row);
            if (r.code == kStandard && r.measured) {
                if (!hasBackground) {
                    lacksBackground = true;
                } else {
                    const qint32 ts = Multiply32(r.n, r.t);
                    c.MeasuredEfficiency =
                        c.KclMass > 0 ? ToSingle(Divide(NetRate(r.N, ts, background),
                                                        double{c.KclMass} * c.KclSpecificActivity))
                                      : 1.0f;
                    // A standard counting less than the background would give negative activities.
                    if (!(c.ConfiguredBetaEfficiency > 0) || !(c.MeasuredEfficiency > 0)) {
                        appDialogs().message(
                            QStringLiteral("Pozor, hodnota účinnosti pre BETA = 0 !"),
                            QStringLiteral("Kritická chyba"), MsgIcon::Critical);
                        return;
                    }
                    if (!ConfirmMeasuredEfficiency(
                            efficiencyNotice(c.MeasuredEfficiency, c.ConfiguredBetaEfficiency),
                            c.EfficiencyNoticeMode)) {
                        return;
                    }
                    writeEfficiencyColumn(grid, dishes, c.MeasuredEfficiency);
                }
                if (flag > 0) {
                    return;
                }
            } else if (r.code == kSample) {
                if (!r.measured || !hasBackground) {
                    lacksBackground = lacksBackground || (r.measured && !hasBackground);
                    ClearSampleResult(grid, row, kResults);
                    continue;
                }
                p.evaluation.SampleCounts = r.N;
                const qint32 ts = Multiply32(r.n, r.t);
                if (c.MeasuredEfficiency == 0) {
                    c.MeasuredEfficiency = c.ConfiguredBetaEfficiency;
                }
                grid.setCell(row, kEfficiency,
                             FormatNumber(c.MeasuredEfficiency, kEfficiencyPattern));
                const double e = c.MeasuredEfficiency;
                const SampleInput sample{r.N, ts, e * r.V * c.ChemicalYield * r.R, e * r.V * r.R,
                                         s};
                WriteSampleResult(grid, row, kResults,
                                  EvaluateSample(sample, background, quantiles),
                                  BelowLimitText::DetectionLimit, c.ShowBelowLimit != 0);
            }
        }
        completed = true;
    });
    if (lacksBackground) {
        p.statusBar.setText(1, QStringLiteral("Chýba meranie pozadia (POZ): účinnosť a aktivity "
                                              "vzoriek nie je možné vypočítať."));
    }
    return completed && !lacksBackground;
}

bool EvaluateBetaSeries(qint16 flag) {
    return EvaluateBetaSeries(program().methodWindows.get(QStringLiteral("Mereni4")).grid(), flag);
}
