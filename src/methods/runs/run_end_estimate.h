#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

class DishGrid;
class MethodWindow;

// The text of a window's run-end estimate at `now`: empty, or the end of the series (counting
// time times repetitions of every row, plus 300 s), preceded by the end of the plateau
// measurement when a row holds a working-point standard ("STA"/"STB", 100 counting times).
// Ids outside 1-10, and 4, show nothing.
QString RunEndEstimateText(const DishGrid& grid, qint16 methodId, const QDateTime& now);

// Shows the estimate in panel 1 of the window's status bar; raises the window's resume dish
// below 1 to 1.
void ShowRunEndEstimate(MethodWindow& window);
