/*
 * Builds the Mereni1 grid layout once, as function-static constants, and returns it by reference
 * for the catalogue to point at.
 */
#include "core/method_layout.h"

// Alpha STN 75 7611 paragraph 4, standard addition.
const MethodLayout& Mereni1Layout() {
    // There are 22 columns, 0 to 21. Columns 6, 7 and 10 have width 0, and 6 and 7 have no header
    // text. In column 8, ColumnAlign::Unset only fills the alignment slot, so that the picture,
    // the fifth member, can be given.
    static constexpr ColumnDef kColumns[] = {
        {0, u"č.", 300},
        {1, u"Kód", 500},
        {2, u"Číslo vzorky", 700},
        {3, u"Popis vzorky", 3000},
        {4, u"t [s]", 700},
        {5, u"N [o]", 600},
        {6, u"", 0},
        {7, u"", 0},
        // The picture of rho with subscript U stands left of the text, hence the blanks.
        {8, u"     [mg/l]", 1000, ColumnAlign::Unset, HeaderPicture::RhoU},
        {9, u"V [l]", 700},
        {10, u"A(m) [Bq/mg]", 0},
        {11, u"N [imp]", 900},
        {12, u"A [Bq/l]", 1150},
        {13, u"NVA [Bq/l]", 1150},
        {14, u"NDA [Bq/l]", 1150},
        {15, u"NMP [Bq/l]", 1200},
        {16, u"N1 [imp]", 900},
        {17, u"N2 [imp]", 900},
        {18, u"N3 [imp]", 900},
        {19, u"N4 [imp]", 900},
        {20, u"N5 [imp]", 900},
        {21, u"u [1/(Bq.s)]", 1150},
    };
    // The uncertainty's first value, 15, is the index of the NMP [Bq/l] column, and its unit
    // matches that header. Only this layout uses kMereni1ToolTexts, plain Arial and a 500 header
    // row with novyDropDown off.
    static constexpr MethodLayout kLayout{
        .name = u"Mereni1",
        .designCaption = u"Meranie metóodou  EP / (štandardný prídavok)",
        .design = {600, 1485, 10500, 5235},
        .sizeStep = SizeStep::KeepDesign,
        .startsMinimised = true,
        .background = kAppWorkspace,
        .toolBarHeight = 810,
        .toolTexts = &kMereni1ToolTexts,
        .novyDropDown = false,
        .massCorrectionStrip = false,
        .headerRowHeight = 500,
        .fontName = u"Arial",
        .labels = RowLabels::MagazinePosition,
        .dishCount = DishCountRule::LowerToMagazine,
        .clearsCombinedAlphaBetaFlag = false,
        .closing = Closing::Minimise,
        .uncertainty = {15, 0, u"[Bq/l]"},
        .columns = kColumns,
    };
    return kLayout;
}
