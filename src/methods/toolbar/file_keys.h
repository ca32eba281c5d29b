#pragma once

#include <QString>
#include <QStringView>

class MethodWindow;

// The tool bar keys "save", "load" and "anal" of the method windows: the series in the result
// grid file, or in Mereni8 its record file (both through GridFileIO, methods/files/grid_file_io.h).

enum class FileKey { Save, Load };

// Save: the save dialog in the method's result folder, the overwrite question, GridFileIO mode 0
// and the caption with the file and its date. Load: the open dialog, GridFileIO mode 1 (which
// marks the loaded efficiencies), the caption, the window's result file and ResultFilePath
// (where the window takes it). A cancelled dialog or a declined overwrite writes nothing; a failed
// write or read, or a name with another method's result extension (refused for both keys), leaves
// caption and ResultFilePath as they were, and so does the end of the program begun while the
// file was chosen (refused, RefusedAsProgramEnds). While a series is measured the keys follow
// series_guard.h.
void SaveOrLoadSeries(MethodWindow& window, FileKey key);

// Evaluates the whole series with the window's evaluation, hiding the grid around the call
// where the window does. False when the window has no evaluation yet, or its series is being
// measured.
bool EvaluateSeries(MethodWindow& window);

// Print: the series' caption and grid through the print dialog (a printer or a PDF file); the
// window's printed notice only after a print that succeeded, its failure notice after one that
// failed, nothing after a cancelled dialog.
void PrintSeries(MethodWindow& window);

// Export: the grid as an .xlsx file in the method's result folder, named after the folder and
// the moment ("BETA_2026-12-12_10-00-00.xlsx"), then opened with the desktop's default
// application. A file that cannot be written or opened is reported; the path, empty when
// nothing was written.
QString ExportSeries(MethodWindow& window);

// Connects "save", "load", "anal", "tisk" and "exel" of a method window to the handlers above;
// a window without a row in the tables keeps its keys as they were.
void ConnectFileKeys(MethodWindow& window);

// The typed name as a plain file name: path separators, ".." and hidden characters (controls,
// format characters such as U+202E, line separators; IsHiddenCharacter) become "_", so the file
// stays in the folder it is meant for and shows as it is named.
QString SafeFileName(QStringView typed);
// The file a dialog answered: a whole path as it stands, in whatever folder the operator chose;
// a bare name (typed without a folder) as its safe form in `folder`. Empty when no file is
// named (an empty name, a folder, "." or "..").
QString ChosenPath(const QString& folder, const QString& chosen);
