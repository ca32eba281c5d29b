#pragma once

#include "methods/runs/run_variant.h"

// The operator texts the runs share by language: the Slovak ones as the BETA run has them, the
// Czech ones as the Pb-210 and GEAM runs have them. A run takes its language's set and changes
// what its own window says differently. The messages of the runs' mends (a dish without a
// counting time, a run-time error, a standard's time beyond 16 bits) have no older Czech form;
// ours follow the Slovak ones.

inline constexpr RunTexts kSlovakRunTexts{
    .resumeLabel =
        u"Pokiaľ stlačíte Ok, bude odštartované meranie od uvedenej misky, Zrušiť "
        u"znamená štart od prvej misky",
    .resumeCaption = u"Prvá meraná miska",
    .interruptionNote = u"POZOR, meranie prerušené t[s]=",
    .overrunNote = u"POZOR, meranie ukončené z PC t[s]=",
    .overrunStatus = u"Meranie misky č.%1 bolo ukončené z PC po %2 s (čas merania %3 s).",
    .seriesTitle = u"Upozornenie",
    .seriesLine1 = u"Bola zmeraná posledná miska série,",
    .seriesLine2 = u"zadajte ďalšiu sériu a stľačtě 'Áno'",
    .endText = u"Meranie je ukončené",
    .evaluated = u"Výsledky sú vyhodnotené",
    .zeroTimeBefore = u"Miska č.",
    .zeroTimeAfter = u" nemá zadaný čas merania, meranie nebude odštartované.",
    .runError = u"Chyba počas merania, meranie bude ukončené: ",
};

inline constexpr RunTexts kCzechRunTexts{
    .resumeLabel =
        u"Pokud stlačíte Ok, bude zahájeno měření od uvedené misky, Zrušit znamená start "
        u"od první misky",
    .resumeCaption = u"První měřená miska",
    .interruptionNote = u"POZOR, měření přerušeno t[s]=",
    .overrunNote = u"POZOR, měření ukončeno z PC t[s]=",
    .overrunStatus = u"Měření misky č.%1 bylo ukončeno z PC po %2 s (čas měření %3 s).",
    .seriesTitle = u"Upozornění",
    .seriesLine1 = u"Byla změřena poslední miska série,",
    .seriesLine2 = u"zadejte další sérii a stiskněte 'Ano'",
    .endText = u"Měření ukončeno",
    .evaluated = u"Výsledky jsou vyhodnoceny",
    .zeroTimeBefore = u"Miska č.",
    .zeroTimeAfter = u" nemá zadaný čas měření, měření nebude zahájeno.",
    .runError = u"Chyba během měření, měření bude ukončeno: ",
};

// The set-up's texts; commands and writes as the BETA run sends them.
inline constexpr HvSetUpVariant kSlovakHvSetUp{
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
                   .vzo = {.column = 9, .value = &AutomatConfig::ConfiguredBetaEfficiency}},
};

inline constexpr HvSetUpVariant kCzechHvSetUp = [] {
    HvSetUpVariant v = kSlovakHvSetUp;
    v.line1 = u"Na misce č.1 neni standard pro stanovení VN,";
    v.before = u"Chcete nastavit U = ";
    v.after = u" ? - stlačte 'ANO', nebo stanovit VN ze souboru ? - stlačte 'NE' ";
    v.caption = u"Nastavení pracovního bodu ";
    v.dialogTitle = u"Načtení hodnot napěťové charakteristiky detektoru";
    v.filter = u"Plato (*.plb)|*.plb|Všechny soubory (*.*)|*.*";
    v.noFileLine1 = u"Pozor, nebylo nastaveno VN na detektorech.";
    v.noFileLine2 = u"Chcete opakovat tento krok ?";
    v.declinedLine1 = u"Pozor, nebylo nastaveno VN na detektorech.";
    v.declinedLine2 = u"Chcete je nastavit ?";
    v.noWorkingPoint = u"Pracovní bod nebyl stanoven, měření končí...";
    v.askLoaded = u"Chcete nastavit VN na detektor VN=";
    v.cancelled = u"Hodnota VN nebyla stanovena, měření bude ukončeno";
    return v;
}();

// The working-point standard's texts; otherwise as the BETA run measures it.
inline constexpr WorkingPointStandardVariant kSlovakStandard{
    .status = u"Prebieha meranie štandardu na miske č.:",
    .caption = u"Nastavenie pracovného bodu ",
    .noWorkingPoint = u"Pracovní bod nebol určený, meranie bude ukončené...",
    .timeOutOfRange = u"Čas merania štandardu na miske č.%1 je mimo rozsahu: %2 s.",
    .secondaryChart = u"Vedľajší kanál : ",
    .plateauSuffix = u".plb",
    .mainCommand = HvCommand::Proportional,
};

inline constexpr WorkingPointStandardVariant kCzechStandard = [] {
    WorkingPointStandardVariant v = kSlovakStandard;
    v.status = u"Probíhá měření standardu na misce č.:";
    v.caption = u"Nastavení pracovního bodu ";
    v.noWorkingPoint = u"Pracovní bod nebyl stanoven, měření končí...";
    v.timeOutOfRange = u"Čas měření standardu na misce č.%1 je mimo rozsah: %2 s.";
    v.secondaryChart = u"Vedlejší kanál : ";
    return v;
}();

// Panel 1 once the set-up has sent the main HV, then 2 s.
inline constexpr HvStatus kSlovakHvStatus{.prefix = u"VN na hlavnom detektore U="};
inline constexpr HvStatus kCzechHvStatus{.prefix = u"VN na hlavním detektoru U="};
// The same showing the slot's HV offered, also when a plateau file set another.
inline constexpr HvStatus kCzechProposedHvStatus{.prefix = u"VN na hlavním detektoru U=",
                                                 .shown = ShownHv::ProposedHv};
