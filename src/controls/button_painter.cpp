/*
 * Paints one state of a skinned button from a ButtonLook. DrawButtonState makes a ButtonDrawing
 * for the call. Its draw either fills the plain look, or lays out the skin, then the caption and
 * picture, then a focus rectangle. The skin holds five equal frames side by side. The frame for
 * `state` is cut into a middle, four edges and four corners, sized by sizeCW and sizeCH.
 * Rectangles travel as Box values with exclusive right and bottom, normalised before use, and each
 * step paints over what the one before left.
 */
#include "controls/button_painter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A rectangle as the skin is cut: right and bottom exclusive, and allowed to be inverted
// (a button narrower than its two corners) until it is normalised.
struct Box {
    int l = 0;
    int t = 0;
    int r = 0;
    int b = 0;

    // Swaps the sides of an inverted box: {5,0,2,4} becomes {2,0,5,4}.
    Box normalised() const {
        return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
    }
    int width() const { return r - l; }
    int height() const { return b - t; }
    // Shifts both corners right and down by the same amount; used for the one-pixel shadow under a
    // disabled caption.
    Box moved(int by) const { return {l + by, t + by, r + by, b + by}; }
    QRect rect() const { return QRect(l, t, r - l, b - t); }
};

// Halves to even, as the designed look was measured; the default rounding mode does that.
int nearest(double value) {
    // lrint follows the current rounding mode, so under the default 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::lrint(value));
}

bool sameRgb(QRgb a, QRgb b) {
    // Compares the colour channels only, so a key pixel matches whatever its alpha byte holds.
    return (a & RGB_MASK) == (b & RGB_MASK);
}

// A copy of the image with every pixel of the key colour transparent.
QImage keyedOut(const QImage& image, QColor key) {
    // Converting to ARGB32 gives every pixel an alpha byte, so replacing a pixel with 0 makes it
    // fully transparent.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb k = key.rgb();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        std::replace_if(
            line, line + out.width(), [k](QRgb p) { return sameRgb(p, k); }, QRgb(0));
    }
    return out;
}

class ButtonDrawing {
public:
    // Holds references to the painter and the look, so it lives only for one DrawButtonState call;
    // W_ and H_ are the button's size.
    ButtonDrawing(QPainter& painter, const ButtonLook& look, QSize size)
        : p_(painter), look_(look), W_(size.width()), H_(size.height()) {}

    bool draw(int state);

private:
    bool drawSkin(int state);
    void drawCaptionAndPicture(int state);

    void FillSolidRect(Box r, QColor colour) { p_.fillRect(r.normalised().rect(), colour); }
    bool TileRect(Box destination, Box source);
    void TransparentBlit(int x, int y, int width, int height, const QImage& source, int sx, int sy,
                         QColor key);
    void DrawButtonText(Box r, QColor colour);
    QSize GetPictureSize() const { return look_.picture->size(); }
    void DrawPicture(int x, int y, int w, int h);
    void DrawDisabledPicture(int x, int y, int w, int h);
    void DrawFocusRect(Box r);

    QPainter& p_;
    const ButtonLook& look_;
    const int W_;
    const int H_;
};

bool ButtonDrawing::draw(int state) {
    // Without a skin the back colour covers the whole button and the caption is laid out over all
    // of it by textAlign, with no picture and no focus rectangle.
    if (look_.skin.isNull()) {
        FillSolidRect({0, 0, W_, H_}, look_.backColor);
        DrawButtonText({0, 0, W_, H_}, look_.plainTextColor);
        return true;
    }
    if (!drawSkin(state)) {
        return false;
    }
    drawCaptionAndPicture(state);
    // Focused and pressed states get the focus rectangle, inset by drawFocus on every side:
    // drawFocus 4 on an 81 x 25 button gives {4,4,77,21}.
    if (look_.drawFocus > 0 && (state == 2 || state == 4)) {
        const int f = look_.drawFocus;
        DrawFocusRect({f, f, W_ - f, H_ - f});
    }
    return true;
}

