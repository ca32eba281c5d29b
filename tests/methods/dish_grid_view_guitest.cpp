/*
 * Tests the table that shows a DishGrid: the twip-to-pixel conversion, the model that turns grid
 * row 0 and column 0 into headers so that grid cell (r, c) is model index (r − 1, c − 1), and the
 * view, which follows the grid's widths, enabled state and selection through grid.onChange and
 * writes the operator's selection back into the grid. The view tests check both directions of that
 * selection path, the key handler's first look at keys, and how header text is wrapped, cut and
 * drawn inside its section. Some tests show the view because mouse clicks and pixel checks need
 * real geometry.
 */
#include "core/automat_config.h"
#include "core/dish_grid.h"
#include "core/method_layout.h"
#include "methods/grid/dish_grid_model.h"
#include "methods/grid/dish_grid_view.h"
#include "methods/grid/method_grid_setup.h"

#include <QBrush>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A 5 x 6 grid: headers "h1".."h5", labels "1".."4", cells "r<row>c<col>".
DishGrid sampleGrid() {
    // Grid row 0 and column 0 are the fixed header row and label column, so models built on this
    // grid have 4 rows and 5 columns.
    DishGrid grid(5, 6);
    for (int c = 0; c < 6; ++c) {
        // Column 0 gets "h0" here; that corner cell has no header section in the model.
        grid.setCell(0, c, QStringLiteral("h%1").arg(c));
    }
    for (int r = 1; r < 5; ++r) {
        grid.setCell(r, 0, QString::number(r));
        for (int c = 1; c < 6; ++c) {
            // The text uses grid coordinates, so model index (1, 2) reads "r2c3".
            grid.setCell(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
        }
    }
    return grid;
}

// row and col are the grid's anchor cell; rowSel and colSel are the other corner, the end that
// moves and that the view shows as current.
struct Selection {
    int row, col, rowSel, colSel;
};

Selection selectionOf(const DishGrid& grid) {
    return {grid.row(), grid.col(), grid.rowSel(), grid.colSel()};
}

void expectSelection(const DishGrid& grid, Selection expected, const char* what) {
    const Selection s = selectionOf(grid);
    EXPECT_EQ(s.row, expected.row) << what;
    EXPECT_EQ(s.col, expected.col) << what;
    EXPECT_EQ(s.rowSel, expected.rowSel) << what;
    EXPECT_EQ(s.colSel, expected.colSel) << what;
}

}  // namespace

TEST(TwipsToPixels, FifteenTwipsPerPixelAt96Dpi) {
    // At 96 dpi one inch is 1440 twips and 96 pixels, 15 twips per pixel: 300 gives 20, 1100 / 15
    // = 73.3 gives 73, and at 192 dpi 300 / 7.5 gives 40.
    EXPECT_EQ(TwipsToPixels(300), 20);
    EXPECT_EQ(TwipsToPixels(600), 40);
    EXPECT_EQ(TwipsToPixels(0), 0);
    EXPECT_EQ(TwipsToPixels(1100), 73);
    EXPECT_EQ(TwipsToPixels(300, 192.0), 40);
}

TEST(DishGridModel, RowZeroAndColumnZeroAreTheHeaders) {
    DishGrid grid = sampleGrid();
    // The carriage return inside a grid header comes out of headerData as a newline, so the header
    // can wrap there.
    grid.setCell(0, 3, QStringLiteral("NMP\rKSN"));
    DishGridModel model(grid);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 5);
    // Header section 0 is grid column 1, and vertical section 3 is grid row 4, whose label is "4".
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("h1"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("NMP\nKSN"));
    EXPECT_EQ(model.headerData(3, Qt::Vertical).toString(), QStringLiteral("4"));
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), QStringLiteral("r2c3"));
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
}

