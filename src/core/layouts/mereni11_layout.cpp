/*
 * Builds the Mereni11 grid layout once, as function-static constants, and returns it by reference,
 * so the address the catalogue stores stays valid.
 */
#include "core/method_layout.h"

// Beta by ČSN 75 7613.
const MethodLayout& Mereni11Layout() {
    // Only the sample number and description columns align left; the rest pass no alignment.
    constexpr auto L = ColumnAlign::Left;
    // The masses come as m2 then m1 in columns 6 and 7, both width 0, as is the " R " column with
    // its padding blanks.
    static constexpr ColumnDef kColumns[] = {
        {0, u"č.", 300},
        {1, u"Kód", 500},
        {2, u"Číslo vzorku", 1100, L},
        {3, u"Popis vzorku:", 3000, L},
        {4, u"t [s]", 600},
        {5, u"N [o]", 550},
        {6, u"m2 [g]", 0},
        {7, u"m1 [g]", 0},
        {8, u"V [l]", 700},
        {9, u"Účinnost [1/(s.Bq)]", 1100},
        {10, u"N [imp]", 900},
        {11, u"A [Bq/l]", 1100},
        {12, u"NVA [Bq/l]", 1100},
        {13, u"NDA [Bq/l]", 1100},
        {14, u"NMP [Bq/l]", 1100},
        {15, u"N1[imp]", 800},
        {16, u"N2[imp]", 800},
        {17, u"N3[imp]", 800},
        {18, u"N4[imp]", 800},
        {19, u"N5[imp]", 800},
        {20, u" R ", 0},
    };
    // This window starts open rather than minimised and sets no uncertainty column.
    static constexpr MethodLayout kLayout{
        .name = u"Mereni11",
        .designCaption = u"Metoda ČSN 75 7613",
        .design = {120, 450, 15240, 6570},
        .sizeStep = SizeStep::ScreenWidth,
        .startsMinimised = false,
        .background = kAppWorkspace,
        .toolBarHeight = 810,
        .toolTexts = &kCzechLateToolTexts,
        .novyDropDown = true,
        .massCorrectionStrip = false,
        .headerRowHeight = 600,
        .fontName = u"Arial CE",
        .labels = RowLabels::RowNumber,
        .dishCount = DishCountRule::LowerToMagazine,
        .clearsCombinedAlphaBetaFlag = false,
        .closing = Closing::Unload,
        .uncertainty = {},
        .columns = kColumns,
    };
    return kLayout;
}
