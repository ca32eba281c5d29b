/*
 * Draws the program's pictures with QPainter at run time instead of loading image files. It
 * produces 32-pixel pictures for menu items, plug pictures that show the link state, and an emblem
 * that the icon, the splash picture and the about banner draw scaled into a box. Picture functions
 * start from a pixmap filled transparent and paint on it with antialiasing; the splash and banner
 * instead cover the whole pixmap with a gradient. menuPicture maps four system items to their own
 * drawings and the method items in kBadges to coloured badges, and returns a null icon for any
 * other name.
 */
#include "mainwindow/pictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>

namespace {

// Every drawing uses coordinates on this 32-unit grid; plugPicture and drawEmblem scale that grid
// to the size they are given.
constexpr int kIconSize = 32;  // [px] drawn, then scaled by QIcon

// A badge: a rounded square in `colour` with a short text, the look of the method pictures.
QPixmap badge(const QColor& colour, const QString& text) {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, kIconSize);
    fill.setColorAt(0, colour.lighter(150));
    fill.setColorAt(1, colour);
    p.setPen(QPen(colour.darker(150), 1.5));
    p.setBrush(fill);
    // The square is inset by 1.5 so that the outer half of the 1.5-pixel pen stays inside the
    // pixmap: 1.5 + 29 + 0.75 gives 31.25, which is below 32.
    p.drawRoundedRect(QRectF(1.5, 1.5, kIconSize - 3, kIconSize - 3), 6, 6);
    QFont font = p.font();
    font.setBold(true);
    // Text with more than two UTF-16 units gets 11 px and shorter text gets 15 px. For example,
    // "β13" is drawn at 11 px and "αG" at 15 px.
    font.setPixelSize(text.size() > 2 ? 11 : 15);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return pixmap;
}

QPixmap printerPicture() {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));  // paper in
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(3, 12, 26, 12), 3, 3);  // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 20, 14, 9));  // paper out
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.drawLine(QPointF(11, 23.5), QPointF(21, 23.5));
    p.drawLine(QPointF(11, 26.5), QPointF(19, 26.5));
    return pixmap;
}

QPixmap configurationPicture() {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawing starts at the centre. Eight teeth are each turned by 45°, which adds up to a full
    // 360°, and the disc of radius 10 covers the teeth's inner ends at y = -6.
    p.translate(16, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 110, 140));
    for (int i = 0; i < 8; ++i) {
        p.drawRect(QRectF(-3, -14, 6, 8));
        p.rotate(45);
    }
    p.drawEllipse(QPointF(0, 0), 10, 10);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0, 0), 4, 4);
    return pixmap;
}

QPixmap serialPortPicture() {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The shell is a trapezoid that narrows at the bottom. The two rows of pins, five from x = 8
    // and four from x = 10, are offset by 2 so each lower pin sits between two upper ones.
    QPainterPath shell;  // the D of a DB-9 connector
    shell.moveTo(3, 9);
    shell.lineTo(29, 9);
    shell.lineTo(25, 23);
    shell.lineTo(7, 23);
    shell.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(180, 180, 190));
    p.drawPath(shell);
    p.setBrush(QColor(40, 40, 40));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        p.drawEllipse(QPointF(8 + 4 * i, 13.5), 1.4, 1.4);
    }
    for (int i = 0; i < 4; ++i) {
        p.drawEllipse(QPointF(10 + 4 * i, 18.5), 1.4, 1.4);
    }
    return pixmap;
}

QPixmap exitPicture() {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 60, 30), 1.5));
    p.setBrush(QColor(200, 150, 90));
    p.drawRect(QRectF(5, 3, 14, 26));  // door
    p.setPen(QPen(QColor(190, 30, 30), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(14, 16), QPointF(28, 16));
    p.drawLine(QPointF(23, 11), QPointF(28, 16));
    p.drawLine(QPointF(23, 21), QPointF(28, 16));
    return pixmap;
}

struct BadgePicture {
    const char* item;
    QRgb colour;
    const char* text;  // UTF-8
};
// Colours are ARGB values with full alpha.
constexpr QRgb kAlpha = 0xffc0392b;
constexpr QRgb kBeta = 0xff2463b0;
// An item missing from this table, such as m2_2, gets no badge and menuPicture returns a null icon
// for it.
constexpr std::array<BadgePicture, 11> kBadges{{
    {"m2_1", kAlpha, "α4"},
    {"m2_3", kAlpha, "α5"},
    {"m2_4", kAlpha, "αG"},
    {"m2_5", kAlpha, "Po"},
    {"m2_6", kBeta, "β"},
    {"m2_7", kBeta, "Pb"},
    {"m2_8", 0xff7d3c98, "βα"},
    {"m2_10", 0xff5d6d7e, "S"},
    {"m2_11", 0xffd35400, "αA"},
    {"m2_12", kBeta, "β13"},
    {"m2_13", 0xff1e8449, "Ra"},
}};