TEST(DishGridModel, AlignmentColoursAndPicture) {
    DishGrid grid = sampleGrid();
    grid.setCell(1, 2, QStringLiteral("12,5"));
    grid.setColAlignment(3, DishGrid::Alignment::Left);
    grid.setCell(1, 3, QStringLiteral("7"));
    grid.setCellAlignment(0, 4, DishGrid::Alignment::Left);
    grid.setCellBackColor(2, 2, QColor(255, 255, 0));
    grid.setCellForeColor(2, 2, QColor(0, 0, 0));
    QImage picture(19, 34, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    grid.setCellPicture(0, 5, picture);
    DishGridModel model(grid);
    // The alignment role's value is read back as an int and turned into flags for comparison.
    const auto align = [](const QVariant& v) { return Qt::Alignment(v.toInt()); };

    struct Case {
        const char* what;
        QVariant value;
        Qt::Alignment expected;
    };
    // Model (0, 1) is grid (1, 2) holding "12,5", so a comma decimal counts as a number under
    // general alignment; model (0, 2) is grid (1, 3), whose column was set to left; header section
    // 3 is grid column 4, whose header cell was set to left.
    const Case cases[] = {
        {"general number", model.data(model.index(0, 1), Qt::TextAlignmentRole),
         Qt::AlignRight | Qt::AlignVCenter},
        {"general text", model.data(model.index(1, 0), Qt::TextAlignmentRole),
         Qt::AlignLeft | Qt::AlignVCenter},
        {"left column with a number", model.data(model.index(0, 2), Qt::TextAlignmentRole),
         Qt::AlignLeft | Qt::AlignVCenter},
        {"general header", model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole),
         Qt::AlignCenter},
        {"left header cell", model.headerData(3, Qt::Horizontal, Qt::TextAlignmentRole),
         Qt::AlignLeft | Qt::AlignVCenter},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(align(c.value), c.expected) << c.what;
    }
    // The colours set on grid cell (2, 2) appear on model index (1, 1).
    EXPECT_EQ(model.data(model.index(1, 1), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(255, 255, 0));
    EXPECT_EQ(model.data(model.index(1, 1), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(0, 0, 0));
    // A cell without a colour gives an invalid value, so the view's own default brush applies.
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::BackgroundRole).isValid());
    // Header section 4 is grid column 5, whose picture comes back as a pixmap of the same 19 × 34
    // size.
    EXPECT_EQ(model.headerData(4, Qt::Horizontal, Qt::DecorationRole).value<QPixmap>().size(),
              QSize(19, 34));
}

TEST(DishGridModel, DetachLeavesTheGridAlone) {
    DishGrid grid = sampleGrid();
    DishGridModel model(grid);
    // Building the model installs grid.onChange; detach removes it and empties the model, so the
    // edit at the end of the test reaches no model.
    EXPECT_TRUE(static_cast<bool>(grid.onChange));
    model.detach();
    EXPECT_FALSE(static_cast<bool>(grid.onChange));
    EXPECT_EQ(model.rowCount(), 0);
    grid.setCell(1, 1, QStringLiteral("x"));  // reaches no model
}

class DishGridViewTest : public ::testing::Test {
protected:
    // The grid is declared before the view, so it exists when the view binds to it, and the view
    // is destroyed first.
    DishGrid grid = sampleGrid();
    DishGridView view{grid};
    QItemSelectionModel& selection() { return *view.selectionModel(); }
    QModelIndex index(int row, int col) { return view.model()->index(row, col); }
    // Converting at the view's own logical DPI keeps the expected widths right on any screen.
    int px(int twips) { return TwipsToPixels(twips, view.logicalDpiX()); }
};

TEST_F(DishGridViewTest, WidthsHeightsAndHiddenColumns) {
    // Grid column 0's width sets the vertical header's width, and row 0's height fixes the
    // horizontal header's height, minimum and maximum alike.
    grid.setColWidth(0, 750);
    grid.setRowHeight(0, 600);
    // A width of 0 hides the column; grid column 2 is view column 1.
    grid.setColWidth(2, 0);
    grid.setColWidth(3, 1100);
    EXPECT_EQ(view.verticalHeader()->minimumWidth(), px(750));
    EXPECT_EQ(view.horizontalHeader()->minimumHeight(), px(600));
    EXPECT_EQ(view.horizontalHeader()->maximumHeight(), px(600));
    EXPECT_TRUE(view.isColumnHidden(1));
    EXPECT_EQ(view.columnWidth(2), px(1100));
    EXPECT_FALSE(view.isColumnHidden(2));

    // A reshape (a new series) keeps the hidden column hidden.
    grid.setRows(8);
    // setRows(8) keeps the header row, so the model has 7 rows and the stored widths are applied
    // again.
    EXPECT_EQ(view.model()->rowCount(), 7);
    EXPECT_TRUE(view.isColumnHidden(1));
    EXPECT_EQ(view.columnWidth(2), px(1100));

    grid.setColWidth(2, 500);
    // A width above 0 shows the column again at its new width.
    EXPECT_FALSE(view.isColumnHidden(1));
    EXPECT_EQ(view.columnWidth(1), px(500));
}

