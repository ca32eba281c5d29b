#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;

// Everything a skinned button's look depends on, as MyButton holds it.
struct ButtonLook {
    QImage skin;     // five frames side by side; null for the plain look
    int sizeCW = 3;  // corner pieces [px]
    int sizeCH = 3;
    bool fillWithColor = true;
    QColor backColor;
    QColor plainTextColor;  // the caption of the plain look, in every state
    QColor textColorEnabled;
    QColor textColorDisabled;
    QColor textColorDisabled2;
    QColor highlight;  // the 3-D colours of the embossed disabled picture
    QColor shadow;
    int displaceText = 0;
    int drawFocus = 0;
    std::optional<QImage> picture;  // with alpha: an icon; without: a bitmap keyed by pictureTColor
    int picturePos = 0;
    QColor pictureTColor;
    int textAlign = 2;
    QString text;  // "&" underlines the next character, "&&" shows one "&"
    QFont font;
};

// Paints state 1..5 (normal, focused, hover, pressed, disabled) of a button of `size` from its
// look, every pixel of it. Returns false when the skin cannot be cut as the corner sizes ask
// (a piece of width or height 0, a fill pixel outside the skin): the painting stops where it
// stood, and the button should go on without its skin.
bool DrawButtonState(QPainter& painter, const ButtonLook& look, int state, QSize size);
