/*
 * Sets up the dish-cell editor for each of the ten measurement windows. Each window gets one
 * DishEditorRow, the type a MethodRow's editor field points to. A row is built from three kinds of
 * constant table in the anonymous namespace: the prompt shown for each grid column, the follow-ups
 * a typed code fills into the row, and the caption of the results review. Its flags and its inputs
 * string tell the shared dish-cell editor how that window differs from the others. Slovak and
 * Czech windows take matching language variants of the follow-up and review tables.
 */
#include "core/method_editors.h"

#include "core/dish_grid.h"

#include <array>

namespace {

// ---- prompts, by column -------------------------------------------------------------------

constexpr std::array<QStringView, 11> kMereni1Prompts{
    u"",
    u"",
    u"číslo vzorky",
    u"popis vzorky",
    u"čas merania [s]",
    u"počet opakování",
    u"",
    u"",
    u"hmotnostná koncentrácia Uranu v roztoku [mg/l]",
    u"objem vzorky spracovanej na preparát [litry]",
    u"súčet hmotnostných aktivít izotopov U [Bq/mg] pre prírodnú zmes Uranu a=25 Bq/mg"};
// Indexed by grid column, as in every prompt table here. Columns 0 and 1 get no prompt. Columns 2
// to 5 hold the sample number, description, measuring time and repetition count. The text after
// "\r" lists the characters a sample number may hold. Columns 6 to 9 ask for the preparation
// volume (net of the acid added for preservation), the two residue masses after ignition and the
// detection efficiency, in that order.
constexpr std::array<QStringView, 10> kMereni3Prompts{
    u"",
    u"",
    u"číslo vzorky\rpoužitelné znaky : 0-9 | . | : | / | - | _ | ( | ) | a-z | A-Z |   |",
    u"popis vzorky",
    u"čas merania [s]",
    u"počet opakování",
    u"objem vzorky spracovanej na preparát po odpočte objemu kyseliny pridanej pre konzerváciu "
    u"[litry]",
    u"hmotnosť zvyšky vzorky po žíhaní odpovedajúceho objemu V[g]",
    u"hmotnosť zvyšky vzorky po žíhaní pre meranie [g]",
    u"účinnosť detekcie [1/(s.Bq)]"};
// Same four quantities as kMereni3Prompts, in a different column order: the measured mass comes in
// column 6, the mass for volume V in column 7 and the volume in column 8. A table cannot be shared
// between windows whose columns are ordered differently.
constexpr std::array<QStringView, 10> kMereni4Prompts{
    u"",
    u"",
    u"číslo vzorky\rpoužitelné znaky : 0-9 | . | : | / | - | _ | ( | ) | a-z | A-Z |   |",
    u"popis vzorky",
    u"čas merania [s]",
    u"počet opakování merania",
    u"hmotnosť zvyšku vzorky po žíhaní pre meranie [g]",
    u"hmotnosť zvyšku vzorky po žíhaní odpovedajúcemu objemu V [g]",
    u"objem vzorky spracovanej na preparát po odpočte objemu kyseliny pridanej pre konzerváciu "
    u"[litry]",
    u"účinnosť detekcie [1/(s.Bq)]"};
// The shortest table, with eight entries: column 6 asks for the volume of air drawn through, and
// column 7 asks for the efficiency in percent. That matches efficiencyInPercent being set only in
// kMereni6Editor.
constexpr std::array<QStringView, 8> kMereni6Prompts{
    u"",
    u"",
    u"číslo vzorku\rpoužitelné znaky : 0-9 | . | : | / | - | _ | ( | ) | a-z | A-Z |   |",
    u"popis vzorku",
    u"čas měření [s]",
    u"počet opakování měření",
    u"objem prosátého vzduchu [l]",
    u"účinnost detekce [%]"};
// Column 6 is left without a prompt. Column 8 asks for the activity of the Pb-210 standard
// solution in Bq, which none of the other windows asks for.
constexpr std::array<QStringView, 9> kMereni7Prompts{
    u"",
    u"",
    u"číslo vzorku\rpoužitelné znaky : 0-9 | . | : | / | - | _ | ( | ) | a-z | A-Z |   |",
    u"popis vzorku",
    u"čas měření [s]",
    u"počet opakování měření",
    u"",
    u"objem zpracovaného vzorku [l]",
    u"aktivita standardu roztoku Pb-210 v [Bq]"};
// The Czech wording of kMereni4Prompts, column for column: measured mass, mass for V, volume after
// acid subtraction, then efficiency.
constexpr std::array<QStringView, 10> kMereni11Prompts{
    u"",
    u"",
    u"číslo vzorku\rpoužitelné znaky : 0-9 | . | : | / | - | _ | ( | ) | a-z | A-Z |   |",
    u"popis vzorku",
    u"čas měření [s]",
    u"počet opakování měření",
    u"hmotnost vzorku zbytku po žíhání pro měření [g]",
    u"hmotnost vzorku zbytku po žíhání odpovídající objemu V [g]",
    u"objem vzorku zpracovaného na preparát po odečtení objemu kyseliny přidané pro konzervaci "
    u"[litry]",
    u"účinnost detekce [1/(s.Bq)]"};
// Same column order as kMereni3Prompts, in Slovak. As in kMereni1Prompts, the sample-number prompt
// has no second line listing the allowed characters.
constexpr std::array<QStringView, 10> kMereni8Prompts{
    u"",
    u"",
    u"číslo vzorky",
    u"popis vzorky",
    u"čas merania [s]",
    u"počet opakování",
    u"objem vzorky spracovanej na preparát po odpočte objemu kyseliny pridanej pre konzervaciu "
    u"[litry]",
    u"hmotnosť zvyšku vzorky po žíhaní odpovedajúca objemu V [g]",
    u"hmotnosť zvyšku vzorky po žíhání pre meranie [g]",
    u"účinnosť detekcie [1/(s.Bq)]"};
// Czech table with the column order of kMereni3Prompts and kMereni8Prompts: volume in column 6,
// mass for V in column 7, measured mass in column 8, efficiency in column 9.
constexpr std::array<QStringView, 10> kMereni9Prompts{
    u"",
    u"",
    u"číslo vzorku\rpoužitelné znaky : 0-9 | . | : | / | - | _ | ( | ) | a-z | A-Z |   |",
    u"popis vzorku",
    u"čas měření [s]",
    u"počet opakování měření",
    u"objem vzorku zpracovaného na preparát po odečtení objemu kyseliny přidané pro konzervaci "
    u"[litry]",
    u"hmotnost vzorku zbytku po žíhání odpovídající objemu V[g]",
    u"hmotnost vzorku zbytku po žíhání pro měření [g]",
    u"účinnost detekce [1/(s.Bq)]"};
// Twelve entries. Column 6 asks for the volume of air in m3, and column 10 has no prompt. Column
// 11's two lines ask for the sample's activity concentration and, for a standard dish, the
// standard's activity.
constexpr std::array<QStringView, 12> kMereni10Prompts{
    u"", u"", u"číslo vzorku\rpoužitelné znaky : 0-9 | . | : | / | - | _ | ( | ) | a-z | A-Z |   |",
    u"popis vzorku", u"čas měření [s]", u"počet opakování měření", u"objem prosátého vzduchu [m3]",
    u"hmotnost vzorku zbytku po žíhání odpovídající objemu V [g]",
    u"hmotnost vzorku zbytku po žíhání pro měření [g]", u"účinnost detekce [1/(s.Bq)]", u"",
    // The standard's activity in Bq, as the evaluation divides by it: the efficiency column is in
    // 1/(s.Bq). The old prompt said kBq, and a value typed so gave efficiencies 1000 times too
    // large.
    u"aktivita vzorku [Bq/m3] \rvzorek STD A [Bq]"};
// Twelve entries. Columns 6 and 7 ask for a sample volume in ml and the efficiency, and columns 8
// and 10 have no prompt. Column 9 asks for the precipitation time, matching precipitationTime
// being set only in kTrasa01Editor. Column 11 asks for the activity of the calibration sample.
constexpr std::array<QStringView, 12> kTrasa01Prompts{
    u"",
    u"",
    u"číslo vzorku\rpoužitelné znaky : 0-9 | . | : | / | - | _ | ( | ) | a-z | A-Z |   |",
    u"popis vzorku",
    u"čas měření [s]",
    u"počet opakování měření",
    u"objem vzorku [ml]",
    u"účinnost detekce [1/(s.Bq)]",
    u"",
    u"čas srážení",
    u"",
    u"aktivita kalibračního vzorku 1 ml vzorku [Bq]"};

// ---- what a chosen code fills in ------------------------------------------------------------

constexpr std::array<CodeFollowUp, 2> kSlovakKcl{
    {{u"POZ", DishColumn::Description, u"Pozadie"},
     {u"KCL", DishColumn::Description, u"KCL štandard"}}};
// Slovak follow-ups for windows whose standard is coded URA rather than KCL. Each entry pairs a
// code with the grid column it fills and the text written there, here the description column.
constexpr std::array<CodeFollowUp, 2> kSlovakUra{
    {{u"POZ", DishColumn::Description, u"Pozadie"},
     {u"URA", DishColumn::Description, u"Uranový štandard"}}};
// Czech counterpart of kSlovakKcl, shared by kMereni6Editor and kMereni11Editor.
constexpr std::array<CodeFollowUp, 2> kCzechKcl{
    {{u"POZ", DishColumn::Description, u"Pozadí"},
     {u"KCL", DishColumn::Description, u"KCL standard"}}};
// Only the background code POZ gets a follow-up. kMereni7Editor and kMereni9Editor use this table,
// so any other code leaves the description as typed.
constexpr std::array<CodeFollowUp, 1> kCzechPoz{{{u"POZ", DishColumn::Description, u"Pozadí"}}};
// The only table offering all three of POZ, URA and KCL, so a Mereni8 dish can take either
// standard.
constexpr std::array<CodeFollowUp, 3> kMereni8FollowUps{
    {{u"POZ", DishColumn::Description, u"Pozadie"},
     {u"URA", DishColumn::Description, u"Uranový štandard"},
     {u"KCL", DishColumn::Description, u"KCL štandard"}}};
// Besides background and efficiency codes, STA writes a reminder to enter the standard's number
// into the description. VZO instead targets column 9, the efficiency column in kMereni10Prompts,
// with an empty text. VZO is the only follow-up here that sets a fourth field.
constexpr std::array<CodeFollowUp, 4> kMereni10FollowUps{
    {{u"STA", DishColumn::Description, u"zadejte číslo etalonu !"},
     {u"UCA", DishColumn::Description, u"Účinnost ALFA"},
     {u"POZ", DishColumn::Description, u"Pozadí"},
     {u"VZO", 9, u"", true}}};
// URA is described here as the Ra-226 calibration sample, not as the uranium standard that
// kSlovakUra gives.
constexpr std::array<CodeFollowUp, 2> kTrasa01FollowUps{
    {{u"POZ", DishColumn::Description, u"Pozadí"},
     {u"URA", DishColumn::Description, u"Kalibrační vzorek Ra-226"}}};

// Review caption for the windows whose results review is headed in Slovak.
constexpr QStringView kSlovakReview = u"Výsledky merania :";
// Czech review caption. It is also used by kMereni4Editor, whose prompts and follow-ups are
// Slovak.
constexpr QStringView kCzechReview = u"Výsledky měření :";
// Shorthand for the sample-number rule that seven of the ten editors share. The other three name
// their rule in full: Mereni1, Mereni8 and Mereni10.
constexpr auto Next = SampleNumberRule::NextOfPrevious;

// ---- the ten windows ------------------------------------------------------------------------

}  // namespace

