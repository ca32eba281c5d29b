/*
 * Builds the Mereni4 grid layout once, as function-static constants, and returns it by reference
 * for the catalogue to point at.
 */
#include "core/method_layout.h"

// Beta STN 75 7612.
const MethodLayout& Mereni4Layout() {
    // Only columns 2 and 3 align left. The masses run m2 then m1 in columns 6 and 7, both width 0.
    constexpr auto L = ColumnAlign::Left;
    static constexpr ColumnDef kColumns[] = {
        {0, u"č.", 300},
        {1, u"Kód", 500},
        {2, u"Číslo vzorky", 1100, L},
        {3, u"Popis vzorky:", 3000, L},
        {4, u"t [s]", 600},
        {5, u"N [o]", 550},
        {6, u"m2 [g]", 0},
        {7, u"m1 [g]", 0},
        {8, u"V [l]", 700},
        {9, u"Účinnosť [1/(s.Bq)]", 1100},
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
    // This is the only layout with massCorrectionStrip set. Its tool bar is 840 high, against 810
    // in Mereni1, 3, 10 and 11, and the uncertainty names column 14, NMP [Bq/l].
    static constexpr MethodLayout kLayout{
        .name = u"Mereni4",
        .designCaption = u"Stanovenie celkovej objemovej aktivity BETA",
        .design = {525, 1920, 10905, 5175},
        .sizeStep = SizeStep::ScreenWidth,
        .startsMinimised = true,
        .background = kAppWorkspace,
        .toolBarHeight = 840,
        .toolTexts = &kSlovakToolTexts,
        .novyDropDown = true,
        .massCorrectionStrip = true,
        .headerRowHeight = 600,
        .fontName = u"Arial CE",
        .labels = RowLabels::MagazinePosition,
        .dishCount = DishCountRule::LowerToMagazine,
        .clearsCombinedAlphaBetaFlag = false,
        .closing = Closing::Minimise,
        .uncertainty = {14, 2, u"[Bq/l]"},
        .columns = kColumns,
    };
    return kLayout;
}
