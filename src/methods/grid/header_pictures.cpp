/*
 * Paints the one header picture a dish grid has, an italic rho with a subscript U, into a
 * transparent image. Any value but None draws it, and the result is empty when there is no GUI
 * application.
 */
#include "methods/grid/header_pictures.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>

namespace {

QImage drawRhoU() {
    constexpr int kWidth = 19, kHeight = 34;  // [px]
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    QFont symbol(QStringLiteral("Serif"));
    symbol.setPixelSize(18);
    symbol.setItalic(true);
    painter.setFont(symbol);
    painter.drawText(QPoint(1, 20), QString(QChar(0x03C1)));
    QFont subscript(QStringLiteral("Sans Serif"));
    subscript.setPixelSize(10);
    painter.setFont(subscript);
    painter.drawText(QPoint(11, 27), QStringLiteral("U"));
    return image;
}

}  // namespace

QImage HeaderPictureImage(HeaderPicture picture) {
    // A QCoreApplication, or no application at all, casts to nullptr here, so widget-free runs
    // never start a QPainter on text.
    if (picture == HeaderPicture::None || qobject_cast<QGuiApplication*>(qApp) == nullptr) {
        return {};
    }
    return drawRhoU();
}