// ---- the ten windows ------------------------------------------------------------------------

const DishEditorRow kMereni1Editor{.inputs = "-CTSTTTTTTTR",
                                   .standardForSta = true,
                                   .standardForStb = false,
                                   .followUps = kSlovakKcl,
                                   .sampleNumber = SampleNumberRule::LeadingNumberOnly,
                                   .wholeNumberProposals = true,
                                   .rowOneTimeFromRun = false,
                                   .reviewCaption = kSlovakReview,
                                   .reviewUnloadFirst = false,
                                   .reviewModal = true,
                                   .ratioAfterMass = false,
                                   .efficiencyInPercent = false,
                                   .titleFromLabel = false,
                                   .copiesToBetaRow = false,
                                   .selectsStandard = false,
                                   .coloursRows = false,
                                   .precipitationTime = false,
                                   .cellLimits = true,
                                   .prompts = kMereni1Prompts};

// Differs from kMereni1Editor mainly in its URA follow-ups and the Next sample-number rule. It
// also takes the standard for both STA and STB, sets the first row's time from the run, and sets
// ratioAfterMass. Its review is not modal.
const DishEditorRow kMereni3Editor{.inputs = "-CTSTTTTTTR",
                                   .standardForSta = true,
                                   .standardForStb = true,
                                   .followUps = kSlovakUra,
                                   .sampleNumber = Next,
                                   .wholeNumberProposals = false,
                                   .rowOneTimeFromRun = true,
                                   .reviewCaption = kSlovakReview,
                                   .reviewUnloadFirst = false,
                                   .reviewModal = false,
                                   .ratioAfterMass = true,
                                   .efficiencyInPercent = false,
                                   .titleFromLabel = false,
                                   .copiesToBetaRow = false,
                                   .selectsStandard = false,
                                   .coloursRows = false,
                                   .precipitationTime = false,
                                   .cellLimits = true,
                                   .prompts = kMereni3Prompts};

