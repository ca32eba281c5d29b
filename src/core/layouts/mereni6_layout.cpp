/*
 * Builds the Mereni6 grid layout once, as function-static constants, and returns it by reference
 * for the catalogue to point at.
 */
#include "core/method_layout.h"

// Alpha DIAMO GEAM; activities per cubic metre of air.
const MethodLayout& Mereni6Layout() {
    constexpr auto L = ColumnAlign::Left;
    // There are 18 columns, 0 to 17, with no mass or R columns and the efficiency in percent. The
    // result and count columns therefore sit two places lower than in Mereni3, with NMP at 12
    // instead of 14.
    static constexpr ColumnDef kColumns[] = {
        {0, u"č.", 300},
        {1, u"Kód", 500},
        {2, u"Číslo vzorku", 1100, L},
        {3, u"Popis vzorku:", 3000, L},
        {4, u"t [s]", 600},
        {5, u"N [o]", 550},
        {6, u"V [l]", 550},
        {7, u"Účinnost[%]", 1500},
        {8, u"N [imp]", 900},
        {9, u"A [Bq/m3]", 1500},
        {10, u"NVA [Bq/m3]", 1500},
        {11, u"NDA [Bq/m3]", 1500},
        {12, u"NMP [Bq/m3]", 1500},
        {13, u"N1[imp]", 900},
        {14, u"N2[imp]", 900},
        {15, u"N3[imp]", 900},
        {16, u"N4[imp]", 900},
        {17, u"N5[imp]", 900},
    };
    // The uncertainty names column 12, NMP [Bq/m3], with the air unit, and the window keeps its
    // design size (KeepDesign).
    static constexpr MethodLayout kLayout{
        .name = u"Mereni6",
        .designCaption = u"Měření metodou GEAM DIAMO",
        .design = {210, 1920, 11250, 4320},
        .sizeStep = SizeStep::KeepDesign,
        .startsMinimised = true,
        .background = kAppWorkspace,
        .toolBarHeight = 840,
        .toolTexts = &kCzechToolTexts,
        .novyDropDown = true,
        .massCorrectionStrip = false,
        .headerRowHeight = 600,
        .fontName = u"Arial CE",
        .labels = RowLabels::MagazinePosition,
        .dishCount = DishCountRule::LowerToMagazine,
        .clearsCombinedAlphaBetaFlag = false,
        .closing = Closing::Minimise,
        .uncertainty = {12, 3, u"[Bq/m3]"},
        .columns = kColumns,
    };
    return kLayout;
}
