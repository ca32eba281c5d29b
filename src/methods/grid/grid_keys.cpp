/*
 * Turns key presses on a method window's grid into grid commands and carries out the copy, paste
 * and clear commands it shares with the menu. KeyCodeOf and ShiftStateOf reduce a Qt key event to
 * a numeric key code and a Shift/Ctrl/Alt bit set. GridKeyActionOf looks that pair up in a fixed
 * table, and GridKeyCommand runs the action it finds. Copy records the selected block's corners in
 * the program's clip block, and paste and clear use that remembered size to widen a single
 * selected cell into a block. Paste, clear and Delete first ask RefusedOverHandledDish and change
 * nothing when it refuses.
 */
#include "methods/grid/grid_keys.h"

#include "core/dish_grid.h"
#include "core/program.h"
#include "core/row_colouring.h"
#include "methods/grid/dish_cell_editor.h"
#include "methods/toolbar/series_guard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// These are the codes KeyCodeOf produces: letters as their capital ASCII code, Enter 13, Delete
// 46, Tab 9.
constexpr int kKeyC = 67, kKeyV = 86, kKeyX = 88, kKeyEnter = 13, kKeyDelete = 46, kKeyTab = 9;
// The configured MethodId under which recolourRa226 acts.
constexpr int kRa226MethodId = 2;

// Shift states a row accepts: exactly Ctrl, anything but exactly Ctrl, or any.
enum class Shift { CtrlOnly, NotCtrlOnly, Any };

// One table entry: a key code, the shift states it accepts and the action it triggers.
struct KeyRow {
    int keyCode;
    Shift shift;
    GridKeyAction action;
};
// GridKeyActionOf takes the first matching entry. Ctrl+X and Ctrl+Tab map to Swallow, which does
// nothing but still consumes the key.
constexpr std::array<KeyRow, 6> kKeys{{
    {kKeyC, Shift::CtrlOnly, GridKeyAction::Copy},
    {kKeyV, Shift::CtrlOnly, GridKeyAction::Paste},
    {kKeyX, Shift::CtrlOnly, GridKeyAction::Swallow},
    {kKeyEnter, Shift::NotCtrlOnly, GridKeyAction::Edit},
    {kKeyDelete, Shift::Any, GridKeyAction::Clear},
    {kKeyTab, Shift::CtrlOnly, GridKeyAction::Swallow},
}};

// The shift argument is the bit set from ShiftStateOf, so Ctrl+Shift+C is not Copy, while Enter
// with Shift or with Ctrl+Alt still edits.
bool shiftMatches(Shift rule, int shift) {
    switch (rule) {
        case Shift::CtrlOnly:
            return shift == kCtrlBit;
        case Shift::NotCtrlOnly:
            return shift != kCtrlBit;
        case Shift::Any:
            return true;
    }
    return false;
}

// Every kind of line break a clipboard may carry (CR LF, LF, vertical tab, form feed, NEL, the
// Unicode line and paragraph separators) as the grid's CR between rows.
QString normalisedLineBreaks(QString text) {
    // CR LF is folded first so that it becomes one CR rather than two row breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    static const QRegularExpression breaks(
        QStringLiteral("[\\n\\v\\f\\x{0085}\\x{2028}\\x{2029}]"));
    text.replace(breaks, QStringLiteral("\r"));
    return text;
}

bool singleCell(const DishGrid& grid) {
    return grid.row() == grid.rowSel() && grid.col() == grid.colSel();
}

// The selection, a single selected cell standing for a block of the remembered size with its
// top-left there.
CellBlock widenedSelection(const DishGrid& grid, const CopyBlock& block) {
    if (!singleCell(grid)) {
        return {grid.row(), grid.col(), grid.rowSel(), grid.colSel()};
    }
    // Worked example: a remembered block of rows 3..5 and column 2 widens a single cell at (7, 4)
    // to (7,4)..(9,4). The abs keeps the size right when the block was copied with its anchor
    // below or right of its moving end.
    return {grid.row(), grid.col(), grid.row() + std::abs(block.ClipRowSel - block.ClipRow),
            grid.col() + std::abs(block.ClipColSel - block.ClipCol)};
}