// A plug: two halves joined (link up) or apart with a red cross (link down).
QPixmap plugPicture(int size, bool connected) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The 32-unit drawing is scaled to `size`; for example, a size of 16 draws everything at half
    // scale.
    p.scale(size / 32.0, size / 32.0);
    const QColor body = connected ? QColor(30, 140, 60) : QColor(120, 120, 120);
    p.setPen(QPen(body.darker(150), 1.5));
    p.setBrush(body);
    // When connected the gap is 0: the plug spans 2 to 13, the pins 13 to 19 and the socket 19 to
    // 30, so they touch. When disconnected the gap is 5: the plug spans 2 to 10.5, the pins 10.5
    // to 16.5 and the socket 21.5 to 30, which leaves a gap of 5.
    const double gap = connected ? 0 : 5;
    p.drawRoundedRect(QRectF(2, 10, 11 - gap / 2, 12), 2, 2);             // plug
    p.drawRoundedRect(QRectF(19 + gap / 2, 10, 11 - gap / 2, 12), 2, 2);  // socket
    p.setPen(QPen(body.darker(150), 2.5));
    p.drawLine(QPointF(13 - gap / 2, 13), QPointF(19 - gap / 2, 13));  // pins
    p.drawLine(QPointF(13 - gap / 2, 19), QPointF(19 - gap / 2, 19));
    if (!connected) {
        p.setPen(QPen(QColor(210, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 4), QPointF(22, 28));
        p.drawLine(QPointF(22, 4), QPointF(10, 28));
    }
    return pixmap;
}

// A dish under a detector, with rays: the program's emblem.
void drawEmblem(QPainter& p, const QRectF& box) {
    // save and restore leave the caller's transform, pen and brush as they were. Inside that, the
    // 32-unit drawing is stretched to fit `box`.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    p.scale(box.width() / 32.0, box.height() / 32.0);
    p.setPen(QPen(QColor(60, 60, 70), 1));
    p.setBrush(QColor(120, 130, 150));
    p.drawRoundedRect(QRectF(6, 2, 20, 8), 2, 2);  // detector
    p.setPen(QPen(QColor(255, 128, 0), 1.5, Qt::SolidLine, Qt::RoundCap));
    // Five rays fan out from the dish at y 22 to the detector at y 12. They are spaced 2 apart at
    // the bottom, from x 12 to 20, and 4 apart at the top, from x 8 to 24.
    for (int i = -2; i <= 2; ++i) {
        p.drawLine(QPointF(16 + 2 * i, 22), QPointF(16 + 4 * i, 12));
    }
    QRadialGradient dish(QPointF(16, 24), 12);
    dish.setColorAt(0, QColor(255, 220, 160));
    dish.setColorAt(1, QColor(200, 120, 30));
    p.setPen(QPen(QColor(120, 70, 20), 1));
    p.setBrush(dish);
    p.drawEllipse(QRectF(4, 21, 24, 8));
    p.restore();
}

}  // namespace

QIcon programIcon() {
    // The icon is drawn at 64 px, twice the icon size, so drawEmblem scales the emblem up by 2.
    QPixmap pixmap(kIconSize * 2, kIconSize * 2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    drawEmblem(p, pixmap.rect());
    return QIcon(pixmap);
}

QIcon menuPicture(QStringView item) {
    // The four system items are checked before the badge table is searched.
    if (item == u"m12") {
        return QIcon(printerPicture());
    }
    if (item == u"m13") {
        return QIcon(configurationPicture());
    }
    if (item == u"m14") {
        return QIcon(serialPortPicture());
    }
    if (item == u"m17") {
        return QIcon(exitPicture());
    }
    for (const BadgePicture& b : kBadges) {
        if (item == QLatin1String(b.item)) {
            return QIcon(badge(QColor::fromRgb(b.colour), QString::fromUtf8(b.text)));
        }
    }
    return {};
}

QPixmap linkUpPicture(int size) {
    return plugPicture(size, true);
}

QPixmap linkDownPicture(int size) {
    return plugPicture(size, false);
}

QPixmap splashPicture(QSize size) {
    // No transparent fill is needed because the gradient covers every pixel.
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, Qt::white);
    sky.setColorAt(1, QColor(255, 236, 210));
    p.fillRect(pixmap.rect(), sky);
    // The emblem's side is half of the smaller dimension, and it is centred horizontally with its
    // top at 30% of the height. For 400×300, the side is 150 and the box starts at (125, 90).
    const double side = std::min(size.width(), size.height()) * 0.5;
    drawEmblem(p, QRectF((size.width() - side) / 2, size.height() * 0.3, side, side));
    return pixmap;
}

QPixmap aboutBanner(QSize size) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient band(0, 0, size.width(), 0);
    band.setColorAt(0, QColor(0, 0, 255));
    band.setColorAt(1, QColor(0, 200, 120));
    p.fillRect(pixmap.rect(), band);
    // The emblem is inset by 10% of the height from the top and the left. The text area starts at
    // 1.3 times the side and is the width minus 1.4 times the side. For 500×100, the side is 80
    // and the text area starts at x 104 with a width of 388.
    const double side = size.height() * 0.8;
    drawEmblem(p, QRectF(size.height() * 0.1, size.height() * 0.1, side, side));
    const QString text = QStringLiteral("ALFA / BETA");
    const QRectF room(side * 1.3, 0, size.width() - side * 1.4, size.height());
    QFont font = p.font();
    font.setBold(true);
    // As large as fits beside the emblem.
    for (int pixels = static_cast<int>(size.height() * 0.45); pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetricsF(font).horizontalAdvance(text) <= room.width()) {
            break;
        }
    }
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(room, Qt::AlignCenter, text);
    return pixmap;
}