bool ButtonDrawing::drawSkin(int state) {
    const QImage& skin = look_.skin;
    const int CW = look_.sizeCW;
    const int CH = look_.sizeCH;
    const int b = skin.height();
    // Each frame is a fifth of the skin width, rounded; d is the left and c the right border of
    // the frame for `state`. A 400-pixel skin gives fw 80, and state 3 gives d 160 and c 240.
    const int fw = nearest(skin.width() / 5.0);
    const int d = fw * (state - 1);
    const int c = fw * state;

    QColor fill;
    if (look_.fillWithColor) {
        // One pixel diagonally inside the frame's top-left corner piece.
        const QPoint at(d + CW + 1, CH + 1);
        // A skin too small for the corner sizes fails here, before anything is painted.
        if (!skin.valid(at)) {
            return false;
        }
        fill = skin.pixelColor(at);
    }
    // The back colour first gives every pixel a colour, including those no piece covers when a
    // corner size is 0 or less.
    FillSolidRect({0, 0, W_, H_}, look_.backColor);
    const Box middle{CW, CH, W_ - CW, H_ - CH};
    if (look_.fillWithColor) {
        FillSolidRect(middle, fill);
    } else if (!TileRect(middle, {d + CW, CH, c - CW, b - CH})) {
        return false;
    }
    // Without corners no border is drawn, and the middle and back colour are all the skin shows.
    if (CH <= 0 || CW <= 0) {
        return true;
    }
    // The top and bottom edges run to the right border and the left edge over the full
    // height, so key-coloured corner pixels show the edges beneath them.
    if (!TileRect({CW, 0, W_, CH}, {d + CW, 0, c - CW, CH}) ||
        !TileRect({CW, H_ - CH, W_, H_}, {d + CW, b - CH, c - CW, b}) ||
        !TileRect({0, 0, CW, H_}, {d, CH, d + CW, b - CH}) ||
        !TileRect({W_ - CW, CH, W_, H_ - CH}, {c - CW, CH, c, b - CH})) {
        return false;
    }
    const QColor key(255, 0, 255);
    // Corners come last, over the edge tiles that ran into them.
    TransparentBlit(0, 0, CW, CH, skin, d, 0, key);
    TransparentBlit(0, H_ - CH, CW, CH, skin, d, b - CH, key);
    TransparentBlit(W_ - CW, 0, CW, CH, skin, c - CW, 0, key);
    TransparentBlit(W_ - CW, H_ - CH, CW, CH, skin, c - CW, b - CH, key);
    return true;
}

void ButtonDrawing::drawCaptionAndPicture(int state) {
    const int CW = look_.sizeCW;
    const int CH = look_.sizeCH;
    // Only the pressed state moves the caption, by displaceText pixels right and down.
    const int shift = state == 4 ? look_.displaceText : 0;
    // The right side stays 3 pixels further in than the left.
    Box caption{CW + shift, CH + shift, W_ - CW + shift - 3, H_ - CH + shift};
    // The second disabled colour is drawn one pixel down and right under the first, and only when
    // it differs, giving an engraved caption.
    const bool differentShadow = look_.textColorDisabled2 != look_.textColorDisabled;

    // With no picture the caption has the whole area inside the corners.
    if (!look_.picture) {
        if (state == 5) {
            if (differentShadow) {
                DrawButtonText(caption.moved(1), look_.textColorDisabled2);
            }
            DrawButtonText(caption, look_.textColorDisabled);
        } else {
            DrawButtonText(caption, look_.textColorEnabled);
        }
        return;
    }

    const QSize pictureSize = GetPictureSize();
    const int w = pictureSize.width();
    const int h = pictureSize.height();
    // th, the caption font's line height, is used to stack caption and picture.
    const int th = QFontMetrics(look_.font).height();
    int x = 0;
    // Vertically centred by default: H 25 and a 16-pixel picture give (25 - 16) / 2 = 4.5, rounded
    // to 4, plus the press shift.
    int y = nearest((H_ - h) / 2.0) + shift;
    bool withCaption = true;
    switch (look_.picturePos) {
        // Picture left: it starts 3 pixels into the caption box and the caption begins 3 pixels
        // after it; CW 3, no shift and a 16-pixel picture give x 6 and a caption from 25.
        case 0:
            x = caption.l + 3;
            caption.l = 2 * caption.l + 3 + w;
            break;
        // Picture above, the pair centred as one block with 3 pixels between: H 50, a 16-pixel
        // picture and th 15 give y 8 and a caption from 27 to 45.
        case 1:
            x = nearest((W_ - w) / 2.0 + caption.l - CW);
            y = nearest(((H_ - h - 3) - th) / 2.0 + caption.t - CH);
            caption.t = y + h + 3;
            caption.b = nearest(caption.t + 1.2 * th);
            break;
        // Picture below: the same block, caption first, and the picture 3 pixels under the
        // caption's 1.2-line box.
        case 2:
            x = nearest((W_ - w) / 2.0 + caption.l - CW);
            caption.t = nearest(((H_ - h - 3) - th) / 2.0 + caption.t - CH);
            caption.b = nearest(caption.t + 1.2 * th);
            y = caption.b + 3;
            break;
        // Picture right: W 81, CW 3, no shift and a 16-pixel picture give caption.r 75, x 56, and
        // a caption ending at 53.
        case 3:
            x = caption.r + caption.l - w - CW - 3;
            caption.r = x - 3;
            break;
        case 4:
            // Moved by DisplaceText in every state, not only while pressed.
            x = nearest((W_ - w) / 2.0) + look_.displaceText;
            withCaption = false;
            break;
        // Any other position puts the picture at x 0, vertically centred, and leaves the caption
        // box as it was.
        default:
            break;
    }

    // Disabled draws the picture first and the caption over it; the other states draw the caption
    // first and the picture over it.
    if (state == 5) {
        DrawDisabledPicture(x, y, w, h);
        if (withCaption) {
            if (differentShadow) {
                DrawButtonText(caption.moved(1), look_.textColorDisabled2);
            }
            DrawButtonText(caption, look_.textColorDisabled);
        }
    } else {
        if (withCaption) {
            DrawButtonText(caption, look_.textColorEnabled);
        }
        DrawPicture(x, y, w, h);
    }
}