// Slovak prompts and follow-ups paired with the Czech review caption. It is one of three editors
// that unload before the review, the others being Mereni6 and Mereni11. Unlike Mereni3, it leaves
// the first row's time alone.
const DishEditorRow kMereni4Editor{.inputs = "-CTSTTTTTTR",
                                   .standardForSta = true,
                                   .standardForStb = true,
                                   .followUps = kSlovakKcl,
                                   .sampleNumber = Next,
                                   .wholeNumberProposals = false,
                                   .rowOneTimeFromRun = false,
                                   .reviewCaption = kCzechReview,
                                   .reviewUnloadFirst = true,
                                   .reviewModal = false,
                                   .ratioAfterMass = false,
                                   .efficiencyInPercent = false,
                                   .titleFromLabel = false,
                                   .copiesToBetaRow = false,
                                   .selectsStandard = false,
                                   .coloursRows = false,
                                   .precipitationTime = false,
                                   .cellLimits = true,
                                   .prompts = kMereni4Prompts};

// The only editor taking the efficiency in percent, consistent with the "[%]" prompt in column 7.
// Like kMereni4Editor it unloads before the review, but it takes the first row's time from the
// run.
const DishEditorRow kMereni6Editor{.inputs = "-CTSTTTTR",
                                   .standardForSta = true,
                                   .standardForStb = true,
                                   .followUps = kCzechKcl,
                                   .sampleNumber = Next,
                                   .wholeNumberProposals = false,
                                   .rowOneTimeFromRun = true,
                                   .reviewCaption = kCzechReview,
                                   .reviewUnloadFirst = true,
                                   .reviewModal = false,
                                   .ratioAfterMass = false,
                                   .efficiencyInPercent = true,
                                   .titleFromLabel = false,
                                   .copiesToBetaRow = false,
                                   .selectsStandard = false,
                                   .coloursRows = false,
                                   .precipitationTime = false,
                                   .cellLimits = true,
                                   .prompts = kMereni6Prompts};

