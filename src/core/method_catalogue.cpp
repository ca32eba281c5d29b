/*
 * Holds the fixed catalogue of measuring methods. Constant rule records for starting and stopping
 * a series, saving and loading, a new series, and printing and exporting are gathered with each
 * method's layout and editor into an 11-row table that rows() builds on first use. Lookups search
 * that table by id or by window name. A running id above 10 that is not in the table falls back to
 * the method with that id minus 10 and takes its plateau channels. Every record is constexpr or
 * function-static, so the pointers the rows hold and the span callers get stay valid for the whole
 * run.
 */
#include "core/method_catalogue.h"

#include "core/method_editors.h"
#include "core/method_windows.h"
#include "core/program.h"

#include <QDir>

#include <algorithm>
#include <array>

namespace {

// ---- start and stop keys ---------------------------------------------------------------------

constexpr StartPrompt kP1{u"Zadajte meno súboru, do ktorého se budú ukladať výsledky",
                          u"Meno súboru"};
// Users of each prompt: kP1 for Mereni1 and Mereni3, kP2 for Mereni4, kP3 for Mereni8, and kP4 for
// every Czech method. The Slovak prompts differ only by a word or a letter, so swapping them
// changes what the window shows.
constexpr StartPrompt kP2{u"Zadaj meno súboru, do ktorého se budú ukladať výsledky",
                          u"meno súboru"};
constexpr StartPrompt kP3{u"Zadaj meno súboru, do ktorého se budú ukládať výsledky",
                          u"Meno súboru"};
constexpr StartPrompt kP4{u"Zadej jméno souboru, do kterého se budou ukládat výsledky",
                          u"Jméno souboru"};
// kQ1 is the Slovak overwrite question, used by the Slovak rules; kQ2 is the Czech one.
constexpr QStringView kQ1 = u"Súbor s týmto menom už existuje. Chcete ho prepísať ?";
constexpr QStringView kQ2 = u"Soubor s tímto jménem již existuje. Chcete jej přepsat ?";

// clang-format off
constexpr StartStopRule kMereni1Start{kP1, kQ1, NameRule::Sanitize, u'_',
    u"Metóda ALFA - STN 75 7611 (odsek č.4)", u"  Merané: ", CountRule::Rows,
    true, false, true, StopExtra::StopFirst, true, u""};
// These are positional aggregates, so the values follow StartStopRule's member order, and a new
// member must be added to every rule here. Only Mereni1, Mereni8 and Mereni10 use
// NameRule::Sanitize; the rest use Extension.
constexpr StartStopRule kMereni3Start{kP1, kQ1, NameRule::Extension, u'_',
    u"Metóda ALFA - STN 75 7611 (odsek č.5) ", u" Uložené: ", CountRule::Rows,
    false, true, true, StopExtra::EnableKeys, true, u""};
constexpr StartStopRule kMereni4Start{kP2, kQ1, NameRule::Extension, u'_',
    u"Metóda BETA - STN 75 7612 ", u"  vytvorené: ", CountRule::Rows,
    true, true, true, StopExtra::None, true, u""};
// This is the only rule with a blank instead of '_' after its name rule, and the only one with
// StopExtra::MenusAndKeys.
constexpr StartStopRule kMereni6Start{kP4, kQ2, NameRule::Extension, u' ',
    u"Metoda ALFA - DIAMO GEAM ", u" Uloženo: ", CountRule::Rows,
    false, true, false, StopExtra::MenusAndKeys, true, u""};
constexpr StartStopRule kMereni7Start{kP4, kQ2, NameRule::Extension, u'_',
    u"Metoda BETA Pb-210 ", u"  vytvořeno: ", CountRule::Rows,
    true, true, false, StopExtra::None, true, u""};
// CountRule::Halves appears only here, for the grid that lists each dish twice. This is also the
// only rule whose second-to-last flag is false and whose last text, ".abm", is non-empty, the same
// extension as its data filter.
constexpr StartStopRule kMereni8Start{kP3, kQ1, NameRule::Sanitize, u'_',
    u"Metóda BETA-ALFA ", u"  Merané: ", CountRule::Halves,
    false, true, false, StopExtra::StopFirstThenKeys, false, u".abm"};
// Mereni9 has the same flags and EnableKeys as Mereni10; Mereni3 and trasa01 differ from them only
// in the third flag.
constexpr StartStopRule kMereni9Start{kP4, kQ2, NameRule::Extension, u'_',
    u"Metoda ALFA - ČSN 75 7626 (Po210) ", u" Uloženo: ", CountRule::Rows,
    false, true, false, StopExtra::EnableKeys, true, u""};
// RowsAtLeastOne appears only here.
constexpr StartStopRule kMereni10Start{kP4, kQ2, NameRule::Sanitize, u'_',
    u"Metoda AERO A ", u" Uloženo: ", CountRule::RowsAtLeastOne,
    false, true, false, StopExtra::EnableKeys, true, u""};
// Mereni11 has the same three flags as Mereni1, but StopExtra::None.
constexpr StartStopRule kMereni11Start{kP4, kQ2, NameRule::Extension, u'_',
    u"Metoda BETA - ČSN 75 7613 ", u"  vytvořeno: ", CountRule::Rows,
    true, false, true, StopExtra::None, true, u""};
constexpr StartStopRule kTrasa01Start{kP4, kQ2, NameRule::Extension, u'_',
    u"Metoda QRV3 - Ra-226 ", u" Uloženo: ", CountRule::Rows,
    false, true, true, StopExtra::EnableKeys, true, u""};
// clang-format on

// ---- save and load keys ----------------------------------------------------------------------

constexpr FileDialogTexts kSlovak{
    u"Načítanie dát programu a výsledkov merania",
    u"Uloženie dát programu a výsledkov merania",
    u"Súbor s týmto menom už existuje. Chcete ho prepísať ?",
};
// Mereni3's question differs by one letter from the others'.
constexpr FileDialogTexts kSlovakMereni3{
    u"Načítanie dát programu a výsledkov merania",
    u"Uloženie dát programu a výsledkov merania",
    u"Súbor s týmto menou už existuje. Chcete ho prepísať ?",
};
// kCzech serves Mereni6, 7, 9, 10 and 11 and trasa01.
constexpr FileDialogTexts kCzech{
    u"Načtení dat programu a výsledků měření",
    u"Uložení dat programu a výsledků měření",
    u"Soubor s tímto jménem již existuje. Chcete jej přepsat ?",
};

// clang-format off
constexpr FileKeyRule kMereni1Files{u"", u"Metóda ALFA - STN 75 7611 (odsek č.4) ", u"  Merané: ",
    true, u"Dáta (*.dep)|*.dep|Všetky súbory (*.*)|*.*", &kSlovak, TakesPath::Never, true, false,
    false};
// Each filter is a series of description and pattern pairs separated by '|'. The patterns' case
// need not match the catalogue's extensions, which IsAnotherMethodsResultFile compares
// case-insensitively. Mereni1's rule is the only one with an empty first text.
constexpr FileKeyRule kMereni3Files{u"Metóda ALFA - STN 75 7611 (odsek č.5) ",
    u"Metóda ALFA - STN 75 7611 (odsek č.5) ", u" Uložené: ", true,
    u"Data (*.csn)|*.csn|Všetky súbory (*.*)|*.*", &kSlovakMereni3, TakesPath::OnLoad, false, true,
    false};
constexpr FileKeyRule kMereni4Files{u"Metóda BETA - STN 75 7612 ", u"Metóda BETA - STN 75 7612 ",
    u" Vytvorené: ", true, u"Data (*.bet)|*.bet|Všetky súbory (*.*)|*.*", &kSlovak,
    TakesPath::OnLoad, false, true, false};
// This is the only rule with its fourth value false and the only one with TakesPath::AfterDialog.
constexpr FileKeyRule kMereni6Files{u"Metoda ALFA - DIAMO GEAM ", u"Metoda ALFA - DIAMO GEAM ",
    u" Uloženo: ", false, u"Data (*.gem)|*.gem|Všechny soubory (*.*)|*.*", &kCzech,
    TakesPath::AfterDialog, false, true, false};
constexpr FileKeyRule kMereni7Files{u"Metoda BETA Pb-210 ", u"Metoda BETA Pb-210", u" Vytvořeno: ",
    true, u"Data (*.pbb)|*.pbb|Všechny soubory (*.*)|*.*", &kCzech, TakesPath::OnLoad, false,
    true, false};
// Only Mereni8 and Mereni1 set the flag right after TakesPath, and Mereni1 alone uses
// TakesPath::Never.
constexpr FileKeyRule kMereni8Files{u"Metóda BETA-ALFA ", u"Metóda BETA-ALFA ", u"  Merané: ", true,
    u"Dáta (*.abm)|*.abm|Všetky súbory (*.*)|*.*", &kSlovak, TakesPath::OnLoad, true, true,
    false};
constexpr FileKeyRule kMereni9Files{u"Metoda ALFA - ČSN 75 7626 (Po210) ",
    u"Metoda ALFA - ČSN 75 7626 (Po210) ", u" Uloženo: ", true,
    u"Data (*.pol)|*.pol|Všechny soubory (*.*)|*.*", &kCzech, TakesPath::OnLoad, false, true,
    false};
constexpr FileKeyRule kMereni10Files{u"Metoda AERO A ", u"Metoda AERO A ", u" Uloženo: ", true,
    u"Data (*.aer)|*.aer|Všechny soubory (*.*)|*.*", &kCzech, TakesPath::OnLoad, false, true,
    false};
// Only Mereni11 and Mereni1 have a false second-to-last flag.
constexpr FileKeyRule kMereni11Files{u"Metoda BETA - ČSN 75 7613 ", u"Metoda BETA - ČSN 75 7613 ",
    u" Vytvořeno: ", true, u"Data (*.ber)|*.ber|Všechny soubory (*.*)|*.*", &kCzech,
    TakesPath::OnLoad, false, false, false};
// Only trasa01 sets the last flag.
constexpr FileKeyRule kTrasa01Files{u"Metoda QRV3 - Ra-226 ", u"Metoda QRV3 - Ra-226 ",
    u" Uloženo: ", true, u"Data (*.Q3R)|*.Q3R|Všechny soubory (*.*)|*.*", &kCzech,
    TakesPath::OnLoad, false, true, true};
// clang-format on

// ---- new series and clearing ----------------------------------------------------------------

constexpr QStringView kSlovakDescription = u"popis vzorky v miske č.";
// Slovak windows get the Slovak description and Czech windows the Czech one; Mereni8, 10 and 11
// and trasa01 pass an empty one.
constexpr QStringView kCzechDescription = u"popis vzorku v misce č.";

// clang-format off
constexpr NewSeriesRule kMereni1New{u"Metóda ALFA - STN 75 7611 (odsek č.4)", u"Počet misiek",
    u"Volba počtu misiek", u"Pozor, počet misiek musí byť väčší ako 0 !", u"Upozornenie",
    true, false, kSlovakDescription, false, false, false, false, false, false,
    ClearingLabels::Number, 10, -1, false};
// These are positional like the start rules: the prompt texts, then flags, the description, more
// flags, the clearing labels and two column numbers. Every rule except trasa01 passes -1 as the
// second number, and only Mereni3 sets the last flag.
constexpr NewSeriesRule kMereni3New{u"Metóda ALFA - STN 75 7611 (odsek č.5) ", u"Počet misiek",
    u"Volba počtu misiek", u"Pozor, počet misiek musí býť väčší ako 0", u"Upozornenie",
    false, true, kSlovakDescription, false, false, false, false, true, true,
    ClearingLabels::Number, 10, -1, true};
constexpr NewSeriesRule kMereni4New{u"Metóda BETA - STN 75 7612", u"Počet misiek",
    u"Voľba počtu misiek", u"Pozor, počet misiek musí být väčší ako 0", u"Upozornenie",
    false, false, kSlovakDescription, false, false, false, false, true, true,
    ClearingLabels::Number, 10, -1, false};
// These shared Czech prompt texts are used by every Czech rule and by Mereni8.
constexpr QStringView kCzechPromptTitle = u"Počet misek", kCzechPrompt = u"Volba počtu misek",
    kCzechTooFew = u"Pozor, počet misek musí být větší ne 0", kCzechTooFewTitle = u"Upozornění";
// Only Mereni6 sets the first flag after the description.
constexpr NewSeriesRule kMereni6New{u"Metoda ALFA - DIAMO GEAM ", kCzechPromptTitle,
    kCzechPrompt, kCzechTooFew, kCzechTooFewTitle,
    false, false, kCzechDescription, true, false, false, false, true, true,
    ClearingLabels::Number, 10, -1, false};
constexpr NewSeriesRule kMereni7New{u"Metoda BETA Pb-210", kCzechPromptTitle,
    kCzechPrompt, kCzechTooFew, kCzechTooFewTitle,
    false, false, kCzechDescription, false, false, false, false, true, true,
    ClearingLabels::Number, 10, -1, false};
// Mereni8 alone uses ClearingLabels::Keep, and Mereni10 alone uses NumberAlfa.
constexpr NewSeriesRule kMereni8New{u"Metóda BETA-ALFA", kCzechPromptTitle,
    kCzechPrompt, u"Pozor, počet misiek musí býť väčší ako 0", u"Upozornenie",
    false, true, u"", false, false, false, false, true, true,
    ClearingLabels::Keep, 10, -1, false};
constexpr NewSeriesRule kMereni9New{u"Metoda ALFA - ČSN 75 7626 (Po210)", kCzechPromptTitle,
    kCzechPrompt, kCzechTooFew, kCzechTooFewTitle,
    false, true, kCzechDescription, false, false, false, false, true, true,
    ClearingLabels::Number, 10, -1, false};
// Only Mereni10 sets the fourth flag after the description.
constexpr NewSeriesRule kMereni10New{u"Metoda AERO A", kCzechPromptTitle,
    kCzechPrompt, kCzechTooFew, kCzechTooFewTitle,
    false, true, u"", false, false, false, true, true, true,
    ClearingLabels::NumberAlfa, 10, -1, false};
constexpr NewSeriesRule kMereni11New{u"Metoda BETA - ČSN 75 7613", kCzechPromptTitle,
    kCzechPrompt, kCzechTooFew, kCzechTooFewTitle,
    false, false, u"", false, false, false, false, false, true,
    ClearingLabels::Number, 10, -1, false};
// Column 9 of the Ra-226 grid is the precipitation time, an input "opa" keeps; 8 is the count.
constexpr NewSeriesRule kTrasa01New{u"Metoda QRV3 - Ra-226", kCzechPromptTitle,
    kCzechPrompt, kCzechTooFew, kCzechTooFewTitle,
    false, true, u"", false, true, true, false, true, true,
    ClearingLabels::Number, 8, 9, false};
// clang-format on
// ---- print and export keys -------------------------------------------------------------------

// The printed notices are the old windows' own; the failure notices are ours, in the window's
// language.
constexpr QStringView kSlovakPrintFailed = u"Výsledky sa nepodarilo vytlačiť.";
// %1 in the not-opened notices is a QString::arg placeholder for the file name.
constexpr QStringView kSlovakExportFailed = u"Export výsledkov do Excelu sa nepodaril.";
constexpr QStringView kSlovakNotOpened =
    u"Výsledky sú uložené v súbore %1, ale súbor sa nepodarilo otvoriť.";
constexpr QStringView kCzechPrintFailed = u"Výsledky se nepodařilo vytisknout.";
constexpr QStringView kCzechExportFailed = u"Export výsledků do Excelu se nepodařil.";
constexpr QStringView kCzechNotOpened =
    u"Výsledky jsou uloženy v souboru %1, ale soubor se nepodařilo otevřít.";

constexpr PrintExportTexts kSlovakPrint{u"Výsledky sú vytlačené.", kSlovakPrintFailed,
                                        kSlovakExportFailed, kSlovakNotOpened};
// Mereni4 keeps the Czech printed notice with the Slovak failure notices.
constexpr PrintExportTexts kMereni4Print{u"Výsledky jsou vytištěny.", kSlovakPrintFailed,
                                         kSlovakExportFailed, kSlovakNotOpened};
constexpr PrintExportTexts kMereni8Print{u"Výsledky sú vytľačené.", kSlovakPrintFailed,
                                         kSlovakExportFailed, kSlovakNotOpened};
// kCzechPrint serves every Czech window.
constexpr PrintExportTexts kCzechPrint{u"Výsledky jsou vytištěny.", kCzechPrintFailed,
                                       kCzechExportFailed, kCzechNotOpened};

// These are the values for refusedDetector; the rows with ids 4, 8 and 12 pass 0.
constexpr qint16 kScintillation = 1, kProportional = 2;

// The catalogue, in the order of the result folders. The hidden method 4 ("ALFA - EK") has a
// folder, a channel window and its plateau phase's, and nothing else.
const std::array<MethodRow, 11>& rows() {
    // clang-format off
    static const std::array<MethodRow, 11> kRows{{
        {.id = 1, .window = u"Mereni1", .folder = u"EP", .extension = u".DEP",
         .layout = &Mereni1Layout(), .editor = &kMereni1Editor, .startStop = &kMereni1Start,
         .fileKeys = &kMereni1Files,
         .newSeries = &kMereni1New, .standardSlot = 2, .refusedDetector = kProportional,
         .runEndEstimate = true, .stopKeyInAnswerWaits = true, .failureGridText = true,
         .channels = {1, 1}, .plateauChannels = {5, 5}, .hasRecordFiles = true,
         .colouredOnBattery = true,
         .printExport = &kSlovakPrint,
         .counts = {.sum = 11, .firstRepetition = 16}},
        {.id = 4, .window = u"", .folder = u"EK", .extension = u"",
         .layout = nullptr, .editor = nullptr, .startStop = nullptr,
         .fileKeys = nullptr,
         .newSeries = nullptr, .standardSlot = 0, .refusedDetector = 0,
         .runEndEstimate = false, .stopKeyInAnswerWaits = false, .failureGridText = false,
         .channels = {2, 2}, .plateauChannels = {0, 0}, .hasRecordFiles = false,
         .colouredOnBattery = false},
        {.id = 3, .window = u"Mereni3", .folder = u"CSN_B", .extension = u".CSN",
         .layout = &Mereni3Layout(), .editor = &kMereni3Editor, .startStop = &kMereni3Start,
         .fileKeys = &kMereni3Files,
         .newSeries = &kMereni3New, .standardSlot = 1, .refusedDetector = kScintillation,
         .runEndEstimate = true, .stopKeyInAnswerWaits = true, .failureGridText = true,
         .channels = {3, 3}, .plateauChannels = {7, 7}, .hasRecordFiles = true,
         .colouredOnBattery = true,
         .printExport = &kSlovakPrint},
        {.id = 5, .window = u"Mereni4", .folder = u"BETA", .extension = u".BET",
         .layout = &Mereni4Layout(), .editor = &kMereni4Editor, .startStop = &kMereni4Start,
         .fileKeys = &kMereni4Files,
         .newSeries = &kMereni4New, .standardSlot = 3, .refusedDetector = kScintillation,
         .runEndEstimate = true, .stopKeyInAnswerWaits = true, .failureGridText = true,
         .channels = {4, 4}, .plateauChannels = {8, 8}, .hasRecordFiles = true,
         .colouredOnBattery = true,
         .printExport = &kMereni4Print},
        {.id = 6, .window = u"Mereni6", .folder = u"GEAM", .extension = u".GEM",
         .layout = &Mereni6Layout(), .editor = &kMereni6Editor, .startStop = &kMereni6Start,
         .fileKeys = &kMereni6Files,
         .newSeries = &kMereni6New, .standardSlot = 4, .refusedDetector = kProportional,
         .runEndEstimate = true, .stopKeyInAnswerWaits = true, .failureGridText = false,
         .channels = {0, 2}, .plateauChannels = {0, 6}, .hasRecordFiles = true,
         .colouredOnBattery = true,
         .printExport = &kCzechPrint,
         .counts = {.sum = 8, .firstRepetition = 13}},
        {.id = 7, .window = u"Mereni7", .folder = u"PB210", .extension = u".PBB",
         .layout = &Mereni7Layout(), .editor = &kMereni7Editor, .startStop = &kMereni7Start,
         .fileKeys = &kMereni7Files,
         .newSeries = &kMereni7New, .standardSlot = 3, .refusedDetector = kScintillation,
         .runEndEstimate = true, .stopKeyInAnswerWaits = true, .failureGridText = false,
         .channels = {0, 4}, .plateauChannels = {0, 8}, .hasRecordFiles = true,
         .colouredOnBattery = false,
         .printExport = &kCzechPrint},
        {.id = 9, .window = u"Mereni9", .folder = u"PO210", .extension = u".pol",
         .layout = &Mereni9Layout(), .editor = &kMereni9Editor, .startStop = &kMereni9Start,
         .fileKeys = &kMereni9Files,
         .newSeries = &kMereni9New, .standardSlot = 2, .refusedDetector = kProportional,
         .runEndEstimate = true, .stopKeyInAnswerWaits = true, .failureGridText = false,
         .channels = {0, 0}, .plateauChannels = {0, 0}, .hasRecordFiles = true,
         .colouredOnBattery = true,
         .printExport = &kCzechPrint},
        {.id = 8, .window = u"Mereni8", .folder = u"BETA_ALFA", .extension = u".ABM",
         .layout = &Mereni8Layout(), .editor = &kMereni8Editor, .startStop = &kMereni8Start,
         .fileKeys = &kMereni8Files,
         .newSeries = &kMereni8New, .standardSlot = 0, .refusedDetector = 0,
         .runEndEstimate = true, .stopKeyInAnswerWaits = true, .failureGridText = false,
         .channels = {3, 3}, .plateauChannels = {0, 0}, .hasRecordFiles = true,
         .colouredOnBattery = true,
         .printExport = &kMereni8Print,
         .spectrumSuffix = u".SPA"},
        {.id = 10, .window = u"Mereni10", .folder = u"AERO_BA", .extension = u".AER",
         .layout = &Mereni10Layout(), .editor = &kMereni10Editor, .startStop = &kMereni10Start,
         .fileKeys = &kMereni10Files,
         .newSeries = &kMereni10New, .standardSlot = 1, .refusedDetector = kScintillation,
         .runEndEstimate = true, .stopKeyInAnswerWaits = false, .failureGridText = false,
         .channels = {3, 3}, .plateauChannels = {0, 0}, .hasRecordFiles = false,
         .colouredOnBattery = false,
         .printExport = &kCzechPrint,
         .spectrumSuffix = u".SPA"},
        {.id = 12, .window = u"Mereni11", .folder = u"BETA_7613", .extension = u".BER",
         .layout = &Mereni11Layout(), .editor = &kMereni11Editor, .startStop = &kMereni11Start,
         .fileKeys = &kMereni11Files,
         .newSeries = &kMereni11New, .standardSlot = 0, .refusedDetector = 0,
         .runEndEstimate = false, .stopKeyInAnswerWaits = false, .failureGridText = false,
         .channels = {6, 6}, .plateauChannels = {0, 0}, .hasRecordFiles = false,
         .colouredOnBattery = false,
         .printExport = &kCzechPrint},
        {.id = 2, .window = u"trasa01", .folder = u"QRV_3R", .extension = u".Q3R",
         .layout = &trasa01Layout(), .editor = &kTrasa01Editor, .startStop = &kTrasa01Start,
         .fileKeys = &kTrasa01Files,
         .newSeries = &kTrasa01New, .standardSlot = 2, .refusedDetector = kProportional,
         .runEndEstimate = true, .stopKeyInAnswerWaits = false, .failureGridText = true,
         .channels = {2, 3}, .plateauChannels = {0, 0}, .hasRecordFiles = false,
         .colouredOnBattery = false,
         .printExport = &kCzechPrint,
         .counts = {.sum = 8, .firstRepetition = 15}},
    }};
    // clang-format on
    return kRows;
}

}  // namespace

