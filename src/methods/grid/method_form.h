#pragma once

#include "core/dish_grid.h"
#include "core/method_layout.h"
#include "core/method_windows.h"
#include "methods/grid/method_frame.h"

#include <QPointer>

class DishGridView;
class QAction;
class QLabel;
class QToolBar;

// One method window of the family ("Mereni1" … "Mereni11", "trasa01"), made from its table.
// Creating it sets up the grid (BuildMethodGrid, which may lower DishCount program-wide) and
// the widgets, sized and placed as the old window was. It owns the grid and the frame; the
// frame may sit in the main window's MDI area, which parents it, and goes with this object.
//
// A close request: Mereni1, 3, 4, 6 and 7 minimise and stay loaded with their series. The others
// unload (program().methodWindows forgets them, so the next reference builds them afresh),
// unless their own start key or run is busy (with this window's method, also between two
// counts), which is refused in the status bars, or the series holds data changed since it was last
// stored, which the operator confirms first (once the program is ending, no question: refused,
// RefusedAsProgramEnds).
class MethodForm final : public MethodWindow {
public:
    explicit MethodForm(const MethodLayout& layout);
    ~MethodForm() override;
    MethodForm(const MethodForm&) = delete;
    MethodForm& operator=(const MethodForm&) = delete;

    const MethodLayout& layout() const { return layout_; }

    QString name() const override { return layout_.name.toString(); }
    DishGrid& grid() override { return grid_; }
    void setToolButtonEnabled(int index, bool enabled) override;
    bool toolButtonEnabled(int index) const override { return keys_.enabled(index); }
    // The MethodFrame, a QMdiSubWindow: QMdiArea::addSubWindow takes it as it is.
    QWidget* widget() override;
    void showNormal() override;
    void focusGrid() override;
    // As the close box; a hidden window that minimises stays hidden.
    void requestClose() override;
    QString caption() const override { return caption_; }
    void setCaption(const QString& caption) override;
    QString statusText() const override { return statusText_; }
    void setStatusText(const QString& text) override;
    void setToolKeyHandler(const QString& key, ToolKeyHandler handler) override;
    void clickToolKey(const QString& key) override { keys_.click(*this, key); }

    MethodFrame* frame() const { return frame_; }
    DishGridView* gridView() const;
    QToolBar* toolBar() const;  // p2
    QAction* toolAction(const QString& key) const;
    // Mereni4's mass-correction strip and its label; nullptr in the other windows.
    QWidget* picture1() const;
    QLabel* label1() const;

private:
    bool handleClose();
    // Double click and Enter open the dish-cell editor; the grid keys copy, paste and clear.
    void connectGridEditing();
    bool mayUnload();
    void placeAsDesigned();

    const MethodLayout& layout_;
    DishGrid grid_;
    ToolKeys keys_;
    QString caption_;
    QString statusText_;
    QPointer<MethodFrame> frame_;
};
