#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

class QLabel;

// The push button of every dialog. It draws itself from a skin: five frames of equal width side
// by side (normal, focused, hover, pressed, disabled), each cut by SizeCW x SizeCH into four
// corners, four edges and a middle, so one small bitmap serves buttons of any size. Magenta
// pixels of the corner pieces are transparent. Without a skin it draws a plain face with the
// caption only.
//
// Click comes in exactly three ways: the left mouse button released over the button, Enter
// while it has the focus, and Space released after Space pressed it. The access key ("&" in the
// caption) only moves the focus to it, unless ClicksOnAccessKey is set: then it clicks as well.
// Every Click is also emitted as clicked(), so code that knows only QAbstractButton (including
// click()) works with it.
//
// The key and mouse signals pass their arguments by reference: a handler connected directly may
// change them, and the button acts on the changed values (a KeyPress handler that sets KeyAscii
// to 0 takes away the Enter click).
class MyButton : public QAbstractButton {
    Q_OBJECT
public:
    // The look last drawn; NotDrawn before the first drawing.
    enum State { NotDrawn = 0, Normal = 1, Focused = 2, Hover = 3, Pressed = 4, Disabled = 5 };
    enum PicturePosition {
        PictureLeft = 0,
        PictureAbove = 1,
        PictureBelow = 2,
        PictureRight = 3,
        PictureAlone = 4
    };
    enum CaptionAlign { CaptionLeft = 0, CaptionRight = 1, CaptionCentre = 2 };

    // The program's own skin (150 x 21, corners of 3 x 3), the one every button starts with.
    static inline const QString kDefaultSkinName = QStringLiteral("MyButtonDefSkin");
    // The pictures of the dialogs' keys: a green tick confirms, a red cross closes.
    static QImage tickPicture();
    static QImage crossPicture();

    explicit MyButton(QWidget* parent = nullptr);
    explicit MyButton(const QString& text, QWidget* parent = nullptr);

    // Size of the skin's corner pieces [px]; 0 or less draws no edges and no corners.
    int SizeCW() const { return sizeCW_; }
    void setSizeCW(int pixels);
    int SizeCH() const { return sizeCH_; }
    void setSizeCH(int pixels);

    // Where the skin comes from, looked up each time the button is shown: a QLabel of that name
    // on the button's window holding a pixmap (a hidden "picture box"), else the program's skin
    // resource of that name. An unknown name leaves the skin as it was. An empty name drops the
    // skin but is kept, so the next showing looks again.
    QString SkinPictureName() const { return skinName_; }
    void setSkinPictureName(const QString& name);
    // Takes the skin from a picture box and its name; nullptr drops the skin and the name.
    void setSkinPicture(const QLabel* box);
    // The skin in use; null when the button draws plainly.
    const QImage& skin() const { return skin_; }

    // The caption; "&" marks the access key (Alt + letter) and "&&" shows one "&". Every
    // "&" followed by a character that is neither a blank nor "&" sets the access key, the last
    // one winning; a caption without one leaves the access key as it was. Hides
    // QAbstractButton::setText, whose mnemonic rule differs.
    QString Text() const { return text(); }
    void setText(const QString& text);
    QChar AccessKey() const;

    // True: the access key also clicks the button, as the caption promises where the key is the
    // window's only action (a wait's "&Zrušiť čakanie"). A key that two buttons of the window
    // share still only moves the focus. False by default.
    bool ClicksOnAccessKey() const { return clicksOnAccessKey_; }
    void setClicksOnAccessKey(bool on) { clicksOnAccessKey_ = on; }

    // True: the middle is one colour, read from the skin one pixel inside the corner piece.
    // False: the middle is tiled from the skin.
    bool FillWithColor() const { return fillWithColor_; }
    void setFillWithColor(bool on);

    QColor TextColorEnabled() const { return textColorEnabled_; }
    void setTextColorEnabled(const QColor& colour);
    QColor TextColorDisabled() const { return textColorDisabled_; }
    void setTextColorDisabled(const QColor& colour);
    // The one-pixel shadow under the disabled caption; none when equal to TextColorDisabled.
    QColor TextColorDisabled2() const { return textColorDisabled2_; }
    void setTextColorDisabled2(const QColor& colour);

    // True: the hover look is never drawn.
    bool DisableHover() const { return disableHover_; }
    void setDisableHover(bool on) { disableHover_ = on; }
    // How far caption and picture move right and down while pressed [px].
    int DisplaceText() const { return displaceText_; }
    void setDisplaceText(int pixels) { displaceText_ = pixels; }
    // Inset of the focus rectangle [px]; 0 or less: none.
    int DrawFocus() const { return drawFocus_; }
    void setDrawFocus(int pixels) { drawFocus_ = pixels; }

    // The picture beside the caption: nullopt for none; a null image is a picture of 0 x 0.
    // An image with an alpha channel is drawn as an icon, one without as a bitmap whose
    // PictureTColor pixels are transparent.
    const std::optional<QImage>& Picture() const { return picture_; }
    void setPicture(std::optional<QImage> picture);
    // A PicturePosition; any other value puts the picture at the left border.
    int PicturePos() const { return picturePos_; }
    void setPicturePos(int position);
    // Transparent colour of a bitmap picture, and the ground of an icon in the disabled look.
    QColor PictureTColor() const { return pictureTColor_; }
    void setPictureTColor(const QColor& colour);
    // A CaptionAlign; any other value aligns left.
    int TextAlign() const { return textAlign_; }
    void setTextAlign(int align);

    // The colour under the skin and of the plain look: the palette's button colour.
    QColor BackColor() const;
    void setBackColor(const QColor& colour);

    State CurrentState() const { return state_; }
    // Draws the current state again, or the disabled one while disabled.
    void Refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void Click();
    void MouseHover();
    void MouseOut();
    // Button: Qt::MouseButton values (1 left, 2 right, 4 middle); x, y in pixels.
    void MouseDown(int& Button, Qt::KeyboardModifiers& Shift, double& x, double& y);
    void MouseMove(int& Button, Qt::KeyboardModifiers& Shift, double& x, double& y);
    void MouseUp(int& Button, Qt::KeyboardModifiers& Shift, double& x, double& y);
    // The character code of the key (13 for Enter), for keys that give a character.
    void KeyPress(int& KeyAscii);
    // KeyCode: a Qt::Key (32 for Space).
    void KeyDown(int& KeyCode, Qt::KeyboardModifiers& Shift);
    void KeyUp(int& KeyCode, Qt::KeyboardModifiers& Shift);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void DrawButtonState(State state);
    void handleMouseMove(int button, Qt::KeyboardModifiers shift, double x, double y);
    void raiseClick();
    bool inside(double x, double y) const;

    int sizeCW_ = 3;
    int sizeCH_ = 3;
    QString skinName_ = kDefaultSkinName;
    QImage skin_;
    bool fillWithColor_ = true;
    QColor textColorEnabled_ = Qt::black;
    QColor textColorDisabled_ = Qt::black;
    QColor textColorDisabled2_ = Qt::black;
    bool disableHover_ = false;
    int displaceText_ = 0;
    int drawFocus_ = 0;
    std::optional<QImage> picture_ = QImage();
    int picturePos_ = PictureLeft;
    QColor pictureTColor_ = QColor(255, 0, 255);
    int textAlign_ = CaptionCentre;
    bool clicksOnAccessKey_ = false;

    State state_ = NotDrawn;
    bool mouseDown_ = false;
    bool spaceDown_ = false;
};
