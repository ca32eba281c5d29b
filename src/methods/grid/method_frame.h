#pragma once

#include "core/method_layout.h"

#include <QMdiSubWindow>

#include <functional>

class DishGrid;
class DishGridView;
class QAction;
class QLabel;
class QStatusBar;
class QToolBar;

// The widgets of a method window, as an MDI child ready for QMdiArea::addSubWindow: the tool bar
// `p2` with its keyed buttons, Mereni4's hidden strip `Picture1` with `Label1`, the dish grid
// `Grid` 120 twips from the sides and 960 from the top, and `StatusBar1`. It holds no state of the
// series; MethodForm owns the grid and decides what a close request does.
class MethodFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    MethodFrame(const MethodLayout& layout, DishGrid& grid);

    QToolBar* toolBar() const { return toolBar_; }
    // A tool bar key ("start" … "exel") or drop-down item ("nov", "opa"); nullptr if none.
    QAction* toolAction(const QString& key) const;
    DishGridView* gridView() const { return gridView_; }
    QStatusBar* statusBar() const { return statusBar_; }
    QLabel* statusPanel() const { return statusPanel_; }
    QWidget* picture1() const { return picture1_; }
    QLabel* label1() const { return label1_; }

    // Where clicks and close requests go while the frame belongs to a window.
    std::function<void(const QString& key)> onToolKey;
    // Answers whether the close may go ahead; the window acts on its answer itself.
    std::function<bool()> onClose;
    // Cuts every tie to the window and its grid, which are about to go.
    void detach();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void addToolKeys(const MethodLayout& layout);
    void requestArrange();
    int px(int twips) const;

    QToolBar* toolBar_ = nullptr;
    DishGridView* gridView_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QLabel* statusPanel_ = nullptr;
    QWidget* picture1_ = nullptr;
    QLabel* label1_ = nullptr;
    bool arrangePending_ = false;
};
