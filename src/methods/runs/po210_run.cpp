/*
 * Describes the Po-210 run as data for MeasureSeries, which Mereni_9 calls with the window: its
 * set-up, standard and texts are the Czech ones with a few fields changed. Codes are read by their
 * first three characters, so "vzp1" counts as VZP.
 */
#include "methods/runs/po210_run.h"

#include "methods/runs/run_texts.h"
#include "methods/runs/series_run.h"

namespace {

// With no first line the question has no CR; a plateau file writes Po210SpikeActivity into column
// 9 of each VZO row before the question is asked.
constexpr HvSetUpVariant kPo210HvSetUp = [] {
    HvSetUpVariant v = kCzechHvSetUp;
    v.line1 = {};
    v.filter = u"Plato (*.plp)|*.plp|Všechny soubory (*.*)|*.*";
    v.mainOnYes = v.mainOnFile = HvCommand::ByDetectorType;
    v.fileWrites = {
        .vzo = {.column = 9, .value = &AutomatConfig::Po210SpikeActivity},
        .beforeQuestion = true,
    };
    return v;
}();

constexpr HvStatus kProposedHvSettling = [] {
    HvStatus s = kCzechProposedHvStatus;
    s.eventsFirst = true;
    s.wait = SettleWait::HvSettleSeconds;
    return s;
}();

// No secondary chart is drawn, a working point at HvStart counts as none, the settling window is
// skipped, and afterStatus waits HvSettleSeconds.
constexpr WorkingPointStandardVariant kPo210Standard = [] {
    WorkingPointStandardVariant v = kCzechStandard;
    v.caption = u"Nastavení pracovního bodu detektoru";
    v.secondaryChart = {};
    v.plateauSuffix = u".plp";
    v.windowNormalAtStart = true;
    v.firstEvaluation = 1;
    v.rejectsHvStart = true;
    v.mainCommand = HvCommand::Scintillation;
    v.efficiencyColumn = 20;
    v.settleAfter = false;
    v.afterStatus = {
        .prefix = u"VN na hlavním detektoru U=",
        .shown = ShownHv::MainHv,
        .pattern = u"###0.0",
        .suffix = u" [V] se ustaluje ,čekejte prosím ",
        .eventsFirst = true,
        .wait = SettleWait::HvSettleSeconds,
    };
    return v;
}();

// With endText empty, panel 1 ends blank unless a link failure cause or the evaluated text fills
// it.
constexpr RunTexts kPo210Texts = [] {
    RunTexts t = kCzechRunTexts;
    t.endText = {};
    return t;
}();

}  // namespace

constinit const RunVariant kPo210Run{
    .methodId = 9,
    .standardPhaseId = 19,
    .codeReading = CodeReading::FirstThree,
    .counted = {u"POZ", u"VZO", u"VZP"},
    .plateauCode = u"STA",
    .standard = &kPo210Standard,
    .setUp = {.unless = u"STA"},
    .hvSetUp = &kPo210HvSetUp,
    .afterResumeSetUp = kCzechProposedHvStatus,
    .afterDishOneSetUp = kProposedHvSettling,
    .clearsStatusAtEnd = true,
    .minimisesPlateauWindowAtEnd = true,
    .evaluatesStoppedSeries = true,
    .texts = &kPo210Texts,
};

bool Mereni_9(MethodWindow& window) {
    return MeasureSeries(window, kPo210Run);
}
