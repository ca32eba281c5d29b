/*
 * Describes the Ra-226 run as data for MeasureSeries, called by Mereni_3R; with no plateau code,
 * no row is measured as a working-point standard.
 */
#include "methods/runs/ra226_run.h"

#include "methods/runs/run_texts.h"
#include "methods/runs/series_run.h"

namespace {

// Dish 1 gets the question whatever its code, since setUp.unless is empty; a plateau file's
// working point goes out with command 4 and its RowEfficiency is written before the question.
constexpr HvSetUpVariant kRa226HvSetUp = [] {
    HvSetUpVariant v = kCzechHvSetUp;
    v.line1 = u"Metoda neumožňuje měřit pracovní bod hlavního detektoru,";
    v.filter = u"Plato (*.pl*)|*.pl*|Všechny soubory (*.*)|*.*";
    v.mainOnYes = HvCommand::ByDetectorType;
    v.mainOnFile = HvCommand::Scintillation;
    v.fileWrites = {.efficiency = &AutomatConfig::RowEfficiency, .beforeQuestion = true};
    return v;
}();

// With endText empty, panel 1 ends blank unless another text fills it.
constexpr RunTexts kRa226Texts = [] {
    RunTexts t = kCzechRunTexts;
    t.endText = {};
    return t;
}();

}  // namespace

constinit const RunVariant kRa226Run{
    .methodId = 2,
    .standardPhaseId = 0,
    .codeReading = CodeReading::FirstThree,
    .counted = {u"POZ", u"VZO", u"URA"},
    .hvSetUp = &kRa226HvSetUp,
    .afterResumeSetUp = kCzechProposedHvStatus,
    .afterDishOneSetUp = kCzechProposedHvStatus,
    // The ingrowth of the evaluation runs from the moment the run reached the dish.
    .columns = {.sum = 8, .startTime = 10},
    .clearsStatusAtEnd = true,
    .evaluatesStoppedSeries = true,
    .texts = &kRa226Texts,
};

bool Mereni_3R(MethodWindow& window) {
    return MeasureSeries(window, kRa226Run);
}
