#pragma once

#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>
#include <Qt>

class QWidget;

// The designed look of the program's dialogs: sizes and places in twips as the old windows were
// drawn, fonts by family and size, and each window's place on the screen.

// The window flags of the fixed tool windows: title and close box only, no task-bar entry.
inline constexpr Qt::WindowFlags kToolWindowFlags =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// A designed size [twips] in pixels of the window's screen.
QSize DesignedSize(const QWidget& window, int widthTwips, int heightTwips);

// A child's designed place and size [twips].
void PlaceChild(QWidget& child, int left, int top, int width, int height);

// A font of the designed look, size in points; without bold the weight stays the parent's.
QFont DesignFont(const QString& family, double points, bool bold = false);

// The small dish dialogs sit horizontally centred and at one third of the free screen height.
QPoint ThirdPlacement(QSize screen, QSize window);
// The other windows that place themselves sit in the middle of the screen.
QPoint CentrePlacement(QSize screen, QSize window);

// Moves a window to its place on the primary screen, after its layout has given it its size.
void PlaceOnScreen(QWidget& window, QPoint (*placement)(QSize screen, QSize window));