TEST_F(DishGridViewTest, EnabledFollowsTheGrid) {
    grid.setEnabled(false);
    EXPECT_FALSE(view.isEnabled());
    grid.setEnabled(true);
    EXPECT_TRUE(view.isEnabled());
}

TEST_F(DishGridViewTest, TheProgramsCurrentCellAndSelectionAreShown) {
    grid.setRow(3);
    grid.setCol(2);
    // Grid (3, 2) is view index (2, 1), and a single cell is both the current index and the whole
    // selection.
    EXPECT_EQ(selection().currentIndex(), index(2, 1));
    EXPECT_TRUE(selection().isSelected(index(2, 1)));
    EXPECT_EQ(selection().selectedIndexes().size(), 1);

    grid.setRow(1);
    grid.setCol(4);
    grid.setRowSel(3);
    grid.setColSel(2);
    EXPECT_EQ(selection().currentIndex(), index(2, 1)) << "the moving end is current";
    // Grid rows 1 to 3 and columns 2 to 4 make a 3 × 3 block of 9 cells; view index (0, 3) is its
    // corner at grid (1, 4).
    EXPECT_EQ(selection().selectedIndexes().size(), 9);
    EXPECT_TRUE(selection().isSelected(index(0, 3)));
    EXPECT_TRUE(selection().isSelected(index(2, 1)));
    expectSelection(grid, {1, 4, 3, 2}, "showing does not move the grid's own corners");

    // The fixed row and column have no view cell; the grid keeps its column 0.
    grid.setRow(2);
    grid.setCol(0);
    // Grid column 0 has no view cell, so the current index sits at view column 0, which is grid
    // column 1, while the grid keeps column 0 and both its corners collapse to (2, 0).
    EXPECT_EQ(selection().currentIndex(), index(1, 0));
    expectSelection(grid, {2, 0, 2, 0}, "current cell in the label column");
}

