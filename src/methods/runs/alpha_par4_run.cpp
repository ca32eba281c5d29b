/*
 * Defines the tables that drive the par. 4 alpha series run: an HV set-up, a settling status, a
 * working-point standard and the texts. Each is copied at compile time from the shared Slovak
 * defaults, with only a few fields changed. kAlphaPar4Run gathers them with the counted codes and
 * the grid columns, and MeasureAlphaPar4Series runs it through MeasureSeries.
 */
#include "methods/runs/alpha_par4_run.h"

#include "methods/runs/run_texts.h"
#include "methods/runs/series_run.h"

namespace {

constexpr HvSetUpVariant kPar4HvSetUp = [] {
    HvSetUpVariant v = kSlovakHvSetUp;
    v.line1 = u"Na miske č.1 nie je štandard pre stanovennie VN,";
    v.after = u" ? - stlačte 'ÁNO', alebo stanoviť VN ze súbora ? - stlačte 'NIE' ";
    v.filter = u"Plato (*.plp)|*.plp|Všetky súbory (*.*)|*.*";
    v.noWorkingPoint = u"Pracovný bod nebol určený, meranie končí...";
    v.askLoaded = u"Chcete nastaviť VN na detektor VN=";
    v.cancelled = u"Hodnota VN nebola určená, meranie bude ukončené";
    // Both the Yes answer and a stored plateau file set the main HV according to the detector
    // type.
    v.mainOnYes = v.mainOnFile = HvCommand::ByDetectorType;
    // On the file path, the row efficiency is taken from AutomatConfig::RowEfficiency and written
    // before the HV question is asked.
    v.fileWrites = {.efficiency = &AutomatConfig::RowEfficiency, .beforeQuestion = true};
    return v;
}();

// One status serves three places: after a resumed set-up, after dish 1's set-up, and as the
// standard's afterStatus.
constexpr HvStatus kSettling{
    .prefix = u"VN na hlavnom detektore U=",
    .pattern = u"###0.0",
    .suffix = u" [V] sa ustaluje, čakejte prosím",
    .eventsFirst = true,
    .wait = SettleWait::HvSettleSeconds,
};

constexpr WorkingPointStandardVariant kPar4Standard = [] {
    WorkingPointStandardVariant v = kSlovakStandard;
    v.caption = u"Nastavenie pracovných bodov detektorov";
    v.noWorkingPoint = u"Pracovný bod nebol určený, meranie končí.";
    v.secondaryChart = {};
    v.plateauSuffix = u".plp";
    v.windowNormalAtStart = true;
    v.arrangeAtStart = false;
    v.firstEvaluation = 1;
    v.rejectsHvStart = true;
    v.mainCommand = HvCommand::ByDetectorType;
    v.countsColumn = 11;
    v.efficiencyColumn = 21;
    // The standard's own settling step is off, and its settling wait comes from afterStatus
    // instead.
    v.settleAfter = false;
    v.afterStatus = kSettling;
    return v;
}();

// Changes only the resume label and the second series line, and empties the end text; every other
// Slovak text carries over.
constexpr RunTexts kPar4Texts = [] {
    RunTexts t = kSlovakRunTexts;
    t.resumeLabel =
        u"Ak stlačíte Ok, bude naštartované meranie od uvedenej misky, Zrušit znamená štart od "
        u"prvej misky";
    t.seriesLine2 = u"zadajte ďalšiu sériu a stlačte 'Ano'";
    t.endText = {};
    return t;
}();

}  // namespace

// afterResumeSetUp gives a resumed series the same settling wait as dish 1, and the grid reads the
// sum from column 11 and the first repetition from column 16.
constinit const RunVariant kAlphaPar4Run{
    .methodId = 1,
    .standardPhaseId = 11,
    .reentryLine = u"Opakovanie inic ",
    .codeReading = CodeReading::FirstThree,
    .counted = {u"POZ", u"VZO", u"VZP"},
    .serviceDish = {.code = u"SER", .status = u"Servisné meranie misky č.:"},
    .plateauCode = u"STA",
    .standard = &kPar4Standard,
    .setUp = {.unless = u"STA"},
    .hvSetUp = &kPar4HvSetUp,
    .afterResumeSetUp = kSettling,
    .afterDishOneSetUp = kSettling,
    .columns = {.sum = 11, .firstRepetition = 16},
    .resumesAtEveryRow = true,
    .minimisesPlateauWindowAtEnd = true,
    .texts = &kPar4Texts,
};

bool MeasureAlphaPar4Series(MethodWindow& window) {
    return MeasureSeries(window, kAlphaPar4Run);
}
