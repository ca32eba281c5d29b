/*
 * A QAbstractButton that paints itself: paintEvent gathers its properties and palette into a
 * ButtonLook and hands it, with state_, to the free DrawButtonState. Key, mouse, focus and enable
 * events move state_ through the member DrawButtonState, which records the state and asks for a
 * repaint. Each user event is reported through a signal before the look changes. Every click goes
 * through raiseClick, which emits clicked, connected to Click. Skins are found by name on the
 * button's window or among the program's resources, and resolved again on each show.
 */
#include "controls/my_button.h"

#include "controls/button_painter.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcutEvent>

// The resources live in a static library; without this their registration may not be linked in.
static void initProgramResources() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in a plain static function
    // outside the unnamed one.
    Q_INIT_RESOURCE(resources);
}

namespace {

QImage resourceImage(const QString& path) {
    // A function-local static runs the registration once, on the first image asked for.
    static const bool registered = (initProgramResources(), true);
    Q_UNUSED(registered);
    return QImage(path);
}

// The skin named `name`: a picture box on the button's window, else the program's own.
QImage namedSkin(const QWidget& button, const QString& name) {
    // findChild searches the whole window by object name; a label there with no pixmap falls back
    // to the resources.
    if (const auto* box = button.window()->findChild<const QLabel*>(name)) {
        if (const QPixmap pixmap = box->pixmap(); !pixmap.isNull()) {
            return pixmap.toImage();
        }
    }
    // A skin named blue is looked for as :/skins/blue.png.
    return resourceImage(QStringLiteral(":/skins/%1.png").arg(name));
}

// The character a key gives, as the button's KeyPress reports it.
std::optional<int> characterOf(const QKeyEvent& e) {
    // Return and Enter both report 13, the code the button clicks on.
    if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) {
        return 13;
    }
    // Keys that give no text, such as arrows or function keys, report no character and raise no
    // KeyPress.
    if (e.text().isEmpty()) {
        return std::nullopt;
    }
    return e.text().at(0).unicode();
}

}  // namespace

QImage MyButton::tickPicture() {
    return resourceImage(QStringLiteral(":/icons/button_tick.png"));
}

QImage MyButton::crossPicture() {
    return resourceImage(QStringLiteral(":/icons/button_cross.png"));
}

MyButton::MyButton(QWidget* parent) : QAbstractButton(parent) {
    setMouseTracking(true);
    // Every clicked, including raiseClick's own, runs Click.
    connect(this, &QAbstractButton::clicked, this, &MyButton::Click);
}

MyButton::MyButton(const QString& text, QWidget* parent) : MyButton(parent) {
    setText(text);
}

void MyButton::setSizeCW(int pixels) {
    sizeCW_ = pixels;
    update();
}

void MyButton::setSizeCH(int pixels) {
    sizeCH_ = pixels;
    update();
}

void MyButton::setSkinPictureName(const QString& name) {
    if (name.isEmpty()) {
        // An empty name drops the skin image, so the plain look is drawn.
        skin_ = QImage();
        update();
        return;
    }
    const QImage found = namedSkin(*this, name);
    // A name that finds nothing keeps the current skin and name.
    if (found.isNull()) {
        return;
    }
    // RGB32 holds no alpha, so only the painter's magenta key makes corner pixels transparent.
    skin_ = found.convertToFormat(QImage::Format_RGB32);
    skinName_ = name;
    update();
}

void MyButton::setSkinPicture(const QLabel* box) {
    // A null box clears both the skin and its name, so a later show restores nothing.
    skin_ =
        box != nullptr ? box->pixmap().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    skinName_ = box != nullptr ? box->objectName() : QString();
    update();
}

