/*
 * Binds the BETA ČSN 75 7613 window to the shared series run through kCsn7613Run. Its HV set-up
 * and texts are the Czech ones with a few fields replaced at compile time. Mereni_11 only hands
 * the window and that variant to MeasureSeries.
 */
#include "methods/runs/csn7613_run.h"

#include "methods/runs/run_texts.h"
#include "methods/runs/series_run.h"

namespace {

// The question names both the main and the secondary HV, and the main HV goes out with the command
// matching the installed detector type, both on Yes and after a plateau file.
constexpr HvSetUpVariant kCsn7613HvSetUp = [] {
    HvSetUpVariant v = kCzechHvSetUp;
    v.before = u"Chcete nastavit Hlavní U = ";
    v.between = u" a Vedlejší U = ";
    v.mainOnYes = v.mainOnFile = HvCommand::ByDetectorType;
    return v;
}();

// The Czech texts with only the resume question replaced.
constexpr RunTexts kCsn7613Texts = [] {
    RunTexts t = kCzechRunTexts;
    t.resumeLabel =
        u"Pokud stlačíte Ok, bude zahájeno měření od uvedené misky, Zavřít znamená start od "
        u"první misky";
    return t;
}();

}  // namespace

// No standard and no efficiency or plateau code, so only POZ and VZO rows are counted.
constinit const RunVariant kCsn7613Run{
    .methodId = 12,
    .standardPhaseId = 0,
    .reentryLine = u"Opakovani inic ",
    .codeReading = CodeReading::FirstThree,
    .counted = {u"POZ", u"VZO"},
    .setUp = {.unless = u"STB"},
    .hvSetUp = &kCsn7613HvSetUp,
    .afterResumeSetUp = kCzechHvStatus,
    .afterDishOneSetUp = kCzechHvStatus,
    .evaluatesStoppedSeries = true,
    .texts = &kCsn7613Texts,
};

bool Mereni_11(MethodWindow& window) {
    return MeasureSeries(window, kCsn7613Run);
}
