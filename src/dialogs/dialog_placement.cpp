/*
 * Turns the dialogs' designed twips into pixels and puts windows on the screen. DesignedSize and
 * PlaceChild convert through TwipsToPixels with the widget's own horizontal and vertical logical
 * dpi, and PlaceOnScreen moves a window by a placement function.
 */
#include "dialogs/dialog_placement.h"

#include "methods/grid/dish_grid_view.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

QSize DesignedSize(const QWidget& window, int widthTwips, int heightTwips) {
    return {TwipsToPixels(widthTwips, window.logicalDpiX()),
            TwipsToPixels(heightTwips, window.logicalDpiY())};
}

void PlaceChild(QWidget& child, int left, int top, int width, int height) {
    const double dpiX = child.logicalDpiX();
    const double dpiY = child.logicalDpiY();
    child.setGeometry(TwipsToPixels(left, dpiX), TwipsToPixels(top, dpiY),
                      TwipsToPixels(width, dpiX), TwipsToPixels(height, dpiY));
}

QFont DesignFont(const QString& family, double points, bool bold) {
    QFont font(family);
    font.setPointSizeF(points);
    if (bold) {
        font.setBold(true);
    }
    return font;
}

QPoint ThirdPlacement(QSize screen, QSize window) {
    // Integer division: a 1920x1080 screen and a 400x300 window give (760, 260), centred across
    // with a third of the 780 free pixels above.
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 3};
}

QPoint CentrePlacement(QSize screen, QSize window) {
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
}

void PlaceOnScreen(QWidget& window, QPoint (*placement)(QSize screen, QSize window)) {
    // Activating the layout first settles the window's size, so the size() passed below is the
    // final one.
    if (QLayout* layout = window.layout()) {
        layout->activate();
    }
    // Without a primary screen, the window stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window.move(placement(screen->geometry().size(), window.size()));
    }
}
