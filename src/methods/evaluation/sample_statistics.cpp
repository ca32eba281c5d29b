#include "methods/evaluation/sample_statistics.h"

#include "core/automat_config.h"
#include "core/helpers.h"
#include "core/numbers.h"
#include "core/program.h"
#include "methods/evaluation/evaluation_arithmetic.h"
#include "core/dish_grid.h"

namespace {

constexpr float kNoticeSeconds = 5.0f;

}  // namespace

Quantiles QuantilesOf(QuantileFamily family, const AutomatConfig& config) {
    const double alpha = config.QuantileAlpha;
    const double beta = config.QuantileBeta;
    return family == QuantileFamily::A ? Quantiles{alpha, beta * beta}
                                       : Quantiles{beta, alpha * alpha};
}

double NetRate(double counts, qint32 time, const Background& background) {
    return Divide(counts, time) - Divide(background.counts, background.time);
}

SampleResult EvaluateSample(const SampleInput& sample, const Background& background,
                            const Quantiles& quantiles) {
    const double N = sample.counts;
    const double ts = sample.time;
    const double Nb = background.counts;
    const double tb = background.time;
    const double K = sample.factor;
    SampleResult r;
    r.A = ToSingle(Divide(NetRate(N, sample.time, background), K));
    r.NVA = ToSingle(Divide(quantiles.threshold * SquareRoot(Nb * (Divide(tb, ts) + 1.0)), K * tb));
    r.NDA = ToSingle(Divide(quantiles.limitSquared, K * ts) + 2.0 * r.NVA);
    const double sA = sample.relativeUncertainty * r.A;
    const double Ku = sample.uncertaintyFactor;
    r.NMP =
        ToSingle(SquareRoot(sA * sA + Divide(Divide(N, ts * ts) + Divide(Nb, tb * tb), Ku * Ku)));
    return r;
}

void WriteSampleResult(DishGrid& grid, int row, const ResultColumns& columns,
                       const SampleResult& result, BelowLimitText belowLimit, bool showBelowLimit) {
    QString activity = FormatNumber(result.A, kResultPattern);
    if (!showBelowLimit) {
        if (belowLimit == BelowLimitText::DetectionLimit && result.A < result.NDA) {
            activity = QStringLiteral("< ") + FormatNumber(result.NDA, kBelowLimitPattern);
        } else if (belowLimit == BelowLimitText::FixedNva && result.A < result.NVA) {
            activity = QStringLiteral("< NVA");
        }
    }
    grid.setCell(row, columns.activity, activity);
    grid.setCell(row, columns.threshold, FormatNumber(result.NVA, kResultPattern));
    grid.setCell(row, columns.limit, FormatNumber(result.NDA, kResultPattern));
    grid.setCell(row, columns.uncertainty, FormatNumber(result.NMP, kResultPattern));
}

void ClearSampleResult(DishGrid& grid, int row, const ResultColumns& columns) {
    for (int col : {columns.activity, columns.threshold, columns.limit, columns.uncertainty}) {
        grid.setCell(row, col, QString());
    }
}

bool ConfirmMeasuredEfficiency(const QString& text, qint16 noticeMode) {
    if (noticeMode == 0) {
        ShowNoticeAndWait(text, kNoticeSeconds);
        return true;
    }
    if (noticeMode != -1) {
        return true;
    }
    const MsgAnswer answer = appDialogs().message(text, QStringLiteral("Pozor"),
                                                  MsgIcon::Exclamation, MsgButtons::YesNo);
    if (answer == MsgAnswer::Yes) {
        return true;
    }
    Program& p = program();
    SetMenuState(1);
    appDesktop().setWaitPointer(false);
    p.run.RunState = 0;
    return false;
}