void MyButton::setText(const QString& text) {
    // Taken before QAbstractButton::setText, which may set its own mnemonic shortcut.
    const QKeySequence previous = shortcut();
    QAbstractButton::setText(text);  // sets Qt's own mnemonic, replaced below
    std::optional<QChar> key;
    // The last '&' followed by neither a space nor '&' gives the key, uppercased: "&Yes" becomes
    // Alt+Y; without one, the earlier shortcut comes back.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&' && text[i + 1] != u' ' && text[i + 1] != u'&') {
            key = text[i + 1];
        }
    }
    setShortcut(
        key ? QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key->toUpper().unicode())))
            : previous);
    update();
}

QChar MyButton::AccessKey() const {
    const QKeySequence key = shortcut();
    // The key of the first combination without its modifiers: Alt+Y gives 'Y', and no shortcut
    // gives a null character.
    return key.isEmpty() ? QChar() : QChar(static_cast<char16_t>(key[0].key()));
}

void MyButton::setFillWithColor(bool on) {
    fillWithColor_ = on;
    update();
}

void MyButton::setTextColorEnabled(const QColor& colour) {
    textColorEnabled_ = colour;
    update();
}

void MyButton::setTextColorDisabled(const QColor& colour) {
    textColorDisabled_ = colour;
    update();
}

void MyButton::setTextColorDisabled2(const QColor& colour) {
    textColorDisabled2_ = colour;
    update();
}

void MyButton::setPicture(std::optional<QImage> picture) {
    picture_ = std::move(picture);
    update();
    updateGeometry();
}

void MyButton::setPicturePos(int position) {
    picturePos_ = position;
    update();
    updateGeometry();
}

void MyButton::setPictureTColor(const QColor& colour) {
    pictureTColor_ = colour;
    update();
}

void MyButton::setTextAlign(int align) {
    textAlign_ = align;
    update();
}

QColor MyButton::BackColor() const {
    // Read from the active group, while setBackColor writes the Button role for every group.
    return palette().color(QPalette::Active, QPalette::Button);
}

void MyButton::setBackColor(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Button, colour);
    setPalette(p);
    update();
}

void MyButton::Refresh() {
    // An out-of-range state falls back to Normal, and a disabled button is set to Disabled.
    if (state_ < Normal || state_ > Disabled) {
        state_ = Normal;
    }
    DrawButtonState(isEnabled() ? state_ : Disabled);
}

QSize MyButton::sizeHint() const {
    // The dialogs' keys measure 81 x 25 pixels; longer captions and pictures widen them.
    const QFontMetrics metrics(font());
    const QSize caption = metrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, text());
    const QSize picture = picture_ ? picture_->size() : QSize(0, 0);
    const int cw = std::max(sizeCW_, 0);
    const int ch = std::max(sizeCH_, 0);
    // Caption 30 x 15 and corners 3 start at 48 x 27; a 16 x 16 picture at the side adds 16 + 3 +
    // 6 for 73, the height stays max(27, 26) = 27, and the minimum makes it 81 x 27.
    int width = caption.width() + 2 * cw + 12;
    int height = caption.height() + 2 * ch + 6;
    switch (picturePos_) {
        case PictureAbove:
        case PictureBelow:
            width = std::max(width, picture.width() + 2 * cw + 6);
            height += picture.height() + 3;
            break;
        case PictureAlone:
            // A picture alone ignores the caption's size.
            width = picture.width() + 2 * cw + 6;
            height = picture.height() + 2 * ch + 6;
            break;
        default:
            width += picture.width() + cw + 6;
            height = std::max(height, picture.height() + 2 * ch + 4);
            break;
    }
    return QSize(std::max(width, 81), std::max(height, 25));
}

QSize MyButton::minimumSizeHint() const {
    // Layouts never shrink the button below its hint.
    return sizeHint();
}

void MyButton::DrawButtonState(State state) {
    // With disableHover_ set, Hover is dropped and the previous look stays.
    if (disableHover_ && state == Hover) {
        return;
    }
    state_ = state;
    update();
}

void MyButton::raiseClick() {
    // Emits clicked directly, without QAbstractButton::click, so a checkable button's checked
    // state is not toggled.
    Q_EMIT clicked(false);
}

