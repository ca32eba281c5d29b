/*
 * Builds a method window's widgets inside an MDI subwindow: a coloured inside widget holding a
 * column of tool bar, optional strip, grid view and status bar, sized in twips converted at the
 * frame's DPI. Tool bar buttons and the "novy" drop-down items report their object-name keys
 * through onToolKey, and a close asks onClose. Both are std::function hooks that detach() clears,
 * after which clicks do nothing and closes go ahead. Resizes and window-state changes queue a
 * single arrange request to the main window.
 */
#include "methods/grid/method_frame.h"

#include "core/program.h"
#include "methods/grid/dish_grid_view.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kGridLeft = 120;         // [twips]
constexpr int kGridTop = 960;          // [twips] from the top of the window's inside
constexpr int kStatusBarHeight = 375;  // [twips]
constexpr int kStripHeight = 255;      // [twips]

// One tool bar key: its name, which is also the action's object name that toolAction searches for,
// a member pointer to its text in the layout's ToolKeyTexts, and a stock style icon.
struct ToolKeyDef {
    const char* key;
    QStringView ToolKeyTexts::*text;
    QStyle::StandardPixmap image;  // stands in for the image list's IMG1 … IMG8
};

// The order here is the left-to-right order of the buttons on the tool bar.
constexpr ToolKeyDef kButtons[] = {
    {"start", &ToolKeyTexts::start, QStyle::SP_MediaPlay},
    {"stop", &ToolKeyTexts::stop, QStyle::SP_MediaStop},
    {"novy", &ToolKeyTexts::novy, QStyle::SP_FileIcon},
    {"save", &ToolKeyTexts::save, QStyle::SP_DialogSaveButton},
    {"load", &ToolKeyTexts::load, QStyle::SP_DialogOpenButton},
    {"tisk", &ToolKeyTexts::tisk, QStyle::SP_FileDialogContentsView},
    {"anal", &ToolKeyTexts::anal, QStyle::SP_FileDialogInfoView},
    {"exel", &ToolKeyTexts::exel, QStyle::SP_ArrowRight},
};

struct MenuItemDef {
    const char* key;
    QStringView ToolKeyTexts::*text;
};

// The items of the "novy" drop-down, added only where the layout sets novyDropDown.
constexpr MenuItemDef kNovyMenuItems[] = {
    {"nov", &ToolKeyTexts::nov},
    {"opa", &ToolKeyTexts::opa},
};

}  // namespace

MethodFrame::MethodFrame(const MethodLayout& layout, DishGrid& grid) {
    setObjectName(layout.name.toString());
    setWindowTitle(layout.designCaption.toString());

    auto* inside = new QWidget;
    QPalette palette = inside->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(layout.background));
    inside->setPalette(palette);
    inside->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    toolBar_ = new QToolBar(inside);
    toolBar_->setObjectName(QStringLiteral("p2"));
    // The tool bar height comes from the layout, and the gap above the grid is worked out from it
    // below.
    toolBar_->setFixedHeight(px(layout.toolBarHeight));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolKeys(layout);
    column->addWidget(toolBar_);

    if (layout.massCorrectionStrip) {
        picture1_ = new QWidget(inside);
        picture1_->setObjectName(QStringLiteral("Picture1"));
        QPalette white = picture1_->palette();
        white.setColor(QPalette::Window, Qt::white);
        picture1_->setPalette(white);
        picture1_->setAutoFillBackground(true);
        picture1_->setFixedHeight(px(kStripHeight));
        auto* stripLine = new QHBoxLayout(picture1_);
        stripLine->setContentsMargins(px(kGridLeft), 0, 0, 0);
        label1_ = new QLabel(
            QStringLiteral("názov súboru pre korekciu účinnosti v závislosti na hmotnosti vzorky"),
            picture1_);
        label1_->setObjectName(QStringLiteral("Label1"));
        stripLine->addWidget(label1_);
        // The strip starts hidden, and a hidden widget takes no room in the column until it is
        // shown.
        picture1_->hide();
        column->addWidget(picture1_);
    }

    gridView_ = new DishGridView(grid, inside);
    gridView_->setObjectName(QStringLiteral("Grid"));
    auto* gridArea = new QVBoxLayout;
    // The gap above the grid is measured from the top of the inside, so the tool bar's height is
    // taken off it: a 420-twip tool bar leaves 540 twips. std::max keeps the gap at 0 for a tool
    // bar taller than 960 twips. A shown strip pushes the grid further down.
    gridArea->setContentsMargins(px(kGridLeft), std::max(0, px(kGridTop - layout.toolBarHeight)),
                                 px(kGridLeft), 0);
    gridArea->addWidget(gridView_);
    // Stretch 1 gives the grid all the height the fixed-height bars leave.
    column->addLayout(gridArea, 1);

    statusBar_ = new QStatusBar(inside);
    statusBar_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar_->setFixedHeight(px(kStatusBarHeight));
    statusBar_->setSizeGripEnabled(false);
    statusPanel_ = new QLabel(statusBar_);
    statusBar_->addWidget(statusPanel_, 1);
    column->addWidget(statusBar_);

    setWidget(inside);
}

