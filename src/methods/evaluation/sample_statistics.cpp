/*
 * Works out the activity statistics every evaluation shares and writes them into a dish row.
 * EvaluateSample runs four formulas in a fixed order, each as its own step of `steps`, so one
 * failing formula is flagged in the returned array while the others still run. NDA reads the NVA
 * just computed, and NMP reads A after any clamp, so that order must hold. WriteSampleResult turns
 * a result into cell texts. MeasuredBesideConfigured builds the text that
 * ConfirmMeasuredEfficiency shows.
 */
#include "methods/evaluation/sample_statistics.h"

#include "core/automat_config.h"
#include "core/dish_grid.h"
#include "core/helpers.h"
#include "core/numbers.h"
#include "core/program.h"
#include "methods/evaluation/evaluation_arithmetic.h"
#include "methods/evaluation/evaluation_steps.h"

#include <cmath>

namespace {

// How long ConfirmMeasuredEfficiency's notice stays up in mode 0.
constexpr float kNoticeSeconds = 5.0f;

}  // namespace

// For example, with QuantileAlpha 2 and QuantileBeta 3, family A gives threshold 2 and
// limitSquared 9, and family B gives 3 and 4.
Quantiles QuantilesOf(QuantileFamily family, const AutomatConfig& config) {
    const double alpha = config.QuantileAlpha;
    const double beta = config.QuantileBeta;
    return family == QuantileFamily::A ? Quantiles{alpha, beta * beta}
                                       : Quantiles{beta, alpha * alpha};
}

double NetRate(double counts, qint32 time, const Background& background) {
    return Divide(counts, time) - Divide(background.counts, background.time);
}

FailedFormulas EvaluateSample(EvaluationSteps& steps, const SampleInput& sample,
                              const Background& background, const Quantiles& quantiles,
                              bool clampActivity, SampleResult& result) {
    const double N = sample.counts;
    const double ts = sample.time;
    const double Nb = background.counts;
    const double tb = background.time;
    const SampleFactors& k = sample.factors;
    SampleResult& r = result;
    FailedFormulas failed{};
    // failed[i] is set when steps.step returns false. Each lambda writes straight into `result`,
    // so a formula that fails leaves behind whatever that field held before.
    failed[0] = !steps.step([&] {
        r.A = ToSingle(Divide(NetRate(N, sample.time, background), k.factor));
        // The clamp comes before the NMP step, so the uncertainty is worked out from the clamped
        // A.
        if (clampActivity && r.A < 0) {
            r.A = 0;
        }
    });
    failed[1] = !steps.step([&] {
        // For example, Nb = 100, tb = 1000 s and ts = 500 s give √(100 × 3) ≈ 17.3, which is then
        // scaled by the threshold quantile and divided by K_L × tb.
        r.NVA = ToSingle(Divide(quantiles.threshold * SquareRoot(Nb * (Divide(tb, ts) + 1.0)),
                                k.limitFactor * tb));
    });
    failed[2] = !steps.step([&] {
        // This reads r.NVA from the step above. If that step failed, the NVA held before goes into
        // NDA.
        r.NDA = ToSingle(Divide(quantiles.limitSquared, k.limitFactor * ts) + 2.0 * r.NVA);
    });
    failed[3] = !steps.step([&] {
        // The relative s times A gives an absolute term; its sign does not matter because it is
        // squared.
        const double sA = sample.relativeUncertainty * r.A;
        const double Ku = k.uncertaintyFactor;
        r.NMP = ToSingle(
            SquareRoot(sA * sA + Divide(Divide(N, ts * ts) + Divide(Nb, tb * tb), Ku * Ku)));
    });
    return failed;
}

void WriteSampleResult(DishGrid& grid, int row, const ResultFormat& format,
                       const SampleResult& result, bool showBelowLimit) {
    QString activity = FormatNumber(result.A, kResultPattern);
    switch (format.belowLimit) {
        case BelowLimitText::DetectionLimit:
            if (!showBelowLimit && result.A < result.NDA) {
                activity = QStringLiteral("< ") + FormatNumber(result.NDA, kBelowLimitPattern);
            }
            break;
        case BelowLimitText::FixedNva:
            if (!showBelowLimit && result.A < result.NVA) {
                activity = QStringLiteral("< NVA");
            }
            break;
        case BelowLimitText::FixedNda:
            if (result.A < result.NDA) {
                activity = QStringLiteral(" < NDA ");
            }
            break;
        case BelowLimitText::None:
            break;
    }
    const ResultColumns& columns = format.columns;
    const float uncertainty = format.absoluteUncertainty ? std::fabs(result.NMP) : result.NMP;
    grid.setCell(row, columns.activity, activity);
    grid.setCell(row, columns.threshold, FormatNumber(result.NVA, kResultPattern));
    grid.setCell(row, columns.limit, FormatNumber(result.NDA, kResultPattern));
    grid.setCell(row, columns.uncertainty, FormatNumber(uncertainty, format.uncertaintyPattern));
}

void WriteSampleResult(DishGrid& grid, int row, const ResultColumns& columns,
                       const SampleResult& result, BelowLimitText belowLimit, bool showBelowLimit) {
    // The ResultFormat built here takes its defaults: NMP in kResultPattern and keeps its sign.
    WriteSampleResult(grid, row, ResultFormat{columns, belowLimit}, result, showBelowLimit);
}

void ClearSampleResult(DishGrid& grid, int row, const ResultColumns& columns) {
    for (int col : {columns.activity, columns.threshold, columns.limit, columns.uncertainty}) {
        grid.setCell(row, col, QString());
    }
}

QString MeasuredBesideConfigured(QStringView measuredLine, float measured,
                                 QStringView configuredLine, float configured,
                                 QStringView lastLine) {
    // Nothing is put between a line's text and its number, so each line text must carry its own
    // trailing "= ".
    return QStringLiteral("Pozor\n") + measuredLine.toString() +
           FormatNumber(measured, kEfficiencyPattern) + u'\n' + configuredLine.toString() +
           FormatNumber(configured, kEfficiencyPattern) + u'\n' + lastLine.toString();
}

bool ConfirmMeasuredEfficiency(const QString& text, qint16 noticeMode) {
    if (noticeMode == 0) {
        ShowNoticeAndWait(text, kNoticeSeconds);
        return true;
    }
    // Any mode other than 0 and -1 accepts the measured efficiency without showing anything.
    if (noticeMode != -1) {
        return true;
    }
    const MsgAnswer answer = appDialogs().message(text, QStringLiteral("Pozor"),
                                                  MsgIcon::Exclamation, MsgButtons::YesNo);
    if (answer == MsgAnswer::Yes) {
        return true;
    }
    // Only the No answer comes here; the wait pointer is turned off before control goes back.
    appDesktop().setWaitPointer(false);
    // Evaluated in another window while a series is measured, the No must not end or unlock
    // that series: its run state and the menus are its own.
    if (!SeriesBeingMeasured()) {
        SetMenuState(1);
        program().run.RunState = 0;
    }
    return false;
}