bool ButtonDrawing::TileRect(Box destination, Box source) {
    // A piece cut with corners wider than half a frame comes out inverted; normalising turns it
    // into the strip between its sides.
    destination = destination.normalised();
    source = source.normalised();
    const int sw = source.width();
    const int sh = source.height();
    // A piece of no width or height cannot tile and stops the painting; an empty destination draws
    // nothing and succeeds.
    if (sw == 0 || sh == 0) {
        return false;
    }
    // A 19-pixel height with a 15-pixel tile gives 2 rows, the second running 11 pixels past the
    // destination.
    const int rows = static_cast<int>(std::ceil(destination.height() / double(sh)));
    const int columns = static_cast<int>(std::ceil(destination.width() / double(sw)));
    // The last row and column are not clipped; later pieces draw over what reaches beyond.
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            p_.drawImage(QPoint(destination.l + j * sw, destination.t + i * sh), look_.skin,
                         QRect(source.l, source.t, sw, sh));
        }
    }
    return true;
}

void ButtonDrawing::TransparentBlit(int x, int y, int width, int height, const QImage& source,
                                    int sx, int sy, QColor key) {
    // Corner sizes of 0 or less copy nothing.
    if (width <= 0 || height <= 0) {
        return;
    }
    p_.drawImage(QPoint(x, y), keyedOut(source.copy(sx, sy, width, height), key));
}

void ButtonDrawing::DrawButtonText(Box r, QColor colour) {
    const QRect rect = r.rect();
    // The caption is clipped to its rectangle, so an empty one shows nothing.
    if (rect.width() <= 0 || rect.height() <= 0) {
        return;
    }
    // textAlign 1 is right, 2 centre, and any other value left; the caption is always one
    // vertically centred line.
    int align = Qt::AlignLeft;
    if (look_.textAlign == 1) {
        align = Qt::AlignRight;
    } else if (look_.textAlign == 2) {
        align = Qt::AlignHCenter;
    }
    const QFontMetrics metrics(look_.font);
    // A caption too long for the box ends in an ellipsis; TextShowMnemonic keeps the '&' markers
    // out of the measure.
    const QString shown =
        metrics.elidedText(look_.text, Qt::ElideRight, rect.width(), Qt::TextShowMnemonic);
    p_.setFont(look_.font);
    p_.setPen(colour);
    p_.drawText(rect, align | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, shown);
}

