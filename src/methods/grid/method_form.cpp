/*
 * Builds and runs one method window. The constructor sets up grid_ from the layout, creates the
 * MethodFrame over it, and routes the frame's tool keys, close box, grid double clicks, context
 * menu and keys back to this object. Every close goes through handleClose, which either minimises
 * or, once mayUnload agrees, has program().methodWindows unload and so destroy the window. The
 * destructor cuts every callback that captures this before the frame's deferred deletion. Because
 * frame_ is a QPointer, the accessors answer nullptr once the frame is gone.
 */
#include "methods/grid/method_form.h"

#include "core/program.h"
#include "core/program_end.h"
#include "core/sanitize_name.h"
#include "methods/grid/dish_cell_editor.h"
#include "methods/grid/dish_grid_view.h"
#include "methods/grid/grid_keys.h"
#include "methods/grid/method_frame.h"
#include "methods/grid/method_grid_setup.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>

namespace {

constexpr int kScreenWidthMargin = 150;  // [twips]
constexpr int kSizedHeight = 5000;       // [twips]

}  // namespace

// The grid is built before the frame, since the frame's grid view is made over grid_. The lambdas
// capture this, and the destructor undoes them.
MethodForm::MethodForm(const MethodLayout& layout)
    : layout_(layout), caption_(layout.designCaption.toString()) {
    BuildMethodGrid(grid_, layout_, program().config);
    frame_ = new MethodFrame(layout_, grid_);
    frame_->onToolKey = [this](const QString& key) { keys_.click(*this, key); };
    frame_->onClose = [this] { return handleClose(); };
    connectGridEditing();
    placeAsDesigned();
    if (layout_.startsMinimised) {
        frame_->setWindowState(Qt::WindowMinimized);
    }
}

MethodForm::~MethodForm() {
    // The view outlives this object until deleteLater runs, so its key handler and double-click
    // lambda, which capture this, are removed first.
    if (DishGridView* view = gridView()) {
        view->keyHandler = nullptr;
        QObject::disconnect(view, &QAbstractItemView::doubleClicked, nullptr, nullptr);
    }
    if (frame_ != nullptr) {
        frame_->detach();
        // Later, not now: the window may be unloading from inside one of the frame's own events
        // (its close box, a tool bar key).
        frame_->hide();
        frame_->deleteLater();
    }
}

void MethodForm::connectGridEditing() {
    DishGridView* view = gridView();
    if (view == nullptr) {
        return;
    }
    // Focus goes back to the grid after the editor closes, so keys reach keyHandler again.
    QObject::connect(view, &QAbstractItemView::doubleClicked, view, [this, view] {
        EditDishCell(*this);
        view->setFocus();
    });
    if (layout_.gridPopupMenu) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(view, &QWidget::customContextMenuRequested, view,
                         [view](const QPoint& at) {
                             // The main window is asked for the pop-up keyed "gr", at the click's
                             // screen position.
                             Ask(program().requests.PopupMenu, QStringLiteral("gr"),
                                 view->viewport()->mapToGlobal(at));
                         });
    }
    // GridKeyCommand sets a key it handled to 0. Ctrl+C comes in as 67 and leaves as 0, so it
    // returns true and the view does not act on it too. A key whose code was 0 from the start is
    // never consumed.
    view->keyHandler = [this, view](QKeyEvent& event) {
        const auto keyCode = static_cast<qint16>(KeyCodeOf(event));
        qint16 key = keyCode;
        GridKeyCommand(*this, key, static_cast<qint16>(ShiftStateOf(event.modifiers())));
        if (keyCode != 0 && key == 0) {
            view->setFocus();
            return true;
        }
        return false;
    };
}

void MethodForm::placeAsDesigned() {
    // Layout sizes are in twips, turned into pixels at the frame's logical DPI. A ScreenWidth
    // layout ignores the designed rectangle and centres the window at the top. For example, on a
    // 1920-pixel screen where the margin comes to 10 px, the width is 1910 and the left edge is
    // (1920 − 1910) / 2 = 5.
    const auto px = [this](int twips) { return TwipsToPixels(twips, frame_->logicalDpiX()); };
    const TwipsRect& d = layout_.design;
    QRect geometry(px(d.left), px(d.top), px(d.width), px(d.height));
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (layout_.sizeStep == SizeStep::ScreenWidth && screen != nullptr) {
        const int screenWidth = screen->geometry().width();
        const int width = screenWidth - px(kScreenWidthMargin);
        geometry = QRect((screenWidth - width) / 2, 0, width, px(kSizedHeight));
    }
    frame_->setGeometry(geometry);
}

