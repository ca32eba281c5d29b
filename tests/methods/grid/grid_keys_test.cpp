/*
 * Unit-tests the grid key helpers without any windows. GridKeyActionOf maps a key code plus
 * modifier bits to an action, and KeyCodeOf and ShiftStateOf turn a QKeyEvent into those codes.
 * CopyGridBlock, PasteGridBlock and ClearGridSelection move text between a DishGrid selection and
 * tab-and-line-break text. CopyGridBlock writes the copied bounds into a CopyBlock, and
 * PasteGridBlock takes the shape from that block to decide how much to write from the cursor.
 * numberedGrid stores "r.c" in every cell, so any moved value shows where it came from.
 */
#include "methods/grid/grid_keys.h"

#include "core/dish_grid.h"
#include "core/program.h"

#include <QKeyEvent>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Short aliases keep each case table entry on one line.
constexpr int kShift = kShiftBit, kCtrl = kCtrlBit, kAlt = kAltBit;

// Turns actions into strings so EXPECT_STREQ prints a readable mismatch. The final return covers
// values outside the enum.
const char* nameOf(GridKeyAction action) {
    switch (action) {
        case GridKeyAction::None:
            return "none";
        case GridKeyAction::Copy:
            return "copy";
        case GridKeyAction::Paste:
            return "paste";
        case GridKeyAction::Swallow:
            return "swallow";
        case GridKeyAction::Edit:
            return "edit";
        case GridKeyAction::Clear:
            return "clear";
    }
    return "?";
}

// A grid whose cell (r, c) holds "r.c".
DishGrid numberedGrid(int rows = 12, int cols = 8) {
    DishGrid grid(rows, cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            grid.setCell(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
        }
    }
    return grid;
}

// Sets both the cursor and the selection end. Row and col need not lie above and to the left of
// rowSel and colSel.
void select(DishGrid& grid, int row, int col, int rowSel, int colSel) {
    grid.setRow(row);
    grid.setCol(col);
    grid.setRowSel(rowSel);
    grid.setColSel(colSel);
}

}  // namespace

TEST(GridKeyActionOf, ExactModifiersPickTheAction) {
    struct Case {
        int key;
        int shift;
        GridKeyAction action;
    };
    using A = GridKeyAction;
    // Copy, Paste and Swallow (88 and 9) need exactly Ctrl, so any extra modifier gives None. 13
    // is Edit under every listed combination except Ctrl alone. 46 is Clear with no modifier,
    // Shift or Ctrl.
    const Case cases[] = {
        {67, kCtrl, A::Copy},
        {67, kCtrl | kShift, A::None},
        {67, 0, A::None},
        {67, kCtrl | kAlt, A::None},
        {86, kCtrl, A::Paste},
        {86, kCtrl | kAlt, A::None},
        {86, kShift, A::None},
        {88, kCtrl, A::Swallow},
        {88, 0, A::None},
        {13, 0, A::Edit},
        {13, kShift, A::Edit},
        {13, kAlt, A::Edit},
        {13, kCtrl | kShift, A::Edit},
        {13, kCtrl, A::None},
        {46, 0, A::Clear},
        {46, kShift, A::Clear},
        {46, kCtrl, A::Clear},
        {9, kCtrl, A::Swallow},
        {9, 0, A::None},
        {68, kCtrl, A::None},
        {40, 0, A::None},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(nameOf(GridKeyActionOf(c.key, c.shift)), nameOf(c.action))
            << "key " << c.key << " shift " << c.shift;
    }
}

TEST(GridKeyActionOf, QtKeysMapToTheOldCodes) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int code;
        int shift;
    };
    // Keypad Enter maps to 13 just like Return, and the keypad modifier adds no shift bit.
    const Case cases[] = {
        {Qt::Key_C, Qt::ControlModifier, 67, kCtrl},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, 67, kCtrl | kShift},
        {Qt::Key_V, Qt::ControlModifier | Qt::AltModifier, 86, kCtrl | kAlt},
        {Qt::Key_X, Qt::ControlModifier, 88, kCtrl},
        {Qt::Key_Return, Qt::NoModifier, 13, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 13, 0},
        {Qt::Key_Delete, Qt::ShiftModifier, 46, kShift},
        {Qt::Key_Tab, Qt::ControlModifier, 9, kCtrl},
        {Qt::Key_Down, Qt::NoModifier, 40, 0},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(KeyCodeOf(event), c.code) << c.code;
        EXPECT_EQ(ShiftStateOf(event.modifiers()), c.shift) << c.code;
    }
}

TEST(GridBlocks, CopyOfThreeByTwoPastedOnOneCellFillsTheSameShape) {
    DishGrid source = numberedGrid();
    CopyBlock block;
    // Rows 2..4 by columns 1..2: cells are joined by tabs and rows by \r, with no trailing break.
    select(source, 2, 1, 4, 2);
    const QString text = CopyGridBlock(source, block);
    EXPECT_EQ(text, u"2.1\t2.2\r3.1\t3.2\r4.1\t4.2"_qs);
    EXPECT_EQ(block.ClipRow, 2);
    EXPECT_EQ(block.ClipRowSel, 4);
    EXPECT_EQ(block.ClipCol, 1);
    EXPECT_EQ(block.ClipColSel, 2);

    DishGrid target(12, 8);
    // One-cell selection: the paste takes its 3x2 shape from block, so rowSel becomes 5+2=7 and
    // colSel becomes 2+1=3.
    select(target, 5, 2, 5, 2);
    PasteGridBlock(target, block, text);
    EXPECT_EQ(target.rowSel(), 7);
    EXPECT_EQ(target.colSel(), 3);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(target.cell(5 + r, 2 + c), source.cell(2 + r, 1 + c)) << r << "," << c;
        }
    }
    // Row 8 and column 4 lie just past the pasted block and stay empty.
    EXPECT_EQ(target.cell(8, 2), QString());
    EXPECT_EQ(target.cell(5, 4), QString());
}