bool MyButton::inside(double x, double y) const {
    // Both edges count as inside, so a release at x equal to the width still clicks.
    return x >= 0 && x <= width() && y >= 0 && y <= height();
}

bool MyButton::event(QEvent* e) {
    // The access key moves the focus here and presses nothing, unless asked to.
    if (e->type() == QEvent::Shortcut) {
        setFocus(Qt::ShortcutFocusReason);
        // An ambiguous key, one shared by several widgets, only moves the focus.
        if (clicksOnAccessKey_ && isEnabled() && !static_cast<QShortcutEvent*>(e)->isAmbiguous()) {
            raiseClick();
        }
        // Returning true keeps QAbstractButton from clicking on the shortcut by itself.
        return true;
    }
    return QAbstractButton::event(e);
}

void MyButton::paintEvent(QPaintEvent*) {
    if (state_ < Normal || state_ > Disabled) {
        state_ = Normal;
    }
    if (!isEnabled()) {
        state_ = Disabled;
    }
    const QPalette& p = palette();
    const ButtonLook look{
        .skin = skin_,
        .sizeCW = sizeCW_,
        .sizeCH = sizeCH_,
        .fillWithColor = fillWithColor_,
        .backColor = BackColor(),
        .plainTextColor = p.color(QPalette::Active, QPalette::ButtonText),
        .textColorEnabled = textColorEnabled_,
        .textColorDisabled = textColorDisabled_,
        .textColorDisabled2 = textColorDisabled2_,
        .highlight = p.color(QPalette::Active, QPalette::Light),
        .shadow = p.color(QPalette::Active, QPalette::Dark),
        .displaceText = displaceText_,
        .drawFocus = drawFocus_,
        .picture = picture_,
        .picturePos = picturePos_,
        .pictureTColor = pictureTColor_,
        .textAlign = textAlign_,
        .text = text(),
        .font = font(),
    };
    QPainter painter(this);
    // The free painter function, not this member of the same name.
    if (!::DrawButtonState(painter, look, state_, size())) {
        // A skin that cannot be cut is dropped until one is resolved again.
        skin_ = QImage();
    }
}

void MyButton::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) {
        // Enabling returns to Normal, whatever hover or focus look the button had.
        DrawButtonState(isEnabled() ? Normal : Disabled);
    }
    QAbstractButton::changeEvent(e);
}

void MyButton::showEvent(QShowEvent* e) {
    // Resolving the name on each show picks up a picture box that has appeared on the window
    // since; when none is found, the skin stays.
    setSkinPictureName(skinName_);
    QAbstractButton::showEvent(e);
}

void MyButton::focusInEvent(QFocusEvent* e) {
    QAbstractButton::focusInEvent(e);
    if (!mouseDown_) {
        DrawButtonState(Focused);
    }
}

void MyButton::focusOutEvent(QFocusEvent* e) {
    QAbstractButton::focusOutEvent(e);
    DrawButtonState(Normal);
}

void MyButton::keyPressEvent(QKeyEvent* e) {
    int keyCode = e->key();
    Qt::KeyboardModifiers shift = e->modifiers();
    // Every key is reported first, before the look changes or any click.
    Q_EMIT KeyDown(keyCode, shift);
    bool used = false;
    // Space shows the pressed look and clicks on release; any other key shows Focused and cancels
    // a pending space press.
    if (keyCode == Qt::Key_Space) {
        spaceDown_ = true;
        DrawButtonState(Pressed);
        used = true;
    } else {
        spaceDown_ = false;
        DrawButtonState(Focused);
    }
    if (std::optional<int> character = characterOf(*e)) {
        int keyAscii = *character;
        Q_EMIT KeyPress(keyAscii);
        // Enter or Return clicks at once, on the press.
        if (keyAscii == 13) {
            raiseClick();
            used = true;
        }
    }
    // Other keys go on to the window (Esc closes a dialog).
    e->setAccepted(used);
}

