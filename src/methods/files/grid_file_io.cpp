/*
 * Sends a window's result-file request by mode to the grid-file writer or reader. On reading, it
 * hands over a callback that marks loaded efficiencies.
 */
#include "methods/files/grid_file_io.h"

#include "core/method_catalogue.h"
#include "core/method_windows.h"
#include "methods/evaluation/evaluations.h"
#include "results/grid_file.h"

namespace {

void markLoadedEfficiencies(MethodWindow& filled) {
    // If MethodByWindow finds no method for the window's name, the grid is still filled but no
    // efficiency is marked.
    if (const MethodRow* method = MethodByWindow(filled.name())) {
        MarkLoadedEfficiencies(method->id, filled.grid());
    }
}

}  // namespace

bool GridFileIO(MethodWindow& window, const QString& path, qint16 mode) {
    switch (mode) {
        case 0:
            return WriteGridFile(window, path);
        case 1:
            return ReadGridFile(window, path, markLoadedEfficiencies);
        default:
            return false;
    }
}
