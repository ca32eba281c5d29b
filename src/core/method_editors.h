#pragma once

#include <QStringView>

#include <span>
#include <string_view>

// What the dish-cell editor of each method window opens per column and what it fills in: one
// row per window, reached through the method catalogue (MethodRow::editor).

// How the sample number (column 2) is proposed on an empty cell.
enum class SampleNumberRule {
    NextOfPrevious,  // the row above plus one: 12 → 13, A-7 → A-8, A9 → A10, ABC → ABC
    PairedNextOfPrevious,      // the same, a text stepped only after an even row (dishes in pairs)
    LeadingNumberOnly,         // the row above's leading number plus one, else nothing
    LeadingNumberElseGeneral,  // the same, else the general proposal
};

// The follow-up of a chosen code: a text into a column, or slot 1's efficiency.
struct CodeFollowUp {
    QStringView code;
    int col;
    QStringView text;
    bool slotOneEfficiency = false;
};

struct DishEditorRow {
    // What each column opens, by column index: '-' nothing, 'C' code list, 'T' text line,
    // 'S' standard choice on a standard row else text line, 'R' repetition review,
    // 'U' text line on a "URA" row only. Columns past the end open nothing.
    std::string_view inputs;
    bool standardForSta, standardForStb;
    std::span<const CodeFollowUp> followUps;
    SampleNumberRule sampleNumber;
    bool wholeNumberProposals;  // columns 4 to 10 propose the row above as a whole number
    bool rowOneTimeFromRun;     // an empty time on row 1 proposes RowMeasuringTime
    QStringView reviewCaption;
    bool reviewUnloadFirst, reviewModal;
    bool ratioAfterMass;       // column 8 writes m2/m1 into column 20
    bool efficiencyInPercent;  // column 7 proposes and rewrites the configured GEAM efficiency
    bool titleFromLabel;       // the dialogs' title names the row by its column-0 label
    bool copiesToBetaRow;      // alpha entries of columns 1 to 8 go to the dish's beta row
    bool selectsStandard;      // the method's standard slot is chosen on every use
    bool coloursRows;          // the code colours its row
    bool precipitationTime;    // an empty column 9 proposes the present date and time
    bool cellLimits;           // the text line's length follows the column
    std::span<const QStringView> prompts;  // by column; past the end the prompt is empty
};

extern const DishEditorRow kMereni1Editor;
extern const DishEditorRow kMereni3Editor;
extern const DishEditorRow kMereni4Editor;
extern const DishEditorRow kMereni6Editor;
extern const DishEditorRow kMereni7Editor;
extern const DishEditorRow kMereni8Editor;
extern const DishEditorRow kMereni9Editor;
extern const DishEditorRow kMereni10Editor;
extern const DishEditorRow kMereni11Editor;
extern const DishEditorRow kTrasa01Editor;