TEST(GridBlocks, AReversedCopyRemembersItsSizeAndPastesTheSameBlock) {
    DishGrid source = numberedGrid();
    CopyBlock block;
    select(source, 4, 2, 2, 1);  // dragged from bottom-right to top-left
    // The copy orders the bounds, so the text matches a forward copy. Pasting at (1,4) then ends
    // at (3,5) with the bottom-right value "4.2".
    const QString text = CopyGridBlock(source, block);
    EXPECT_EQ(text, u"2.1\t2.2\r3.1\t3.2\r4.1\t4.2"_qs);
    DishGrid target(12, 8);
    select(target, 1, 4, 1, 4);
    PasteGridBlock(target, block, text);
    EXPECT_EQ(target.cell(3, 5), u"4.2"_qs);
}

TEST(GridBlocks, BeforeAnyCopyAPasteFillsTheOneCell) {
    DishGrid target(6, 6);
    select(target, 2, 2, 2, 2);
    // A default CopyBlock gives a one-cell shape, so only the text before the first tab is written
    // and the selection stays at (2,2).
    PasteGridBlock(target, CopyBlock{}, u"a\tb\rc"_qs);
    EXPECT_EQ(target.rowSel(), 2);
    EXPECT_EQ(target.colSel(), 2);
    EXPECT_EQ(target.cell(2, 2), u"a"_qs);
    EXPECT_EQ(target.cell(2, 3), QString());
}

TEST(GridBlocks, OneColumnFillsDownEveryRowWithoutBreaksInACell) {
    // A one-cell block over rows 3..6 and columns 2..3 repeats the text down column 2 of every row
    // and leaves column 3 alone.
    CopyBlock block{2, 2, 3, 3};  // one cell
    DishGrid target(10, 6);
    select(target, 3, 2, 6, 3);
    PasteGridBlock(target, block, u"VZO"_qs);
    for (int r = 3; r <= 6; ++r) {
        EXPECT_EQ(target.cell(r, 2), u"VZO"_qs) << r;
        EXPECT_EQ(target.cell(r, 3), QString()) << "only the current column, row " << r;
    }
    // With a three-row, one-column block the line breaks become spaces. \r\n counts as one break
    // and the trailing \n adds the last space, giving "1 2 3 ".
    block = {1, 3, 3, 3};  // three rows of one column
    PasteGridBlock(target, block, u"1\r2\r\n3\n"_qs);
    for (int r = 3; r <= 6; ++r) {
        EXPECT_FALSE(target.cell(r, 2).contains(QRegularExpression(u"[\t\r\n]"_qs))) << r;
    }
    EXPECT_EQ(target.cell(3, 2), u"1 2 3 "_qs);
}

TEST(GridBlocks, MultiColumnBlockOverASelectionOrAnUpwardSelectionChangesNothing) {
    DishGrid target = numberedGrid();
    const DishGrid before = target;
    select(target, 3, 2, 5, 3);
    // A 2x2 block over a 3x2 selection, and a one-column block over a selection dragged upward
    // (rowSel 3 above row 5), must both leave every cell as it was.
    PasteGridBlock(target, CopyBlock{1, 2, 1, 2}, u"x\ty\rz\tw"_qs);
    select(target, 5, 2, 3, 2);
    PasteGridBlock(target, CopyBlock{1, 1, 2, 2}, u"x"_qs);
    for (int r = 0; r < target.rows(); ++r) {
        for (int c = 0; c < target.cols(); ++c) {
            EXPECT_EQ(target.cell(r, c), before.cell(r, c)) << r << "," << c;
        }
    }
}

TEST(GridBlocks, LineBreaksOfAnyKindSplitAPastedBlock) {
    DishGrid target(8, 6);
    select(target, 1, 1, 1, 1);
    // Both \r\n and \n end a row, so the text fills the 2x2 block starting at (1,1).
    PasteGridBlock(target, CopyBlock{1, 2, 1, 2}, u"a\tb\r\nc\td\n"_qs);
    EXPECT_EQ(target.cell(1, 1), u"a"_qs);
    EXPECT_EQ(target.cell(1, 2), u"b"_qs);
    EXPECT_EQ(target.cell(2, 1), u"c"_qs);
    EXPECT_EQ(target.cell(2, 2), u"d"_qs);
}

TEST(GridBlocks, ClearCountsUpOnly) {
    DishGrid grid = numberedGrid();
    // Clears rows 2..3 and columns 2..4; the neighbours below and to the right keep their values.
    select(grid, 2, 2, 3, 4);
    ClearGridSelection(grid);
    for (int r = 2; r <= 3; ++r) {
        for (int c = 2; c <= 4; ++c) {
            EXPECT_EQ(grid.cell(r, c), QString()) << r << "," << c;
        }
    }
    EXPECT_EQ(grid.cell(4, 2), u"4.2"_qs);
    EXPECT_EQ(grid.cell(2, 5), u"2.5"_qs);

    DishGrid reversed = numberedGrid();
    // The clear counts only upward from the cursor, so with this reversed selection the checked
    // cells (5,4) and (6,5) keep their values.
    select(reversed, 6, 5, 4, 3);  // dragged up and to the left
    ClearGridSelection(reversed);
    EXPECT_EQ(reversed.cell(5, 4), u"5.4"_qs);
    EXPECT_EQ(reversed.cell(6, 5), u"6.5"_qs);
}
