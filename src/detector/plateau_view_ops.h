#pragma once

#include <QtGlobal>

#include <optional>

class PlateauView;
class Program;
struct PlateauRange;

// Procedures over the working-point window's view (Program::plateau.view) that the plateau
// measurement, the plateau file and the evaluation share.

// Prepares the view and PlateauData rows 1-100 for a new plateau: sizes by DetectorType (257
// rows and 256 points without a detector, 101 and 100 with one; any other type changes
// nothing), hides the label strip and disables the point selector, numbers the rows, labels the
// points with the HV they will be measured at, empties the chart's series (a point is drawn once
// it is measured, never as 0 before) and every column of the plateau, and sets
// WorkingPointCounts and PlateauSelectedRow (no row selected) to 0. The plateau is no longer
// one looked at (LookedAt). The points are labelled by the program's range, or by `labels`.
void ResetPlateauView();
void ResetPlateauView(const PlateauRange& labels);

// The proposal and secondary HV [V] of the plateau shown, and the HV step [V] between its rows:
// a looked-at plateau's own, else the configuration's voltages and the program's step.
qint16& ShownProposedHv(Program& p);
qint16& ShownSecondaryHv(Program& p);
qint16 ShownProposedHv(const Program& p);
qint16 ShownSecondaryHv(const Program& p);
qint16 ShownHvStep(const Program& p);

// A plateau looked at during a series becomes the program's own once it is analysed outside
// one, or its working point set: its proposal and secondary HV go into the configuration and its
// range into the program's, as a read outside a series takes them. Nothing for any other plateau.
void TakeOverLookedAtPlateau();

// The point selector moved to `row`: the marker moves to that row's counts, the footnote and
// the proposal of the plateau shown (ShownProposedHv) follow the row's HV. Nothing happens while
// the selector's maximum lies below the row selected so far.
void SelectPlateauPoint(int row);

// The main HV [V] of a view row as the selector proposes it: the leading number of grid column
// 1, to the nearest whole number; nothing beyond 16 bits.
std::optional<qint16> PlateauRowHv(const PlateauView& view, int row);

// HvStart, HvEnd and HvStep from the HV limits by DetectorType and MethodId, as the window's
// resize chooses them.
void ApplyDetectorRange();

// The window's detector option i (0 none, 1 scintillation, 2 proportional) selected: the HV
// range by the option's own method lists, DetectorType (left alone for a scintillation
// detector with a method it has no range for), then ResetPlateauView.
void SelectDetectorOption(int option);

// The text Ctrl+C puts on the clipboard: rows `row` to `rowSel`, columns `column` to `columnSel`
// (from column 0 when the selection starts in the counts column 2), each cell followed by a
// tab and each row by CR LF. Empty when the selection ends above its start.
QString PlateauSelectionText(const PlateauView& view, int row, int column, int rowSel,
                             int columnSel);