void MyButton::keyReleaseEvent(QKeyEvent* e) {
    // A held key repeats its press only, as the window system of the old dialogs did.
    if (e->isAutoRepeat()) {
        e->ignore();
        return;
    }
    int keyCode = e->key();
    Qt::KeyboardModifiers shift = e->modifiers();
    Q_EMIT KeyUp(keyCode, shift);
    // Only a space pressed on this button and still shown pressed clicks; a focus loss in between
    // sets Normal and cancels it.
    if (keyCode != Qt::Key_Space || !spaceDown_ || state_ != Pressed) {
        e->ignore();
        return;
    }
    spaceDown_ = false;
    DrawButtonState(Normal);
    // A click handler may delete the button; the QPointer is then null and the look is left alone.
    const QPointer<MyButton> alive(this);
    raiseClick();
    if (alive) {
        DrawButtonState(Focused);
    }
}

void MyButton::mousePressEvent(QMouseEvent* e) {
    int button = e->button();
    Qt::KeyboardModifiers shift = e->modifiers();
    double x = e->position().x();
    double y = e->position().y();
    Q_EMIT MouseDown(button, shift, x, y);
    // Only the left button counts as held; the others are reported and show hover.
    if (button == Qt::LeftButton) {
        mouseDown_ = true;
    }
    // The press goes through the move handling so the pressed look shows at once.
    handleMouseMove(button, shift, x, y);
}

void MyButton::mouseMoveEvent(QMouseEvent* e) {
    // A move carries the whole set of held buttons as an int mask.
    handleMouseMove(static_cast<int>(e->buttons()), e->modifiers(), e->position().x(),
                    e->position().y());
}

void MyButton::handleMouseMove(int button, Qt::KeyboardModifiers shift, double x, double y) {
    // While space is held, moves are neither reported nor change the look.
    if (spaceDown_) {
        return;
    }
    // The handler's changes to these are not looked at: the test below takes the move as it came.
    int reportedButton = button;
    double reportedX = x;
    double reportedY = y;
    Q_EMIT MouseMove(reportedButton, shift, reportedX, reportedY);
    const bool in = inside(x, y);
    // Inside and held: Pressed. Inside: Hover, signalled once on entering. Outside and held:
    // Hover, signalled on every move. Outside: MouseOut and the focus look.
    if (in && mouseDown_) {
        if (state_ != Pressed) {
            DrawButtonState(Pressed);
        }
    } else if (in) {
        if (state_ != Hover) {
            Q_EMIT MouseHover();
            DrawButtonState(Hover);
        }
    } else if (mouseDown_) {
        Q_EMIT MouseHover();
        DrawButtonState(Hover);
    } else {
        Q_EMIT MouseOut();
        DrawButtonState(hasFocus() ? Focused : Normal);
    }
}

void MyButton::mouseReleaseEvent(QMouseEvent* e) {
    // Any release ends the hold and shows Normal; only a left release inside the button clicks.
    mouseDown_ = false;
    DrawButtonState(Normal);
    int button = e->button();
    Qt::KeyboardModifiers shift = e->modifiers();
    double x = e->position().x();
    double y = e->position().y();
    Q_EMIT MouseUp(button, shift, x, y);
    if (button != Qt::LeftButton) {
        return;
    }
    const QPointer<MyButton> alive(this);
    if (inside(x, y)) {
        raiseClick();
    }
    if (alive) {
        DrawButtonState(Focused);
    }
}

void MyButton::mouseDoubleClickEvent(QMouseEvent*) {
    // The second press of a double click: pressed look only; its release clicks again.
    DrawButtonState(Pressed);
}

void MyButton::leaveEvent(QEvent* e) {
    // The pointer is not captured, so leaving stands for the first move outside.
    if (!mouseDown_ && !spaceDown_) {
        Q_EMIT MouseOut();
        DrawButtonState(hasFocus() ? Focused : Normal);
    }
    QAbstractButton::leaveEvent(e);
}
