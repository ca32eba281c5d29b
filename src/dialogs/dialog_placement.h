#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// The small dish dialogs sit horizontally centred and at one third of the free screen height.
QPoint ThirdPlacement(QSize screen, QSize window);

// Gives a dialog its designed size [twips], fixed, and places it so on the primary screen.
void PlaceDialog(QWidget& dialog, int widthTwips, int heightTwips);

// A child's designed place and size [twips].
void PlaceChild(QWidget& child, int left, int top, int width, int height);

// The window flags of the dish dialogs: a fixed tool window with a close box only.
void MakeToolDialog(QWidget& dialog);
