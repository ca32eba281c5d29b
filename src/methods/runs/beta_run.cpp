#include "methods/runs/beta_run.h"

#include "methods/evaluation/beta_evaluation.h"
#include "methods/runs/series_run.h"

namespace {

constexpr RunTexts kBetaTexts{
    .resumeLabel =
        u"Pokiaľ stlačíte Ok, bude odštartované meranie od uvedenej misky, Zrušiť "
        u"znamená štart od prvej misky",
    .resumeCaption = u"Prvá meraná miska",
    .interruptionNote = u"POZOR, meranie prerušené t[s]=",
    .seriesTitle = u"Upozornenie",
    .seriesLine1 = u"Bola zmeraná posledná miska série,",
    .seriesLine2 = u"zadajte ďalšiu sériu a stľačtě 'Áno'",
    .endText = u"Meranie je ukončené",
    .evaluated = u"Výsledky sú vyhodnotené",
    .zeroTimeBefore = u"Miska č.",
    .zeroTimeAfter = u" nemá zadaný čas merania, meranie nebude odštartované.",
    .runError = u"Chyba počas merania, meranie bude ukončené: ",
};

constexpr HvSetUpVariant kBetaHvSetUp{
    .line1 = u"Na miske č.1 nie je štandard pre stanovenie VN,",
    .before = u"Chcete nastaviť U = ",
    .after = u" ? - stlačte 'ANO', alebo stanoviť VN zo súbora ? - stlačte 'NE' ",
    .caption = u"Nastavenie pracovného bodu ",
    .dialogTitle = u"Načítanie hodnôt napäťovej charakteristiky detektora",
    .filter = u"Plato (*.plb)|*.plb|Všetky súbory (*.*)|*.*",
    .noFileLine1 = u"Pozor, nebolo nastavené VN na detektoroch.",
    .noFileLine2 = u"Chcete opakovať tento krok ?",
    .declinedLine1 = u"Pozor, nebolo nastavené VN na detektoroch.",
    .declinedLine2 = u"Chcete ich nastaviť ?",
    .noWorkingPoint = u"Pracovný bod nebol určený, meranie bude ukončené...",
    .askLoaded = u"Chcete nastaviť VN na hlavný detektor VN=",
    .cancelled = u"Hodnota VN nebola určená, meranie bude ukončené.",
    .mainOnYes = HvCommand::Proportional,
    .mainOnFile = HvCommand::Proportional,
    .fileWrites = {.efficiency = &AutomatConfig::MeasuredEfficiency,
                   .vzoColumn = 9,
                   .vzoValue = &AutomatConfig::ConfiguredBetaEfficiency},
};

constexpr WorkingPointStandardVariant kBetaStandard{
    .status = u"Prebieha meranie štandardu na miske č.:",
    .caption = u"Nastavenie pracovného bodu ",
    .noWorkingPoint = u"Pracovní bod nebol určený, meranie bude ukončené...",
    .timeOutOfRange = u"Čas merania štandardu na miske č.%1 je mimo rozsahu: %2 s.",
    .secondaryChart = u"Vedľajší kanál : ",
    .plateauSuffix = u".plb",
    .mainCommand = HvCommand::Proportional,
};

constexpr HvStatus kBetaHvStatus{.prefix = u"VN na hlavnom detektore U="};

constexpr RunVariant kBetaRun{
    .methodId = 5,
    .standardPhaseId = 15,
    .reentryLine = u"Opakovanie inic ",
    .codeMatch = CodeMatch::WholeCell,
    .counted = {u"POZ", u"VZO", u"KCL"},
    .efficiencyStandards = {{{.code = u"KCL", .evaluate = &EvaluateBetaSeries}}},
    .plateauCode = u"STB",
    .standard = &kBetaStandard,
    .setUp = {.unless = u"STB"},
    .hvSetUp = &kBetaHvSetUp,
    .afterResumeSetUp = kBetaHvStatus,
    .afterDishOneSetUp = kBetaHvStatus,
    .finalEvaluation = &EvaluateBetaSeries,
    .texts = &kBetaTexts,
};

}  // namespace

void MeasureBetaSeries(MethodWindow& window) {
    MeasureSeries(window, kBetaRun);
}