// The span views the function-static array, so it stays valid. Its order is the result folders'
// order, which ResultFolders repeats.
std::span<const MethodRow> MethodCatalogue() {
    return rows();
}

const MethodRow* MethodById(qint16 id) {
    const auto& all = rows();
    // The search is linear over the 11 rows, and each id in the table is distinct, so the first
    // match is the only one. Ids do not follow the window names: Mereni4 has id 5, Mereni11 has 12
    // and trasa01 has 2, while 11 is absent and gives nullptr.
    const auto* found =
        std::find_if(all.begin(), all.end(), [id](const MethodRow& row) { return row.id == id; });
    return found != all.end() ? found : nullptr;
}

const MethodRow* MethodByWindow(QStringView window) {
    // This check is needed: the EK row has an empty window name and a null layout. Without it, an
    // empty name would find that row, and SeriesDishCount would read through its null layout.
    if (window.isEmpty()) {
        return nullptr;
    }
    const auto& all = rows();
    const auto* found = std::find_if(
        all.begin(), all.end(), [window](const MethodRow& row) { return row.window == window; });
    return found != all.end() ? found : nullptr;
}

int SeriesDishCount(MethodWindow& window) {
    const MethodRow* method = MethodByWindow(window.name());
    // A window not in the catalogue is counted with RowNumber labels. Any matched row has a
    // layout, since only the EK row lacks one and its empty name cannot match.
    return DishesInGrid(window.grid(),
                        method != nullptr ? method->layout->labels : RowLabels::RowNumber);
}

