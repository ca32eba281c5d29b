#include "dialogs/dialog_placement.h"

#include "methods/grid/dish_grid_view.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QPoint ThirdPlacement(QSize screen, QSize window) {
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 3};
}

void PlaceDialog(QWidget& dialog, int widthTwips, int heightTwips) {
    const double dpi = dialog.logicalDpiX();
    const QSize size(TwipsToPixels(widthTwips, dpi), TwipsToPixels(heightTwips, dpi));
    dialog.setFixedSize(size);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dialog.move(ThirdPlacement(screen->geometry().size(), size));
    }
}

void PlaceChild(QWidget& child, int left, int top, int width, int height) {
    const double dpi = child.logicalDpiX();
    child.setGeometry(TwipsToPixels(left, dpi), TwipsToPixels(top, dpi), TwipsToPixels(width, dpi),
                      TwipsToPixels(height, dpi));
}

void MakeToolDialog(QWidget& dialog) {
    dialog.setWindowFlags(Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
}
