/*
 * Binds the ALFA DIAMO GEAM window to the shared series run through kGeamRun. Its HV set-up,
 * working-point standard and texts are the Czech ones with fields replaced by compile-time
 * lambdas. MeasureGeamSeries hands the window and that variant to MeasureSeries.
 */
#include "methods/runs/geam_run.h"

#include "methods/runs/run_texts.h"
#include "methods/runs/series_run.h"

namespace {

// The main HV always goes out with the scintillation command. On Yes there is no secondary HV and
// no settling, and there are no file writes after a plateau file.
constexpr HvSetUpVariant kGeamHvSetUp = [] {
    HvSetUpVariant v = kCzechHvSetUp;
    v.filter = u"Plato (*.pla)|*.pla|Všechny soubory (*.*)|*.*";
    v.mainOnYes = v.mainOnFile = HvCommand::Scintillation;
    v.secondaryOnYes = false;
    v.settleOnYes = v.settleOnFile = false;
    v.fileWrites = {};
    return v;
}();

// The empty secondaryChart skips the secondary channel's working-point search. The plateau is
// saved beside the result file with the .pla suffix, and the first evaluation is passed 1.
constexpr WorkingPointStandardVariant kGeamStandard = [] {
    WorkingPointStandardVariant v = kCzechStandard;
    v.secondaryChart = {};
    v.plateauSuffix = u".pla";
    v.windowNormalAtStart = true;
    v.firstEvaluation = 1;
    v.mainCommand = HvCommand::Scintillation;
    // The standard row's counts go into column 8, which is also the run's sum column, and its
    // efficiency goes into column 7.
    v.countsColumn = 8;
    v.efficiencyColumn = 7;
    // Only after a working point is found, the configured GeamEfficiency is written into column 7
    // of each VZO row, formatted with #0.00.
    v.vzoOnSuccess = {.column = 7, .value = &AutomatConfig::GeamEfficiency, .pattern = u"#0.00"};
    return v;
}();

// The end text is emptied, leaving the rest of the Czech texts as they are.
constexpr RunTexts kGeamTexts = [] {
    RunTexts t = kCzechRunTexts;
    t.endText = {};
    return t;
}();

}  // namespace

// STA rows measure the working point and so skip the plain HV set-up. SER rows bring the
// service-measurement status and notice.
constinit const RunVariant kGeamRun{
    .methodId = 6,
    .standardPhaseId = 16,
    .codeReading = CodeReading::FirstThree,
    .counted = {u"POZ", u"VZO"},
    .serviceDish = {.code = u"SER",
                    .status = u"Servisní měření misky č.:",
                    .notice = u"Funkce 'Servisní měření' neni aktivována",
                    .noticeTitle = u"Oznámení"},
    .plateauCode = u"STA",
    .standard = &kGeamStandard,
    .setUp = {.unless = u"STA"},
    .hvSetUp = &kGeamHvSetUp,
    .afterResumeSetUp = kCzechHvStatus,
    .afterDishOneSetUp = kCzechHvStatus,
    .columns = {.sum = 8, .firstRepetition = 13},
    .stopKeyPerDish = true,
    .clearsStatusAtEnd = true,
    .texts = &kGeamTexts,
};

bool MeasureGeamSeries(MethodWindow& window) {
    return MeasureSeries(window, kGeamRun);
}