void MethodFrame::addToolKeys(const MethodLayout& layout) {
    const ToolKeyTexts& texts = *layout.toolTexts;
    for (const ToolKeyDef& def : kButtons) {
        const QString key = QLatin1String(def.key);
        QAction* action =
            toolBar_->addAction(style()->standardIcon(def.image), (texts.*def.text).toString());
        action->setObjectName(key);
        // key is captured by value, and the check makes a click after detach() do nothing.
        connect(action, &QAction::triggered, this, [this, key] {
            if (onToolKey) {
                onToolKey(key);
            }
        });
        // Only the "novy" button can carry a drop-down.
        if (key == QLatin1String("novy") && layout.novyDropDown) {
            auto* menu = new QMenu(this);
            for (const MenuItemDef& item : kNovyMenuItems) {
                const QString itemKey = QLatin1String(item.key);
                QAction* itemAction = menu->addAction((texts.*item.text).toString());
                itemAction->setObjectName(itemKey);
                connect(itemAction, &QAction::triggered, this, [this, itemKey] {
                    if (onToolKey) {
                        onToolKey(itemKey);
                    }
                });
            }
            action->setMenu(menu);
            if (auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(action))) {
                // With MenuButtonPopup the button itself still sends "novy", and its arrow opens
                // the items.
                button->setPopupMode(QToolButton::MenuButtonPopup);
            }
        }
    }
}

QAction* MethodFrame::toolAction(const QString& key) const {
    // findChild searches recursively by object name, so it reaches both the tool bar's actions and
    // the drop-down items held by the menu.
    return findChild<QAction*>(key);
}

void MethodFrame::detach() {
    onToolKey = nullptr;
    onClose = nullptr;
    // The view's own detach drops its tie to the grid.
    gridView_->detach();
}

int MethodFrame::px(int twips) const {
    return TwipsToPixels(twips, logicalDpiX());
}

void MethodFrame::closeEvent(QCloseEvent* event) {
    // With no handler, as after detach, the close goes on. A handler answering false keeps the
    // window open.
    if (onClose && !onClose()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

// Every change of size or state asks the main window to tile its method windows again. The
// request waits for the event loop, so tiling, which resizes the windows, cannot recurse.
void MethodFrame::requestArrange() {
    if (arrangePending_) {
        return;
    }
    // The flag folds any number of resize and state events before the queued call into one arrange
    // request.
    arrangePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            arrangePending_ = false;
            if (gridView_->grid() != nullptr) {  // still a window's
                program().methodWindows.requestArrange();
            }
        },
        Qt::QueuedConnection);
}

void MethodFrame::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    requestArrange();
}

void MethodFrame::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    // Only minimise, maximise and restore changes count; other change events do not tile again.
    if (event->type() == QEvent::WindowStateChange) {
        requestArrange();
    }
}
