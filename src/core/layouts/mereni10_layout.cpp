/*
 * Builds the Mereni10 grid window layout once, as function-static constants, and returns it by
 * reference, so the method catalogue can keep its address for the program's whole run.
 */
#include "core/method_layout.h"

// Alpha in aerosols; activities per cubic metre of air. Only the header cells are aligned.
const MethodLayout& Mereni10Layout() {
    // Every column except 3, 7 and 8 centres only its header: 3 aligns its header left, and 7 and
    // 8 pass no alignment.
    constexpr auto C = ColumnAlign::HeaderCentre;
    // The CR in "NMP\rKSN" is the grid's line break, which WithLineFeeds turns into LF. Columns 7,
    // 8 and 20 have width 0.
    static constexpr ColumnDef kColumns[] = {
        {0, u"č.", 300, C},
        {1, u"Kód", 500, C},
        {2, u"Číslo vzorku", 1100, C},
        {3, u"Popis vzorku:", 3000, ColumnAlign::HeaderLeft},
        {4, u"t [s]", 600, C},
        {5, u"N [o]", 550, C},
        {6, u"V [m3]", 700, C},
        {7, u"m1 [g]", 0},
        {8, u"m2 [g]", 0},
        {9, u"Účinnost [1/(s.Bq)]", 1100, C},
        {10, u"N [imp]", 900, C},
        {11, u"A [Bq/m3]", 1100, C},
        {12, u"NVA [Bq/m3]", 1100, C},
        {13, u"NDA [Bq/m3]", 1100, C},
        {14, u"NMP\rKSN", 1100, C},
        {15, u"N1[imp]", 800, C},
        {16, u"N2[imp]", 800, C},
        {17, u"N3[imp]", 800, C},
        {18, u"N4[imp]", 800, C},
        {19, u"N5[imp]", 800, C},
        {20, u"R", 0, C},
    };
    // The uncertainty stays empty, and gridPopupMenu and textColumns keep their defaults.
    static constexpr MethodLayout kLayout{
        .name = u"Mereni10",
        .designCaption = u"",
        .design = {180, 450, 11370, 5535},
        .sizeStep = SizeStep::ScreenWidth,
        .startsMinimised = true,
        .background = kGreyBackground,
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
