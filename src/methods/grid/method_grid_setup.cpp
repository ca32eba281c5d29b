/*
 * Sets up a method window's dish grid from its layout and the shared configuration.
 * BuildMethodGrid first brings config.DishCount within the layout's rule, then replaces the grid
 * with a fresh one of the right size. It writes the row labels through WriteRowLabels, the column
 * headers through applyColumn, and the uncertainty header and alpha-beta colours, with redraw off
 * throughout. AlphaBetaHalf and BetaRowOfDish locate the second block of a two-block grid.
 */
#include "methods/grid/method_grid_setup.h"

#include "core/automat_config.h"
#include "core/dish_grid.h"
#include "core/row_colouring.h"
#include "methods/grid/header_pictures.h"

#include <algorithm>

namespace {

// Left aligns the whole column, while the two Header values align only the header cell. Unset
// leaves the alignment as it is.
void applyColumn(DishGrid& grid, const ColumnDef& def) {
    grid.setCell(0, def.col, def.header.toString());
    grid.setColWidth(def.col, def.width);
    switch (def.align) {
        case ColumnAlign::Unset:
            break;
        case ColumnAlign::Left:
            grid.setColAlignment(def.col, DishGrid::Alignment::Left);
            break;
        case ColumnAlign::HeaderCentre:
            grid.setCellAlignment(0, def.col, DishGrid::Alignment::Center);
            break;
        case ColumnAlign::HeaderLeft:
            grid.setCellAlignment(0, def.col, DishGrid::Alignment::Left);
            break;
    }
    if (def.picture != HeaderPicture::None) {
        grid.setCellPicture(0, def.col, HeaderPictureImage(def.picture));
    }
}

}  // namespace

// With a magazine of 4 and 6 dishes, MagazinePosition labels run 1 2 3 4 1 2. With a size of 0
// they run 1 … 6.
void WriteRowLabels(DishGrid& grid, RowLabels labels, int dishCount, int magazineSize) {
    switch (labels) {
        case RowLabels::MagazinePosition: {
            int position = 0;
            for (int r = 1; r <= dishCount; ++r) {
                // A magazine size not known yet (a first start asks for it later) restarts nothing.
                if (++position > magazineSize && magazineSize > 0) {
                    position = 1;
                }
                grid.setCell(r, 0, QString::number(position));
            }
            break;
        }
        case RowLabels::RowNumber:
            for (int r = 1; r <= dishCount; ++r) {
                grid.setCell(r, 0, QString::number(r));
            }
            break;
        // Two blocks of dishCount rows, with row dishCount + 1 left blank between them as the
        // separator.
        case RowLabels::AlphaBetaBlocks:
            for (int r = 1; r <= 2 * dishCount + 1; ++r) {
                if (r != dishCount + 1) {
                    grid.setCell(r, 0, AlphaBetaRowLabel(r, dishCount));
                }
            }
            break;
    }
}

void BuildMethodGrid(DishGrid& grid, const MethodLayout& layout, AutomatConfig& config) {
    if (layout.clearsCombinedAlphaBetaFlag) {
        config.CombinedAlphaBetaFlag = 0;
    }
    // trasa01 labels the rows of the count it found, before raising it.
    int labelledDishes = config.DishCount;
    switch (layout.dishCount) {
        case DishCountRule::LowerToMagazine:
            // A count of 30 with a magazine of 20 becomes 20. An unknown magazine (0) lowers
            // nothing.
            if (config.DishCount > config.MagazineSize && config.MagazineSize > 0) {
                config.DishCount = config.MagazineSize;
            }
            labelledDishes = config.DishCount;
            break;
        case DishCountRule::RaiseToOne:
            // labelledDishes keeps the count from before: a count of 0 is raised to one dish's
            // rows with no labels written.
            config.DishCount = std::max<qint16>(config.DishCount, 1);
            break;
    }
    // A negative count is taken as 0. The alpha-beta form has 2n + 2 rows: header, n alpha rows,
    // separator, n beta rows, so 5 dishes give 12 rows.
    const int dishes = std::max<int>(config.DishCount, 0);
    const int rows = layout.labels == RowLabels::AlphaBetaBlocks ? 2 * dishes + 2 : dishes + 1;

    // Redraw is restored to its previous state at the end, so a grid that was not drawing stays
    // that way.
    const bool drawing = grid.redraw();
    grid.setRedraw(false);
    // Assigning a fresh grid drops all earlier content. setModified(false) at the end marks the
    // new one as unmodified.
    grid = DishGrid(rows, layout.cols());
    grid.fontName = layout.fontName.toString();
    grid.setRowHeight(0, layout.headerRowHeight);
    WriteRowLabels(grid, layout.labels, labelledDishes, config.MagazineSize);
    for (const ColumnDef& def : layout.columns) {
        applyColumn(grid, def);
    }
    if (const QString header = UncertaintyHeader(layout, config); !header.isEmpty()) {
        grid.setCell(0, layout.uncertainty.col, header);
    }
    if (layout.labels == RowLabels::AlphaBetaBlocks) {
        ColourAlphaBetaHalves(grid);
    }
    grid.setRow(1);
    grid.setCol(1);
    grid.setModified(false);
    grid.setRedraw(drawing);
}

// 12 rows give a half of 5, and fewer than 2 rows give 0.
int AlphaBetaHalf(const DishGrid& grid) {
    return std::max(0, (grid.rows() - 2) / 2);
}

int BetaRowOfDish(const DishGrid& grid, int dish) {
    // Dishes count from 1: with half 5, the rows are header 0, alpha 1 to 5, separator 6, so dish
    // 1's beta row is 7.
    return AlphaBetaHalf(grid) + 1 + dish;
}
