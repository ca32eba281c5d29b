#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// Cells of a grid row given as "column=text|column=text" ("9=" an empty cell): (column, text)
// pairs, for case tables that fill a few cells of many rows.
inline std::vector<std::pair<int, QString>> cellsOf(const char* row) {
    std::vector<std::pair<int, QString>> cells;
    for (const QString& cell : QString::fromUtf8(row).split(u'|')) {
        cells.emplace_back(cell.section(u'=', 0, 0).toInt(), cell.section(u'=', 1));
    }
    return cells;
}
