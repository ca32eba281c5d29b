#pragma once

#include "methods/runs/run_variant.h"
#include "methods/runs/series_run.h"

class MethodWindow;

// Mereni_8: the run of the BETA-ALFA window (Mereni8). The grid holds the series twice: the
// alpha half in rows 1 to N, a separator row N + 1, the beta half in rows N + 2 to 2N + 1, each
// row naming its dish in column 0. The run takes them as two passes over the same dishes, the
// alpha pass with the voltages of standard slot 1, the beta pass with those of slot 3, sent at
// the first row of each pass after one confirming question. POZ, VZO, KCL and URA are counted;
// KCL's efficiency is evaluated at once by the beta half's evaluation, URA's by the alpha
// half's. Spectra end ".SPA" in the alpha pass and ".SPB" in the beta pass, numbered by row. No
// detector is refused, no working point is measured, no magazine question is asked. Slovak
// texts.
//
// Both passes are counted over the method's one channel window, as the configuration has it:
// the beta standard (KCL) is counted in the same window as the beta samples, so the efficiency
// it gives fits them.
bool Mereni_8(MethodWindow& window);

extern const RunVariant kBetaAlphaRun;

class BetaAlphaRun : public SeriesRun {
public:
    explicit BetaAlphaRun(MethodWindow& window);

protected:
    // The voltages of both passes shown for confirmation; No ends the run before any dish.
    bool beforeLoop() override;
    // The pass of the row, its column-0 mark, the slot's voltages; sent at each pass's first row.
    void beginRow(int row) override;
    void handleRow(int row, const QString& code) override;
    QString spectrumSuffix() const override;
    // The window's record file.
    bool save() override;
    int nextRow(int row) const override;  // over the separator row
    int lastRow() const override;         // 2N + 1
    // Evaluated once the run got past the alpha half, also when the beta pass was stopped: the
    // alpha half is complete then, and the beta half's evaluation passes unmeasured rows over.
    bool seriesComplete(bool stoppedRun) const override;
    // Flag 1: the half of the standard just counted; flag 0: the method's evaluation (beta, then
    // alpha).
    bool evaluate(qint16 flag) override;

private:
    bool betaPass_ = false;
};