void ButtonDrawing::DrawPicture(int x, int y, int w, int h) {
    const QImage& picture = *look_.picture;
    // Every path here has look_.picture set; a null image inside it draws nothing.
    if (picture.isNull()) {
        return;
    }
    // Icons with alpha are drawn as they are; opaque bitmaps lose every pixel of pictureTColor.
    if (picture.hasAlphaChannel()) {
        p_.drawImage(QRect(x, y, w, h), picture);
    } else {
        TransparentBlit(x, y, w, h, picture, 0, 0, look_.pictureTColor);
    }
}

// The embossed look: the picture reduced to two tones, its dark parts drawn once in the 3-D
// highlight one pixel down and right, then in the shadow colour on top.
void ButtonDrawing::DrawDisabledPicture(int x, int y, int w, int h) {
    const QImage& picture = *look_.picture;
    if (picture.isNull() || w <= 0 || h <= 0) {
        return;
    }
    QImage ground(w, h, QImage::Format_RGB32);
    // An icon with alpha is first laid on pictureTColor, so its transparent parts are judged as
    // that colour.
    if (picture.hasAlphaChannel()) {
        ground.fill(look_.pictureTColor);
        QPainter icon(&ground);
        icon.drawImage(QRect(0, 0, w, h), picture);
    } else {
        ground = picture.convertToFormat(QImage::Format_RGB32);
    }
    // Each pixel becomes the nearer of black and white, as a two-colour bitmap takes it.
    std::vector<bool> light(static_cast<size_t>(w) * h);
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const QRgb c = ground.pixel(px, py);
            // 382 is half of 3 x 255, rounded down: grey 128 sums to 384 and is light, grey 127
            // sums to 381 and is dark.
            light[static_cast<size_t>(py) * w + px] = qRed(c) + qGreen(c) + qBlue(c) > 382;
        }
    }
    // Builds an opaque image with dark pixels in `dark` and light pixels in `bright`; the bright
    // colour is then keyed out, leaving only the dark shape.
    const auto twoTone = [&](QColor dark, QColor bright) {
        QImage image(w, h, QImage::Format_RGB32);
        for (int py = 0; py < h; ++py) {
            for (int px = 0; px < w; ++px) {
                image.setPixel(px, py,
                               (light[static_cast<size_t>(py) * w + px] ? bright : dark).rgb());
            }
        }
        return image;
    };
    // The highlight copy keys out black and the shadow copy white, so each puts down only its dark
    // shape.
    TransparentBlit(x + 1, y + 1, w, h, twoTone(look_.highlight, Qt::black), 0, 0, Qt::black);
    TransparentBlit(x, y, w, h, twoTone(look_.shadow, Qt::white), 0, 0, Qt::white);
}

// A dotted rectangle that inverts every other pixel, so it shows on any face.
void ButtonDrawing::DrawFocusRect(Box r) {
    r = r.normalised();
    if (r.width() <= 0 || r.height() <= 0) {
        return;
    }
    std::vector<QPoint> dots;
    const auto dot = [&](int px, int py) {
        // Only points whose coordinates sum to an even number are kept; along row 2 the dots fall
        // at x 2, 4, 6 and so on.
        if ((px + py) % 2 == 0) {
            dots.emplace_back(px, py);
        }
    };
    for (int px = r.l; px < r.r; ++px) {
        dot(px, r.t);
        // A rectangle one pixel high or wide dots its single row or column once, since a second
        // pass would invert it back.
        if (r.b - 1 > r.t) {
            dot(px, r.b - 1);
        }
    }
    // The sides skip the top and bottom rows, which are already dotted.
    for (int py = r.t + 1; py < r.b - 1; ++py) {
        dot(r.l, py);
        if (r.r - 1 > r.l) {
            dot(r.r - 1, py);
        }
    }
    p_.save();
    // NotDestination inverts what is there whatever the pen colour; save and restore keep the mode
    // from reaching later drawing.
    p_.setCompositionMode(QPainter::RasterOp_NotDestination);
    p_.setPen(Qt::black);
    p_.drawPoints(dots.data(), static_cast<int>(dots.size()));
    p_.restore();
}

}  // namespace

// A fresh ButtonDrawing per call, so nothing carries from one paint to the next.
bool DrawButtonState(QPainter& painter, const ButtonLook& look, int state, QSize size) {
    return ButtonDrawing(painter, look, size).draw(state);
}