// The only editor that takes the standard for STB but not for STA. Its follow-ups know only POZ,
// and its inputs string marks a "-" between the last inputs.
const DishEditorRow kMereni7Editor{.inputs = "-CTSTTTTT-R",
                                   .standardForSta = false,
                                   .standardForStb = true,
                                   .followUps = kCzechPoz,
                                   .sampleNumber = Next,
                                   .wholeNumberProposals = false,
                                   .rowOneTimeFromRun = false,
                                   .reviewCaption = kCzechReview,
                                   .reviewUnloadFirst = false,
                                   .reviewModal = false,
                                   .ratioAfterMass = false,
                                   .efficiencyInPercent = false,
                                   .titleFromLabel = false,
                                   .copiesToBetaRow = false,
                                   .selectsStandard = false,
                                   .coloursRows = false,
                                   .precipitationTime = false,
                                   .cellLimits = true,
                                   .prompts = kMereni7Prompts};

// Neither STA nor STB takes a standard. Its sample number follows LeadingNumberElseGeneral. It is
// the only editor that copies to the beta row, and it shares titleFromLabel and ratioAfterMass
// with kMereni10Editor. Its inputs string has no "S".
const DishEditorRow kMereni8Editor{.inputs = "-CTTTTTTTTR",
                                   .standardForSta = false,
                                   .standardForStb = false,
                                   .followUps = kMereni8FollowUps,
                                   .sampleNumber = SampleNumberRule::LeadingNumberElseGeneral,
                                   .wholeNumberProposals = false,
                                   .rowOneTimeFromRun = true,
                                   .reviewCaption = kSlovakReview,
                                   .reviewUnloadFirst = false,
                                   .reviewModal = false,
                                   .ratioAfterMass = true,
                                   .efficiencyInPercent = false,
                                   .titleFromLabel = true,
                                   .copiesToBetaRow = true,
                                   .selectsStandard = false,
                                   .coloursRows = false,
                                   .precipitationTime = false,
                                   .cellLimits = true,
                                   .prompts = kMereni8Prompts};

