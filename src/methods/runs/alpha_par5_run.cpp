/*
 * Defines the tables for the par. 5 alpha series run: an HV set-up, a working-point standard and
 * the texts. Each is copied at compile time from the shared Slovak defaults with a few fields
 * changed. kAlphaPar5Run adds the counted codes, URA as an efficiency code and the service dish,
 * and MeasureAlphaPar5Series runs it through MeasureSeries.
 */
#include "methods/runs/alpha_par5_run.h"

#include "methods/runs/run_texts.h"
#include "methods/runs/series_run.h"

namespace {

constexpr HvSetUpVariant kPar5HvSetUp = [] {
    HvSetUpVariant v = kSlovakHvSetUp;
    v.after = u" ? - stlačte 'ÁNO', alebo stanoviť VN zo súbora ? - stlačte 'NIE' ";
    v.filter = u"Plato (*.pla)|*.pla|Všekny súbory (*.*)|*.*";
    v.noFileLine2 = u"želáte si opakovať tento krok ?";
    v.declinedLine1 = u"Pozor, nebylo nastavené VN na detektoroch.";
    v.noWorkingPoint = u"Pracovný bod nebol určený, meranie končí...";
    v.askLoaded = u"Chcete nastaviť VN na detektor VN=";
    v.cancelled = u"Hodnota VN nebola stanovená, meranie bude ukončené";
    // Yes and a stored plateau file both set the main HV by detector type.
    v.mainOnYes = v.mainOnFile = HvCommand::ByDetectorType;
    // Besides the row efficiency, a plateau file writes ConfiguredAlphaPar5Efficiency into column
    // 9 of the VZO rows. Both writes happen before the HV question.
    v.fileWrites = {
        .efficiency = &AutomatConfig::RowEfficiency,
        .vzo = {.column = 9, .value = &AutomatConfig::ConfiguredAlphaPar5Efficiency},
        .beforeQuestion = true,
    };
    return v;
}();

constexpr WorkingPointStandardVariant kPar5Standard = [] {
    WorkingPointStandardVariant v = kSlovakStandard;
    v.noWorkingPoint = u"Pracovný bod nebol určený, meranie končí...";
    v.secondaryChart = {};
    v.plateauSuffix = u".pla";
    v.firstEvaluation = 1;
    v.rejectsHvStart = true;
    // The notice shown when the standard's slot is missing from the automat's configuration.
    v.noSlotNotice = u"Nie je definový etalon v konfigurácii automatu.";
    return v;
}();

constexpr RunTexts kPar5Texts = [] {
    RunTexts t = kSlovakRunTexts;
    t.resumeLabel =
        u"Ak stlačíte Ok, bude odštartované meranie od uvedenej misky, Zrušiť znamená štart od "
        u"prvej misky";
    t.endText = {};
    return t;
}();

}  // namespace

// URA is both counted and listed in efficiencyCodes, so its efficiency is evaluated as soon as it
// is counted. The service dish also carries a notice and title for when service measurement is not
// active. The shared Slovak HV status follows both a resumed set-up and dish 1's set-up.
constinit const RunVariant kAlphaPar5Run{
    .methodId = 3,
    .standardPhaseId = 13,
    .codeReading = CodeReading::FirstThree,
    .counted = {u"POZ", u"VZO", u"URA"},
    .efficiencyCodes = {u"URA"},
    .serviceDish = {.code = u"SER",
                    .status = u"Servisné meranie misky č.:",
                    .notice = u"Funkcia 'Servisné meranie' nie je aktivována",
                    .noticeTitle = u"Oznámenie"},
    .plateauCode = u"STA",
    .standard = &kPar5Standard,
    .setUp = {.unless = u"STA"},
    .hvSetUp = &kPar5HvSetUp,
    .afterResumeSetUp = kSlovakHvStatus,
    .afterDishOneSetUp = kSlovakHvStatus,
    .clearsStatusAtEnd = true,
    .texts = &kPar5Texts,
};

bool MeasureAlphaPar5Series(MethodWindow& window) {
    return MeasureSeries(window, kAlphaPar5Run);
}