TEST_F(DishGridViewTest, TheOperatorsSelectionBecomesTheGrids) {
    selection().setCurrentIndex(index(1, 2), QItemSelectionModel::ClearAndSelect);
    // View index (1, 2) becomes grid cell (2, 3), written to both corners.
    expectSelection(grid, {2, 3, 2, 3}, "single cell");

    // Dragged from the top left to the bottom right: the anchor is where it started.
    selection().select(QItemSelection(index(0, 1), index(2, 3)),
                       QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves only the current index, so the selected block stays and its current end
    // becomes rowSel and colSel.
    selection().setCurrentIndex(index(2, 3), QItemSelectionModel::NoUpdate);
    expectSelection(grid, {1, 2, 3, 4}, "dragged down and right");

    // Dragged from the bottom right up to the top left.
    selection().select(QItemSelection(index(0, 1), index(2, 3)),
                       QItemSelectionModel::ClearAndSelect);
    selection().setCurrentIndex(index(0, 1), QItemSelectionModel::NoUpdate);
    expectSelection(grid, {3, 4, 1, 2}, "dragged up and left");
    // The clip covers grid rows 1 to 3 and columns 2 to 4 in the same order whichever way the
    // block was dragged, with tabs between cells and carriage returns between rows.
    EXPECT_EQ(grid.clip(), QStringLiteral("r1c2\tr1c3\tr1c4\rr2c2\tr2c3\tr2c4\rr3c2\tr3c3\tr3c4"));
}

TEST_F(DishGridViewTest, KeyHandlerComesFirst) {
    int offered = 0;
    // The handler sees each key before the table does; returning true consumes it, so Return
    // leaves the cell alone while Down moves both corners from row 1 to row 2.
    view.keyHandler = [&](QKeyEvent& event) {
        ++offered;
        return event.key() == Qt::Key_Return;
    };
    grid.setRow(1);
    grid.setCol(1);
    QTest::keyClick(&view, Qt::Key_Return);
    expectSelection(grid, {1, 1, 1, 1}, "consumed");
    QTest::keyClick(&view, Qt::Key_Down);
    expectSelection(grid, {2, 1, 2, 1}, "passed on to the table");
    // Both keys were offered, including the one passed on.
    EXPECT_EQ(offered, 2);
}

TEST(DishGridViewMouse, ClipOfABlockOverHiddenColumns) {
    // Mereni4's masses in columns 6 and 7 are hidden; a block dragged across them carries them.
    AutomatConfig config;
    // Three dishes give the Mereni4 grid data rows 1 to 3.
    config.DishCount = 3;
    config.MagazineSize = 16;
    DishGrid grid;
    BuildMethodGrid(grid, Mereni4Layout(), config);
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c < grid.cols(); ++c) {
            // Each cell's text is "<row>.<col>" in grid coordinates, so the clip shows which cells
            // were taken.
            grid.setCell(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
        }
    }
    DishGridView view(grid);
    view.resize(1600, 400);
    view.show();
    // Clicks need real cell rectangles, so the test waits until the shown view is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // View columns 5 and 6 are grid columns 6 and 7.
    ASSERT_TRUE(view.isColumnHidden(5));
    ASSERT_TRUE(view.isColumnHidden(6));

    const auto centre = [&](int row, int col) {
        // Grid coordinates become view coordinates by subtracting one from the row and the column.
        return view.visualRect(view.model()->index(row - 1, col - 1)).center();
    };
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre(1, 5));
    // Shift-click extends the block from the anchor at grid (1, 5) to (2, 8), across the hidden
    // columns, whose text the clip still carries.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(2, 8));
    expectSelection(grid, {1, 5, 2, 8}, "click, then shift-click");
    EXPECT_EQ(grid.clip(), QStringLiteral("1.5\t1.6\t1.7\t1.8\r2.5\t2.6\t2.7\t2.8"));
}

TEST(HeadingLines, WrapAtBlanksAndCutTheEndOnly) {
    const QFont font(QStringLiteral("Arial"), 9);
    const QFontMetrics m(font);
    const int line = m.lineSpacing();
    const QString efficiency = QStringLiteral("Účinnosť [1/(s.Bq)]");
    // Two pixels more than the wider word let each word fit a line while the whole heading does
    // not, which the assert checks.
    const int twoWords = std::max(m.horizontalAdvance(QStringLiteral("Účinnosť")),
                                  m.horizontalAdvance(QStringLiteral("[1/(s.Bq)]"))) +
                         2;
    ASSERT_LT(twoWords, m.horizontalAdvance(efficiency));

    struct Case {
        const char* name;
        QString text;
        QSize room;
        QStringList lines;
    };
    const Case cases[] = {
        {"room for one line",
         efficiency,
         {m.horizontalAdvance(efficiency) + 2, 3 * line},
         {efficiency}},
        {"two lines",
         efficiency,
         {twoWords, 2 * line},
         {QStringLiteral("Účinnosť"), QStringLiteral("[1/(s.Bq)]")}},
        {"the grid's own line break",
         QStringLiteral("NMP\nKSN"),
         {200, 3 * line},
         {QStringLiteral("NMP"), QStringLiteral("KSN")}},
        {"an empty heading", QString(), {200, 3 * line}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeadingLines(c.text, font, c.room), c.lines) << c.name;
    }

    // One line of room: the start shows, the rest goes into an ellipsis.
    for (const int height : {line, line / 2}) {
        // With a line's height or less there is room for a single line, which must start with the
        // heading's first letters, end in an ellipsis and fit the width.
        const QStringList cut = HeadingLines(efficiency, font, {twoWords, height});
        ASSERT_EQ(cut.size(), 1) << "height " << height;
        EXPECT_TRUE(cut[0].startsWith(QStringLiteral("Úči"))) << cut[0].toStdString();
        EXPECT_TRUE(cut[0].endsWith(QChar(0x2026))) << cut[0].toStdString();
        EXPECT_LE(m.horizontalAdvance(cut[0]), twoWords);
    }

    // A word wider than the column breaks inside and keeps every letter.
    const QString word = QStringLiteral("Koncentrácia");
    // The column is as wide as "Koncen", so the word has to break inside, its parts joining back
    // into the whole word and each fitting the width.
    const int narrow = m.horizontalAdvance(QStringLiteral("Koncen"));
    const QStringList broken = HeadingLines(word, font, {narrow, 4 * line});
    EXPECT_EQ(broken.join(QString()), word);
    EXPECT_GT(broken.size(), 1);
    for (const QString& part : broken) {
        EXPECT_LE(m.horizontalAdvance(part), narrow) << part.toStdString();
    }
}