// Returns whether it widened anything. Only the moving end moves; the anchor stays.
bool widenSingleCell(DishGrid& grid, const CopyBlock& block) {
    if (!singleCell(grid)) {
        return false;
    }
    const CellBlock widened = widenedSelection(grid, block);
    grid.setRowSel(widened.lastRow);
    grid.setColSel(widened.lastCol);
    return true;
}

// The cells a paste writes: the widened single cell, the current column of the selected rows
// under a one-column block, else none.
CellBlock pastedCells(const DishGrid& grid, const CopyBlock& block) {
    const int row = grid.row(), col = grid.col();
    if (singleCell(grid)) {
        return widenedSelection(grid, block);
    }
    // With several cells selected, a one-column copied block fills the current column over the
    // selected rows. Otherwise the block ends one row above its start, an empty range.
    if (block.ClipColSel == block.ClipCol) {
        return {row, col, grid.rowSel(), col};
    }
    return {row, col, row - 1, col};
}

// The Ra-226 rows take their colour from their codes again after a paste.
void recolourRa226(DishGrid& keyGrid) {
    // Acts only under that method id and only when the window trasa01 is loaded. The loop stops at
    // the shorter of the two grids. keyGrid's redraw state is restored afterwards, while ra226 is
    // set to redraw regardless.
    MethodWindows& windows = program().methodWindows;
    if (program().config.MethodId != kRa226MethodId ||
        !windows.isLoaded(QStringLiteral("trasa01"))) {
        return;
    }
    DishGrid& ra226 = windows.get(QStringLiteral("trasa01")).grid();
    const bool drawing = keyGrid.redraw();
    keyGrid.setRedraw(false);
    ra226.setRedraw(false);
    for (int row = 1; row < std::min(keyGrid.rows(), ra226.rows()); ++row) {
        ColourGridRow(ra226, ColourSchemeForCode(ra226.cell(row, 1)), row);
    }
    ra226.setRedraw(true);
    keyGrid.setRedraw(drawing);
}

}  // namespace

// Entries are checked in table order, and None is returned when no entry matches.
GridKeyAction GridKeyActionOf(int keyCode, int shift) {
    for (const KeyRow& row : kKeys) {
        if (row.keyCode == keyCode && shiftMatches(row.shift, shift)) {
            return row.action;
        }
    }
    return GridKeyAction::None;
}

// Letters and digits map to their ASCII codes, so Qt::Key_C gives 67. Arrows give 37..40, Backtab
// counts as Tab, and any other key gives 0, which no table entry matches.
int KeyCodeOf(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return 'A' + (key - Qt::Key_A);
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return '0' + (key - Qt::Key_0);
    }
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kKeyEnter;
        case Qt::Key_Delete:
            return kKeyDelete;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return kKeyTab;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        default:
            return 0;
    }
}

int ShiftStateOf(Qt::KeyboardModifiers modifiers) {
    return (modifiers.testFlag(Qt::ShiftModifier) ? kShiftBit : 0) |
           (modifiers.testFlag(Qt::ControlModifier) ? kCtrlBit : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? kAltBit : 0);
}

// The corners are stored as the grid holds them, anchor and moving end unordered. The grid's clip
// text of the selection is then returned.
QString CopyGridBlock(DishGrid& grid, CopyBlock& block) {
    block.ClipCol = static_cast<qint16>(grid.col());
    block.ClipColSel = static_cast<qint16>(grid.colSel());
    block.ClipRow = static_cast<qint16>(grid.row());
    block.ClipRowSel = static_cast<qint16>(grid.rowSel());
    return grid.clip();
}

