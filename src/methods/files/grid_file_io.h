#pragma once

#include <QString>
#include <QtGlobal>

class MethodWindow;

// The one door to a method window's result file (results/grid_file.h, Mereni8's record file
// included), for the file keys, the runs and every other reader and writer alike.
// Mode 0 writes the window's grid (WriteGridFile). Mode 1 reads the file into the window
// (ReadGridFile), and in each grid the file filled (the window's, and first the BETA window's
// where a paragraph-5 record file fills it too) takes an efficiency its counted standards show
// as theirs (MarkLoadedEfficiencies): a file keeps no mark of where an efficiency came from, and
// without one a standard counted again would leave what it gave. Any other mode does nothing.
// Returns whether it succeeded; a failure is shown to the operator and leaves the file, or the
// grids and the values, as they were.
bool GridFileIO(MethodWindow& window, const QString& path, qint16 mode);
