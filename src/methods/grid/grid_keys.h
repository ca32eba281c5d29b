#pragma once

#include <QString>
#include <Qt>

class DishGrid;
class MethodWindow;
class QKeyEvent;
struct CopyBlock;

// The keys every method window's dish grid answers, with the old key codes: Ctrl+C copies the
// selection, Ctrl+V pastes, Ctrl+X is swallowed, Enter (not with Ctrl alone) opens the dish-cell
// editor, Delete clears the selection, Ctrl+Tab is swallowed. "Ctrl" is Ctrl alone: with Shift or
// Alt it does not count. A handled key comes back as 0 so the grid does not act on it too.
// After every key, handled or not, the window's run-end estimate is refreshed, unless the key was
// refused over the dish the run handles: its reason then stays in the window's status bar.

inline constexpr int kShiftBit = 1, kCtrlBit = 2, kAltBit = 4;

enum class GridKeyAction { None, Copy, Paste, Swallow, Edit, Clear };

// The action of a key code and shift state; pure, as the table reads it.
GridKeyAction GridKeyActionOf(int keyCode, int shift);

void GridKeyCommand(MethodWindow& window, qint16& keyCode, qint16 shift);

// The old key code (67 C, 86 V, 88 X, 13 Enter, 46 Delete, 9 Tab, …) and shift bits of a Qt key.
int KeyCodeOf(const QKeyEvent& event);
int ShiftStateOf(Qt::KeyboardModifiers modifiers);

// The block operations on a grid. Copy remembers the block's corners and returns its text
// (TAB between cells, CR between rows).
QString CopyGridBlock(DishGrid& grid, CopyBlock& block);
// A single selected cell grows to the remembered size and takes the text spread over it; a
// taller selection under a one-column block takes the text in each row of the current column;
// otherwise nothing changes. No cell ever takes a TAB or a line break: line breaks of any kind
// split rows, and a filled-down text has them replaced by blanks.
void PasteGridBlock(DishGrid& grid, const CopyBlock& block, const QString& text);
// Empties the cells from the current cell to the selection end, counting up only.
void ClearGridSelection(DishGrid& grid);

// The items of the main window's pop-up "Grid" over the Ra-226 grid: "Kopírovať" copies and
// "Vložiť" pastes as the keys do (the paste recolours the Ra-226 rows, without the run-end
// estimate); "Zrušiť" empties the selection, or, on a single cell, a block of the remembered
// size from it.
// A paste or a clear over the dish the run handles is refused (false): nothing changes and the
// reason stands in the window's status bar.
void GridMenuCopy(DishGrid& grid);
bool GridMenuPaste(DishGrid& grid);
bool GridMenuClear(DishGrid& grid);