ChannelPairs ChannelPairsOfMethodId(qint16 methodId) {
    // A table id is tried first, so 12 always means Mereni11's own channels {6, 6}, never a
    // plateau pair of id 2.
    if (const MethodRow* row = MethodById(methodId)) {
        return row->channels;
    }
    if (methodId > 10) {
        // Example: 15 is not in the table, and 15 - 10 = 5 is Mereni4, so its plateau pair {8, 8}
        // is returned; 11 gives Mereni1's {5, 5}.
        if (const MethodRow* row = MethodById(static_cast<qint16>(methodId - 10))) {
            return row->plateauChannels;
        }
    }
    // Ids that match nothing, such as 21, whose 11 is absent too, or 0, get a default
    // ChannelPairs.
    return {};
}

const MethodRow* MethodOfRunningId(qint16 methodId) {
    if (const MethodRow* row = MethodById(methodId)) {
        return row;
    }
    // This is the same mapping as in ChannelPairsOfMethodId: 13 gives the Mereni3 row, 12 the
    // Mereni11 row itself, and 0 gives nullptr.
    return methodId > 10 ? MethodById(static_cast<qint16>(methodId - 10)) : nullptr;
}

bool IsAnotherMethodsResultFile(const MethodRow& method, QStringView path) {
    const auto sameExtension = [path](const MethodRow& row) {
        // A row with no extension, such as EK, never matches, so an empty extension cannot claim
        // every path.
        return !row.extension.isEmpty() && path.endsWith(row.extension, Qt::CaseInsensitive);
    };
    // A path ending in the method's own extension is never another method's; for example "a.dep"
    // matches Mereni1's ".DEP".
    if (sameExtension(method)) {
        return false;
    }
    const auto& all = rows();
    // Otherwise, any matching row makes it another method's file: "a.bet" for Mereni1 finds
    // Mereni4's ".BET", while "a.txt" matches no row and gives false.
    return std::any_of(all.begin(), all.end(), sameExtension);
}

QString ResultFolderPath(const MethodRow* method) {
    const QDir folder(program().dataFolder);
    // With no method, the result is the data folder itself. QDir::filePath joins with '/', so a
    // data folder "D" and Mereni3 give "D/CSN_B".
    return method != nullptr ? folder.filePath(method->folder.toString()) : folder.path();
}

QStringList ResultFolders() {
    QStringList folders;
    // The list includes the EK folder, which has no window, and keeps the catalogue order.
    for (const MethodRow& row : rows()) {
        folders << row.folder.toString();
    }
    return folders;
}