void MethodForm::setToolButtonEnabled(int index, bool enabled) {
    // keys_ keeps the state for any index. Only 1 … kToolKeys.size() also reach a tool bar action,
    // kToolKeys[index − 1], so index 1 is the first key.
    keys_.setEnabled(index, enabled);
    if (index < 1 || index > static_cast<int>(kToolKeys.size())) {
        return;
    }
    if (QAction* action =
            toolAction(QLatin1String(kToolKeys[static_cast<std::size_t>(index - 1)]))) {
        action->setEnabled(enabled);
    }
}

QWidget* MethodForm::widget() {
    return frame_;
}

void MethodForm::setCaption(const QString& caption) {
    // caption() and the title both show ShownText's form of the caption, not the raw text.
    caption_ = ShownText(caption);
    if (frame_ != nullptr) {
        frame_->setWindowTitle(caption_);
    }
}

void MethodForm::setStatusText(const QString& text) {
    // The text is kept even without a frame, so statusText() still answers after the widgets are
    // gone.
    statusText_ = text;
    if (frame_ != nullptr) {
        frame_->statusPanel()->setText(text);
    }
}

void MethodForm::setToolKeyHandler(const QString& key, ToolKeyHandler handler) {
    keys_.setHandler(key, std::move(handler));
}

DishGridView* MethodForm::gridView() const {
    return frame_ != nullptr ? frame_->gridView() : nullptr;
}

QToolBar* MethodForm::toolBar() const {
    return frame_ != nullptr ? frame_->toolBar() : nullptr;
}

QAction* MethodForm::toolAction(const QString& key) const {
    return frame_ != nullptr ? frame_->toolAction(key) : nullptr;
}

QWidget* MethodForm::picture1() const {
    return frame_ != nullptr ? frame_->picture1() : nullptr;
}

QLabel* MethodForm::label1() const {
    return frame_ != nullptr ? frame_->label1() : nullptr;
}

void MethodForm::showNormal() {
    if (frame_ != nullptr) {
        frame_->showNormal();
    }
}

void MethodForm::focusGrid() {
    if (DishGridView* view = gridView()) {
        view->setFocus();
    }
}

void MethodForm::requestClose() {
    // A minimising window that is hidden, or has no frame, ignores the request instead of being
    // shown minimised by handleClose.
    if (layout_.closing == Closing::Minimise && (frame_ == nullptr || !frame_->isVisible())) {
        return;
    }
    handleClose();
}

bool MethodForm::mayUnload() {
    // The series' own window, not the one MethodId names: an editor or a menu may have set
    // another id meanwhile.
    if (SeriesWindowRefusesClose(*this)) {
        return false;
    }
    // Only a grid that is both modified and holding data asks. A Yes answer lets the window go,
    // and any other answer keeps it.
    if (grid_.modified() && grid_.hasData()) {
        // No question stands over the way out: the window stays with its series.
        if (RefusedAsProgramEnds(*this)) {
            return false;
        }
        return appDialogs().message(
                   QStringLiteral("Údaje v tabuľke neboli uložené do súboru. Chcete okno "
                                  "zatvoriť a údaje stratiť ?"),
                   QStringLiteral("Pozor"), MsgIcon::Question, MsgButtons::YesNo,
                   2) == MsgAnswer::Yes;
    }
    return true;
}

bool MethodForm::handleClose() {
    // Minimising windows never unload: the close event is refused and the frame is minimised
    // instead.
    if (layout_.closing == Closing::Minimise) {
        frame_->showMinimized();
        return false;
    }
    if (!mayUnload()) {
        return false;
    }
    MethodWindows& windows = program().methodWindows;
    const QString ownName = name();
    // Unloads only if the registry's window of this name is this very object. Otherwise nothing is
    // unloaded, yet the close still goes ahead.
    if (windows.isLoaded(ownName) && &windows.get(ownName) == this) {
        windows.unload(ownName);  // destroys this window; nothing of it may be used below
    }
    return true;
}
