/*
 * Describes the Pb-210 run as data in kPb210Run; Mereni_7 hands it with the window to
 * MeasureSeries and returns whether that wrote the result file.
 */
#include "methods/runs/pb210_run.h"

#include "methods/runs/run_texts.h"
#include "methods/runs/series_run.h"

namespace {

// The Czech working-point standard, changed only so the child windows are not tiled when it
// starts.
constexpr WorkingPointStandardVariant kPb210Standard = [] {
    WorkingPointStandardVariant v = kCzechStandard;
    v.arrangeAtStart = false;
    return v;
}();

}  // namespace

constinit const RunVariant kPb210Run{
    .methodId = 7,
    .standardPhaseId = 17,
    .reentryLine = u"Opakovani inic ",
    .codeReading = CodeReading::WholeCell,
    .counted = {u"POZ", u"VZO", u"PBB"},
    .efficiencyCodes = {u"PBB"},
    .plateauCode = u"STB",
    .standard = &kPb210Standard,
    .setUp = {.unless = u"STB"},
    .hvSetUp = &kCzechHvSetUp,
    .afterResumeSetUp = kCzechHvStatus,
    .afterDishOneSetUp = kCzechHvStatus,
    .texts = &kCzechRunTexts,
};

bool Mereni_7(MethodWindow& window) {
    return MeasureSeries(window, kPb210Run);
}
