#pragma once

#include <QIcon>
#include <QPixmap>
#include <QStringView>

// The pictures of the main window and its small windows, drawn at run time so that they scale
// with the screen and need no image files.

// The program's icon: a sample dish under a detector window.
QIcon programIcon();

// The picture of a menu item by its name ("m12", "m2_4", "m2_10"); a null icon for an item
// without one.
QIcon menuPicture(QStringView item);

// Status-bar panels 6 (the link is up) and 7 (it is down), `size` pixels square.
QPixmap linkUpPicture(int size);
QPixmap linkDownPicture(int size);

// The picture behind the splash window and the banner of the about window.
QPixmap splashPicture(QSize size);
QPixmap aboutBanner(QSize size);
