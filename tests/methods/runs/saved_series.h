#pragma once

#include "results/grid_file.h"

#include <QFile>
#include <QString>

#include <optional>

// The series a result file holds, read as the program reads it; nothing when there is no file
// or it cannot be read.
inline std::optional<GridFileImage> savedSeries(const QString& path) {
    // No path: the series never had a file (and QFile would warn about the empty name).
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    GridFileRead read = DecodeGridFile(file.readAll(), false);
    if (auto* image = std::get_if<GridFileImage>(&read)) {
        return std::move(*image);
    }
    return std::nullopt;
}
