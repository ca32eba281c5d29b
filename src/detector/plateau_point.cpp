/*
 * Counts one plateau point through the automat. When the count overran, CountPlateauPoint returns
 * the seconds actually counted, and a caller passes them to MarkOverrunPoint, which appends them
 * to the row's counts cell and reports them in status panel 1.
 */
#include "detector/plateau_point.h"

#include "core/program.h"
#include "link/command_executor.h"

std::optional<qint16> CountPlateauPoint(qint16 seconds) {
    Program& p = program();
    p.counts.MeasuringTime = seconds;
    if (SendAutomatCommand(Command::StartCount) == CommandEnd::CountOverrun) {
        // After an overrun, MeasuringTime holds the seconds counted, not `seconds`.
        return p.counts.MeasuringTime;
    }
    return std::nullopt;
}

void MarkOverrunPoint(int row, int countsColumn, qint16 countedSeconds, qint16 seconds) {
    Program& p = program();
    PlateauView& view = p.plateau.view;
    view.setCell(row, countsColumn,
                 view.cell(row, countsColumn) + QStringLiteral(" (t=%1 s)").arg(countedSeconds));
    view.notify();
    p.statusBar.setText(1, QStringLiteral("Meranie bodu č.%1 bolo ukončené z PC po %2 s (čas "
                                          "merania %3 s).")
                               .arg(row)
                               .arg(countedSeconds)
                               .arg(seconds));
}
