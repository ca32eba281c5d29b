/*
 * Builds the Mereni8 grid layout once, as function-static constants, and returns it by reference
 * for the catalogue to point at.
 */
#include "core/method_layout.h"

// Beta-alpha: every dish twice, an alpha block and a beta block around an empty row.
const MethodLayout& Mereni8Layout() {
    // Unlike the other layouts, the masses and R are visible at 700 wide, column 0 is 750 wide
    // with a padded header, and no column sets an alignment.
    static constexpr ColumnDef kColumns[] = {
        {0, u"    č.", 750},       {1, u"Kód", 500},
        {2, u"Číslo vzorky", 700}, {3, u"Popis vzorky:", 3000},
        {4, u"t [s]", 600},        {5, u"N [o]", 550},
        {6, u"V [l]", 700},        {7, u"m1 [g]", 700},
        {8, u"m2 [g]", 700},       {9, u"Účinnosť [1/(s.Bq)]", 1100},
        {10, u"N [imp]", 900},     {11, u"A [Bq/l]", 1100},
        {12, u"NVA [Bq/l]", 1100}, {13, u"NDA [Bq/l]", 1100},
        {14, u"NMP\rKSN", 1100},   {15, u"N1[imp]", 800},
        {16, u"N2[imp]", 800},     {17, u"N3[imp]", 800},
        {18, u"N4[imp]", 800},     {19, u"N5[imp]", 800},
        {20, u"R", 700},
    };
    // Only this layout uses AlphaBetaBlocks row labels. Closing is Unload, and no uncertainty
    // column is set.
    static constexpr MethodLayout kLayout{
        .name = u"Mereni8",
        .designCaption = u"",
        .design = {60, 450, 11370, 5535},
        .sizeStep = SizeStep::ScreenWidth,
        .startsMinimised = true,
        .background = kGreyBackground,
        .toolBarHeight = 840,
        .toolTexts = &kMereni8ToolTexts,
        .novyDropDown = true,
        .massCorrectionStrip = false,
        .headerRowHeight = 600,
        .fontName = u"Arial CE",
        .labels = RowLabels::AlphaBetaBlocks,
        .dishCount = DishCountRule::LowerToMagazine,
        .clearsCombinedAlphaBetaFlag = false,
        .closing = Closing::Unload,
        .uncertainty = {},
        .columns = kColumns,
    };
    return kLayout;
}