// The Czech window with only the POZ follow-up. Apart from follow-ups, prompts and caption, its
// flags match kMereni3Editor's: both standards, Next, first-row time from the run, and cell
// limits. The exception is ratioAfterMass, which stays off here.
const DishEditorRow kMereni9Editor{.inputs = "-CTSTTTTTTR",
                                   .standardForSta = true,
                                   .standardForStb = true,
                                   .followUps = kCzechPoz,
                                   .sampleNumber = Next,
                                   .wholeNumberProposals = false,
                                   .rowOneTimeFromRun = true,
                                   .reviewCaption = kCzechReview,
                                   .reviewUnloadFirst = false,
                                   .reviewModal = false,
                                   .ratioAfterMass = false,
                                   .efficiencyInPercent = false,
                                   .titleFromLabel = false,
                                   .copiesToBetaRow = false,
                                   .selectsStandard = false,
                                   .coloursRows = false,
                                   .precipitationTime = false,
                                   .cellLimits = true,
                                   .prompts = kMereni9Prompts};

// The only editor with paired sample numbers and the only one that selects a standard, which goes
// with the STA reminder in its follow-ups. Its inputs string ends with "T" after "R", for the
// twelve-column prompt table.
const DishEditorRow kMereni10Editor{.inputs = "-CTSTTTTTTRT",
                                    .standardForSta = true,
                                    .standardForStb = true,
                                    .followUps = kMereni10FollowUps,
                                    .sampleNumber = SampleNumberRule::PairedNextOfPrevious,
                                    .wholeNumberProposals = false,
                                    .rowOneTimeFromRun = true,
                                    .reviewCaption = kCzechReview,
                                    .reviewUnloadFirst = false,
                                    .reviewModal = false,
                                    .ratioAfterMass = true,
                                    .efficiencyInPercent = false,
                                    .titleFromLabel = true,
                                    .copiesToBetaRow = false,
                                    .selectsStandard = true,
                                    .coloursRows = false,
                                    .precipitationTime = false,
                                    .cellLimits = true,
                                    .prompts = kMereni10Prompts};

// Identical to kMereni4Editor in its inputs and in every flag except cellLimits, which is off
// here. Its prompts and follow-ups are the Czech wording of that window's.
const DishEditorRow kMereni11Editor{.inputs = "-CTSTTTTTTR",
                                    .standardForSta = true,
                                    .standardForStb = true,
                                    .followUps = kCzechKcl,
                                    .sampleNumber = Next,
                                    .wholeNumberProposals = false,
                                    .rowOneTimeFromRun = false,
                                    .reviewCaption = kCzechReview,
                                    .reviewUnloadFirst = true,
                                    .reviewModal = false,
                                    .ratioAfterMass = false,
                                    .efficiencyInPercent = false,
                                    .titleFromLabel = false,
                                    .copiesToBetaRow = false,
                                    .selectsStandard = false,
                                    .coloursRows = false,
                                    .precipitationTime = false,
                                    .cellLimits = false,
                                    .prompts = kMereni11Prompts};

// The only editor that colours rows and asks for a precipitation time. Like Mereni8, neither STA
// nor STB takes a standard, and like Mereni11 it has no cell limits. Its inputs string is the only
// one ending in "U".
const DishEditorRow kTrasa01Editor{.inputs = "-CTTTTTTRT-U",
                                   .standardForSta = false,
                                   .standardForStb = false,
                                   .followUps = kTrasa01FollowUps,
                                   .sampleNumber = Next,
                                   .wholeNumberProposals = false,
                                   .rowOneTimeFromRun = true,
                                   .reviewCaption = kCzechReview,
                                   .reviewUnloadFirst = false,
                                   .reviewModal = false,
                                   .ratioAfterMass = false,
                                   .efficiencyInPercent = false,
                                   .titleFromLabel = false,
                                   .copiesToBetaRow = false,
                                   .selectsStandard = false,
                                   .coloursRows = true,
                                   .precipitationTime = true,
                                   .cellLimits = false,
                                   .prompts = kTrasa01Prompts};
