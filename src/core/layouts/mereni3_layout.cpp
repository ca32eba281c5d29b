/*
 * Builds the Mereni3 grid layout once, as function-static constants, and returns it by reference
 * for the catalogue to point at.
 */
#include "core/method_layout.h"

// Alpha STN 75 7611 paragraph 5.
const MethodLayout& Mereni3Layout() {
    // Left alignment covers columns 2 to 9; the count and result columns from 10 on pass none.
    constexpr auto L = ColumnAlign::Left;
    static constexpr ColumnDef kColumns[] = {
        {0, u"č.", 300},
        {1, u"Kód", 500},
        {2, u"Číslo vzorky", 1100, L},
        {3, u"Popis vzorky", 3000, L},
        {4, u"t [s]", 600, L},
        {5, u"N [o]", 550, L},
        {6, u"V [l]", 700, L},
        {7, u"m1 [g]", 0, L},
        {8, u"m2 [g]", 0, L},
        {9, u"Účinnosť [1/(s.Bq)]", 1100, L},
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
        {20, u"R", 0},
    };
    // The uncertainty names column 14, NMP [Bq/l], in its unit. Only this layout and Mereni9 set
    // clearsCombinedAlphaBetaFlag, and this design caption ends with a blank.
    static constexpr MethodLayout kLayout{
        .name = u"Mereni3",
        .designCaption = u"Meranie metódou ",
        .design = {210, 2025, 11265, 4695},
        .sizeStep = SizeStep::ScreenWidth,
        .startsMinimised = true,
        .background = kAppWorkspace,
        .toolBarHeight = 810,
        .toolTexts = &kSlovakToolTexts,
        .novyDropDown = true,
        .massCorrectionStrip = false,
        .headerRowHeight = 600,
        .fontName = u"Arial CE",
        .labels = RowLabels::MagazinePosition,
        .dishCount = DishCountRule::LowerToMagazine,
        .clearsCombinedAlphaBetaFlag = true,
        .closing = Closing::Minimise,
        .uncertainty = {14, 1, u"[Bq/l]"},
        .columns = kColumns,
    };
    return kLayout;
}