void PasteGridBlock(DishGrid& grid, const CopyBlock& block, const QString& text) {
    // A single cell is widened to the remembered block size, and the grid's setClip spreads the
    // text over it. Otherwise a one-column block writes the whole text into each selected row of
    // the current column, and any other selection writes nothing.
    const QString lines = normalisedLineBreaks(text);
    if (widenSingleCell(grid, block)) {
        grid.setClip(lines);
    } else if (block.ClipColSel == block.ClipCol) {
        // One value down the column; a TAB or line break in a cell would break the result file.
        QString value = lines;
        value.replace(QRegularExpression(QStringLiteral("[\t\r]")), QStringLiteral(" "));
        for (int row = grid.row(); row <= grid.rowSel(); ++row) {
            grid.setCell(row, grid.col(), value);
        }
    }
}

void ClearGridSelection(DishGrid& grid) {
    for (int col = grid.col(); col <= grid.colSel(); ++col) {
        for (int row = grid.row(); row <= grid.rowSel(); ++row) {
            grid.setCell(row, col, QString());
        }
    }
}

void GridMenuCopy(DishGrid& grid) {
    // Besides the clipboard text, the copy records the block's corners in program().clipBlock,
    // which later pastes and clears use to widen a single cell.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(CopyGridBlock(grid, program().clipBlock));
    }
}

bool GridMenuPaste(DishGrid& grid) {
    // The check covers the cells the paste would write, widened block included, before anything
    // changes; a refused paste leaves even the selection as it was.
    if (RefusedOverHandledDish(grid, pastedCells(grid, program().clipBlock))) {
        return false;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        PasteGridBlock(grid, program().clipBlock, clipboard->text());
    }
    // Recolouring runs even when no clipboard is available.
    recolourRa226(grid);
    return true;
}

bool GridMenuClear(DishGrid& grid) {
    const CopyBlock& block = program().clipBlock;
    const CellBlock widened = widenedSelection(grid, block);
    // minmax orders the corners, so a block selected upwards or leftwards clears the same cells.
    // The check runs before widenSingleCell moves the selection's end over the block.
    const auto [r0, r1] = std::minmax(widened.row, widened.lastRow);
    const auto [c0, c1] = std::minmax(widened.col, widened.lastCol);
    if (RefusedOverHandledDish(grid, {r0, c0, r1, c1})) {
        return false;
    }
    widenSingleCell(grid, block);
    for (int row = r0; row <= r1; ++row) {
        for (int col = c0; col <= c1; ++col) {
            grid.setCell(row, col, QString());
        }
    }
    return true;
}

// keyCode is in and out: it is set to 0 for any recognised action, Swallow and refused ones
// included, while unknown keys keep their code.
void GridKeyCommand(MethodWindow& window, qint16& keyCode, qint16 shift) {
    DishGrid& grid = window.grid();
    const GridKeyAction action = GridKeyActionOf(keyCode, shift);
    bool refused = false;
    switch (action) {
        case GridKeyAction::Copy:
            GridMenuCopy(grid);
            break;
        case GridKeyAction::Paste:
            refused = !GridMenuPaste(grid);
            break;
        case GridKeyAction::Edit:
            refused = !EditDishCell(window);
            break;
        case GridKeyAction::Clear:
            // Delete uses the selection as it stands, without widening a single cell the way
            // GridMenuClear does.
            refused = RefusedOverHandledDish(
                grid, {grid.row(), grid.col(), grid.rowSel(), grid.colSel()});
            if (!refused) {
                ClearGridSelection(grid);
            }
            break;
        case GridKeyAction::Swallow:
        case GridKeyAction::None:
            break;
    }
    if (action != GridKeyAction::None) {
        keyCode = 0;
    }
    // The estimate would overwrite the reason of a refused key in the window's status bar at
    // once, and the run rewrites panel 1 every second.
    if (!refused) {
        Ask(program().requests.ShowRunEndEstimate, window);
    }
}
