/*
 * Builds the trasa01 grid layout once, as function-static constants, and returns it by reference
 * for the catalogue to point at.
 */
#include "core/method_layout.h"

// Ra-226 with the ingrowth factor from the time between precipitation and measurement.
const MethodLayout& trasa01Layout() {
    // There are 21 columns, with the volume in ml and the count at 8. The two times at 9 and 10
    // are each 1650 wide, room for a full date-time, and column 20 is Kt.
    static constexpr ColumnDef kColumns[] = {
        {0, u"č", 300},
        {1, u"Kód", 600},
        {2, u"Číslo vzorku", 800},
        {3, u"Popis", 2500},
        {4, u"t[s]", 700},
        {5, u"N[o]", 500},
        {6, u"V[ml]", 650},
        {7, u"u [1/(s.Bq)]", 1100},
        {8, u"N [Imp]", 800},
        {9, u"Čas srážení", 1650},
        {10, u"Čas startu", 1650},
        {11, u"A[Bq/l]", 1100},
        {12, u"NVA[Bq/l]", 1100},
        {13, u"NDA[Bq/l]", 1100},
        {14, u"NMP[Bq/l]", 1100},
        {15, u"N1[imp]", 800},
        {16, u"N2[imp]", 800},
        {17, u"N3[imp]", 800},
        {18, u"N4[imp]", 800},
        {19, u"N5[imp]", 800},
        {20, u"Kt", 800},
    };
    // The precipitation and start times are date-times, "dd.mm.yyyy hh:nn".
    static constexpr int kTextColumns[] = {0, 1, 2, 3, 9, 10};
    // Only this layout uses RaiseToOne dish counting and sets gridPopupMenu and textColumns. Those
    // come after columns in MethodLayout's member order; designated initialisers must keep that
    // order, and the other layouts leave them at their defaults.
    static constexpr MethodLayout kLayout{
        .name = u"trasa01",
        .designCaption = u"RADIUM",
        .design = {4350, 1695, 12645, 4335},
        .sizeStep = SizeStep::KeepDesign,
        .startsMinimised = false,
        .background = kGreyBackground,
        .toolBarHeight = 810,
        .toolTexts = &kCzechLateToolTexts,
        .novyDropDown = true,
        .massCorrectionStrip = false,
        .headerRowHeight = 500,
        .fontName = u"Arial CE",
        .labels = RowLabels::RowNumber,
        .dishCount = DishCountRule::RaiseToOne,
        .clearsCombinedAlphaBetaFlag = false,
        .closing = Closing::Unload,
        .uncertainty = {},
        .columns = kColumns,
        .gridPopupMenu = true,
        .textColumns = kTextColumns,
    };
    return kLayout;
}
