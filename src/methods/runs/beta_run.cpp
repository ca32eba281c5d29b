/*
 * Binds the BETA STN 75 7612 window to the shared series run: MeasureBetaSeries only hands the
 * window and the constant kBetaRun variant to MeasureSeries, which reads every difference from
 * that variant.
 */
#include "methods/runs/beta_run.h"

#include "methods/runs/run_texts.h"
#include "methods/runs/series_run.h"

// STB is the plateau code, and KCL is both counted and the one efficiency code, with Slovak texts
// and the Slovak standard and HV set-up.
constinit const RunVariant kBetaRun{
    .methodId = 5,
    .standardPhaseId = 15,
    .reentryLine = u"Opakovanie inic ",
    .codeReading = CodeReading::WholeCell,
    .counted = {u"POZ", u"VZO", u"KCL"},
    .efficiencyCodes = {u"KCL"},
    .plateauCode = u"STB",
    .standard = &kSlovakStandard,
    .setUp = {.unless = u"STB"},
    .hvSetUp = &kSlovakHvSetUp,
    .afterResumeSetUp = kSlovakHvStatus,
    .afterDishOneSetUp = kSlovakHvStatus,
    .texts = &kSlovakRunTexts,
};

bool MeasureBetaSeries(MethodWindow& window) {
    return MeasureSeries(window, kBetaRun);
}
