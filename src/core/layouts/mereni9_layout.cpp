/*
 * Builds the Mereni9 grid layout once, as function-static constants, and returns it by reference
 * for the catalogue to point at.
 */
#include "core/method_layout.h"

// Alpha Po-210 by ČSN 75 7626.
const MethodLayout& Mereni9Layout() {
    // Columns 7, 8 and 9 have width 0. Column 20 shows u [1/(Bq.s)], where the other beta and
    // alpha layouts have R.
    static constexpr ColumnDef kColumns[] = {
        {0, u"č.", 300},
        {1, u"Kód", 520},
        {2, u"Číslo vzorku", 1100},
        {3, u"Popis vzorku:", 3000},
        {4, u"t [s]", 600},
        {5, u"N [o]", 550},
        {6, u"V [l]", 700},
        {7, u"m1 [g]", 0},
        {8, u"m2 [g]", 0},
        // Hidden: the run and the evaluation keep the Po-210 method constant here.
        {9, u"Účinnost [1/(s.Bq)]", 0},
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
        {20, u"u [1/(Bq.s)]", 1200},
    };
    // The uncertainty names column 14, NMP [Bq/l]. Like Mereni3, this layout sets
    // clearsCombinedAlphaBetaFlag, and its design caption is the plain "Form6".
    static constexpr MethodLayout kLayout{
        .name = u"Mereni9",
        .designCaption = u"Form6",
        .design = {120, 345, 10875, 4095},
        .sizeStep = SizeStep::ScreenWidth,
        .startsMinimised = true,
        .background = kAppWorkspace,
        .toolBarHeight = 840,
        .toolTexts = &kCzechLateToolTexts,
        .novyDropDown = true,
        .massCorrectionStrip = false,
        .headerRowHeight = 600,
        .fontName = u"Arial CE",
        .labels = RowLabels::MagazinePosition,
        .dishCount = DishCountRule::LowerToMagazine,
        .clearsCombinedAlphaBetaFlag = true,
        .closing = Closing::Unload,
        .uncertainty = {14, 5, u"[Bq/l]"},
        .columns = kColumns,
    };
    return kLayout;
}