TEST(DishGridHeader, TheBetaHeadingsWrapInTheTallRowAndStartVisibly) {
    AutomatConfig config;
    config.DishCount = 3;
    config.MagazineSize = 16;
    DishGrid grid;
    BuildMethodGrid(grid, Mereni4Layout(), config);
    DishGridView view(grid);
    view.resize(1600, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The cast is null unless the view installs a DishGridHeader as its horizontal header.
    auto* header = qobject_cast<DishGridHeader*>(view.horizontalHeader());
    ASSERT_NE(header, nullptr);
    const QFontMetrics m(header->font());

    // Every heading begins with its own first letters and stays inside its section.
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section)) {
            continue;
        }
        // Header section s is grid column s + 1; its trimmed heading's first letter must begin the
        // first line.
        const QString heading = grid.cell(0, section + 1).trimmed();
        const QStringList lines = header->sectionLines(section);
        ASSERT_FALSE(lines.isEmpty()) << heading.toStdString();
        EXPECT_TRUE(lines[0].startsWith(heading.left(1))) << heading.toStdString();
        // All lines must fit the header's height, and each must be strictly narrower than its
        // section.
        EXPECT_LE(static_cast<int>(lines.size()) * m.lineSpacing(), header->height())
            << heading.toStdString();
        for (const QString& line : lines) {
            EXPECT_LT(m.horizontalAdvance(line), header->sectionSize(section))
                << heading.toStdString();
        }
    }
    constexpr int kEfficiency = 8;  // grid column 9
    EXPECT_EQ(header->sectionLines(kEfficiency),
              (QStringList{QStringLiteral("Účinnosť"), QStringLiteral("[1/(s.Bq)]")}));

    // Drawn: the text's ink keeps clear of both edges of its section instead of being cut there.
    const QImage image = header->grab().toImage();
    // The grabbed image uses header coordinates, so the section's left edge from the viewport is
    // also its first pixel column in the image.
    const int left = header->sectionViewportPosition(kEfficiency);
    const int right = left + header->sectionSize(kEfficiency) - 1;
    int firstInk = -1, lastInk = -1;
    for (int x = left; x <= right; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // A pixel with a gray level below 110 counts as ink; scanning columns left to right,
            // firstInk keeps the first column with ink and lastInk the last.
            if (qGray(image.pixel(x, y)) < 110) {
                firstInk = firstInk < 0 ? x : firstInk;
                lastInk = x;
            }
        }
    }
    ASSERT_GE(firstInk, 0) << "no text drawn";
    // The ink keeps at least 3 pixels from each edge of the section.
    EXPECT_GE(firstInk - left, 3);
    EXPECT_GE(right - lastInk, 3);
    const int widest = std::max(m.horizontalAdvance(QStringLiteral("Účinnosť")),
                                m.horizontalAdvance(QStringLiteral("[1/(s.Bq)]")));
    // An ink span no wider than the wider word plus 2 shows the heading was drawn in its two
    // wrapped lines, not as one line across the section.
    EXPECT_LE(lastInk - firstInk + 1, widest + 2) << "one line as wide as the section";
}
