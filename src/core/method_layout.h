#pragma once

#include <QRgb>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>

// What sets one method window apart from the others of the family: its frame facts and the
// columns its set-up writes into the dish grid. One constant table per window; the set-up, the
// window and the tests read them through one loop. Sizes are in twips (15 per pixel at 96 dpi).

enum class ColumnAlign {
    Unset,         // the grid's default
    Left,          // the whole column, left and vertically centred
    HeaderCentre,  // only the header cell (Mereni10)
    HeaderLeft,    // only the header cell (Mereni10)
};

enum class HeaderPicture { None, RhoU };

struct ColumnDef {
    int col;
    QStringView header;  // "\r" is the old grid's line break
    int width;           // [twips]; 0 hides the column, whose cells still hold and pass on text
    ColumnAlign align = ColumnAlign::Unset;
    HeaderPicture picture = HeaderPicture::None;
};

// How column 0 labels the dish rows.
enum class RowLabels {
    MagazinePosition,  // a counter that starts again at 1 after MagazineSize
    RowNumber,         // r
    AlphaBetaBlocks,   // "r alfa", an empty separator row, "r beta" (Mereni8)
};

// Column 0 of grid row `row` in the AlphaBetaBlocks layout of `dishesPerPass` dishes.
QString AlphaBetaRowLabel(int row, int dishesPerPass);

// How the set-up treats the program-wide DishCount.
enum class DishCountRule {
    LowerToMagazine,  // lowered to MagazineSize when that is above 0
    RaiseToOne,       // never lowered; raised to 1 when below 1 (trasa01)
};

enum class SizeStep {
    KeepDesign,   // design size and place
    ScreenWidth,  // screen width - 150 wide, 5000 high, centred, at the top
};

// A close request either minimises the window and is refused, or unloads it with its series.
enum class Closing { Minimise, Unload };

// The texts of the tool bar keys; an empty text leaves the button without one.
struct ToolKeyTexts {
    QStringView start, stop, novy, nov, opa, save, load, tisk, anal, exel;
};

// The uncertainty header: "NMP <unit>", or "KSN <unit>" when the method's relative uncertainty
// (MethodUncertainty[entry]) is not 0.
struct UncertaintyColumn {
    int col = -1;  // -1: the window has none
    int entry = 0;
    QStringView unit;
};

struct TwipsRect {
    int left, top, width, height;
};

// The columns that hold texts whatever they spell: the dish's position, code, sample number and
// description ("007" and "0012" keep their zeros).
inline constexpr int kDishTextColumns[] = {0, 1, 2, 3};

inline constexpr QRgb kAppWorkspace = 0xffababab;  // the system colour of the MDI workspace
inline constexpr QRgb kGreyBackground = 0xff808080;

struct MethodLayout {
    QStringView name;
    QStringView designCaption;
    TwipsRect design;
    SizeStep sizeStep;
    bool startsMinimised;
    QRgb background;
    int toolBarHeight;  // [twips]
    const ToolKeyTexts* toolTexts;
    bool novyDropDown;         // the "nov" and "opa" items under "novy"
    bool massCorrectionStrip;  // Mereni4's Picture1 with Label1
    int headerRowHeight;       // [twips]
    QStringView fontName;
    RowLabels labels;
    DishCountRule dishCount;
    bool clearsCombinedAlphaBetaFlag;
    Closing closing;
    UncertaintyColumn uncertainty;
    std::span<const ColumnDef> columns;  // columns 0 to Cols - 1, in column order
    bool gridPopupMenu = false;  // the main window's hidden menu "Grid" pops up over the grid
    std::span<const int> textColumns = kDishTextColumns;

    int cols() const { return static_cast<int>(columns.size()); }
    // Whether the cells of `col` are texts; the other columns hold numbers (or a text where the
    // number is missing, "<1.5E-02").
    bool isTextColumn(int col) const;
};

class DishGrid;

// The labels of column 0 for `dishCount` dishes; rows past them keep what they hold.
// MagazinePosition restarts at 1 after a positive `magazineSize`; with 0 or less every row is 1.
void WriteRowLabels(DishGrid& grid, RowLabels labels, int dishCount, int magazineSize);

// The beta-alpha grid holds the header, N alpha rows, a separator and N beta rows. N comes from
// the grid itself, (rows - 2) / 2, never from DishCount, which another window may have changed.
int AlphaBetaHalf(const DishGrid& grid);
inline int AlphaRowOfDish(int dish) {
    return dish;
}
int BetaRowOfDish(const DishGrid& grid, int dish);
// The beta row that the beta-alpha editor also writes when it writes column `col` of alpha row
// `row` (columns 1 to 8 of the alpha rows); nothing for any other cell or a missing row.
std::optional<int> BetaCopyRow(const DishGrid& grid, int row, int col);
// The dishes of a window's grid by its row labels: the rows below the header, or N of the
// beta-alpha blocks.
int DishesInGrid(const DishGrid& grid, RowLabels labels);

struct AutomatConfig;

// "NMP <unit>" or, when the method's relative uncertainty is not 0, "KSN <unit>"; empty for a
// window without an uncertainty column.
QString UncertaintyHeader(const MethodLayout& layout, const AutomatConfig& config);

// The ten windows' tables, in the order of the method menu.
std::span<const MethodLayout* const> MethodLayouts();
// The table of a window by its name; nullptr for a name that is not a method window.
const MethodLayout* FindMethodLayout(QStringView name);

const MethodLayout& Mereni1Layout();
const MethodLayout& Mereni3Layout();
const MethodLayout& Mereni4Layout();
const MethodLayout& Mereni6Layout();
const MethodLayout& Mereni7Layout();
const MethodLayout& Mereni8Layout();
const MethodLayout& Mereni9Layout();
const MethodLayout& Mereni10Layout();
const MethodLayout& Mereni11Layout();
const MethodLayout& trasa01Layout();

// The tool bar texts of the window families.
extern const ToolKeyTexts kSlovakToolTexts;     // Mereni3, Mereni4
extern const ToolKeyTexts kMereni1ToolTexts;    // Mereni1
extern const ToolKeyTexts kCzechToolTexts;      // Mereni6, Mereni7
extern const ToolKeyTexts kMereni8ToolTexts;    // Mereni8
extern const ToolKeyTexts kCzechLateToolTexts;  // Mereni9, Mereni10, Mereni11, trasa01
