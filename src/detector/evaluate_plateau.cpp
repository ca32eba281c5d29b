/*
 * Evaluates a measured plateau and shows the result. gatherInput copies the table rows, the
 * configuration and today's date into a PlateauEvaluationInput. ComputePlateauEvaluation does the
 * arithmetic. EvaluatePlateau writes the window slopes, the fitted line, the selector, the strip
 * and the titles into the plateau view, then reports the outcome. The results return through the
 * reference parameters and, when askStore is 1 and the operator agrees, through the calibration
 * slot's configuration tables, which are then written to the file.
 */
#include "detector/evaluate_plateau.h"

#include "core/config_file.h"
#include "core/numbers.h"
#include "core/program.h"
#include "detector/plateau_evaluation.h"
#include "detector/plateau_view_ops.h"

namespace {

void showError(const QString& text, const QString& title = applicationTitle()) {
    appDialogs().message(text, title, MsgIcon::Critical);
}

PlateauEvaluationInput gatherInput(const Program& p, float slope, float intercept) {
    PlateauEvaluationInput in;
    const PlateauState& plateau = p.plateau;
    // Column 1 of PlateauData gives the HV and column 2 the counts. The secondary values are taken
    // as the texts of view columns 3 and 4.
    for (int i = 1; i <= kPlateauFileRows; ++i) {
        in.hv[i] = plateau.PlateauData.at(i, 1);
        in.counts[i] = plateau.PlateauData.at(i, 2);
        in.secondaryCells[i] = {plateau.view.cell(i, 3), plateau.view.cell(i, 4)};
    }
    in.hvStep = ShownHvStep(p);
    in.methodId = p.config.MethodId;
    in.detectorType = p.config.DetectorType;
    in.measuringTime = p.counts.MeasuringTime;
    in.slot = plateau.CalibrationSlot;
    // For a slot outside 1 to kStandardSlots, activity and refDate keep their default values.
    if (in.slot >= 1 && in.slot <= kStandardSlots) {
        in.activity = p.config.StandardActivity[in.slot - 1];
        in.refDate = p.config.StandardRefDate[in.slot - 1];
    }
    in.today = appClock().now().date();
    in.secondaryTime = p.config.SecondaryTime;
    in.secondaryThreshold = p.config.SecondaryThreshold;
    in.slopeOnEntry = slope;
    in.interceptOnEntry = intercept;
    return in;
}

// The counts and the fitted line over the measured points; a point the plateau never reached
// stays undrawn.
void drawLine(PlateauView& view, const PlateauEvaluationInput& in, const PlateauEvaluation& r) {
    const PlateauTable& data = program().plateau.PlateauData;
    // The bound is the smaller of the file rows and the view's points, so a view with fewer points
    // is never indexed past its end.
    for (int i = 1; i <= std::min(kPlateauFileRows, view.pointCount()); ++i) {
        auto& point = view.point(i);
        // Clearing each point first keeps a previous evaluation's values from staying on a point
        // that is not measured now.
        point.series = {};
        if (!data.measured(i)) {
            continue;
        }
        point.series[0] = in.counts[i];
        // The fitted line is drawn only from start to end. Points outside that span get 0.
        point.series[1] = (i >= r.start && i <= r.end) ? r.lineAt(in.hv[i]) : 0.0F;
    }
    // The third series marks only the working point, and only when the view has that many points.
    if (r.workingRow <= view.pointCount()) {
        view.point(r.workingRow).series[2] = in.counts[r.workingRow];
    }
}

void showSelector(Program& p, const PlateauEvaluationInput& in, const PlateauEvaluation& r) {
    PlateauView& view = p.plateau.view;
    view.selector = {r.start, r.end, r.workingRow, true};
    SelectPlateauPoint(r.workingRow);
    p.plateau.PlateauSelectedRow = static_cast<qint16>(r.workingRow);
    view.strip.start = QStringLiteral(" ") + GeneralText(in.hv[r.start]) + QStringLiteral(" V");
    view.strip.end = GeneralText(in.hv[r.end]) + QStringLiteral(" V  ");
    view.strip.middle = QStringLiteral("Změna pracovního napětí");
    view.strip.visible = true;
}

}  // namespace

void EvaluatePlateau(float& counts, qint16& hv, float& slope, float& intercept, qint16 askStore) {
    Program& p = program();
    // Method 8 is refused before anything in the view or the program changes.
    if (p.config.MethodId == 8) {
        appDialogs().message(
            QStringLiteral("POZOR, v tejto metóde nnie je možné analyzovať platá, VN sa stanovuje "
                           "u metód BETA a ALFA samostatne."),
            applicationTitle(), MsgIcon::Exclamation);
        return;
    }
    // The program's own MeasuringTime is raised to 1, not just the input copy, so the axis title
    // below shows the raised value.
    if (p.counts.MeasuringTime < 1) {
        p.counts.MeasuringTime = 1;
    }
    PlateauView& view = p.plateau.view;
    view.setCell(0, 2, QStringLiteral("N[Imp]"));

    const PlateauEvaluationInput in = gatherInput(p, slope, intercept);
    const PlateauEvaluation r = ComputePlateauEvaluation(in);
    // The window slopes reach column 5 on their centre rows whatever the outcome, including a
    // refused one.
    for (const auto& [centre, windowSlope] : r.windowSlopes) {
        view.setCell(centre, 5, FormatNumber(windowSlope, u"##0.000000"));
    }
    // These are overwritten for every outcome. On a Found outcome, slope is replaced again at the
    // end.
    slope = r.slope;
    intercept = r.intercept;
    // The line and WorkingPointFitCounts are set only when the evaluation drew a line. Otherwise
    // the cleared series are not touched.
    if (r.lineDrawn) {
        drawLine(view, in, r);
        p.plateau.WorkingPointFitCounts = r.fitCounts;
    }
    view.notify();

    const QString slotTitle = QStringLiteral("Nuklid : ") + FormatNumber(in.slot, u"0");
    // The error outcomes return after the view has been updated, leaving hv and counts as the
    // caller passed them.
    switch (r.outcome) {
        case PlateauOutcome::Refused:
            return;
        case PlateauOutcome::NoWorkingPoint:
            showError(QStringLiteral("Pracovní bod nebyl stanoven !"));
            return;
        case PlateauOutcome::CannotDetermine:
            showError(QStringLiteral("Pracovní bod nelze stanovit !"));
            return;
        case PlateauOutcome::UnreadableDate:
            showError(QStringLiteral("Datum etalonu nelze přečíst : \"") + in.refDate +
                          QStringLiteral("\" (zadejte ho jako dd.mm.rrrr) !"),
                      slotTitle);
            return;
        case PlateauOutcome::NoActivity:
            showError(QStringLiteral("Aktivita etalonu neni zadána !"), slotTitle);
            return;
        case PlateauOutcome::Found:
            break;
    }

    // The working HV is truncated to qint16.
    hv = static_cast<qint16>(r.workingHv);
    counts = r.workingCounts;
    view.footnote = QStringLiteral("U = ") + FormatNumber(in.hv[r.workingRow], u"####") +
                    QStringLiteral(" V    ");
    view.axisTitle = QStringLiteral("N[imp] za t=") + FormatNumber(p.counts.MeasuringTime, u"##0") +
                     QStringLiteral(" s");
    if (r.tooShort) {
        appDialogs().message(
            QStringLiteral("POZOR, délka plata je příliš malá, kontaktujte firmu KIRNO."),
            QStringLiteral("Trasa č.:"), MsgIcon::Exclamation);
    }

    // A plateau looked at during a series has its own secondary HV; the series keeps its own.
    ShownSecondaryHv(p) = 0;
    // Only beta plateau methods get the secondary title. It shows 0 V unless the evaluation
    // checked the secondary channel.
    if (IsBetaPlateauMethod(in.methodId)) {
        view.title = QStringLiteral("Vedlejší kanál : 0 [V]");
        if (r.secondaryChecked) {
            p.counts.Imp_VEDL = r.lastSecondaryCounts;
            if (r.secondaryRow < kPlateauFileRows) {
                appPump().processEvents();  // the old search let the interface breathe here
            }
            ShownSecondaryHv(p) = static_cast<qint16>(r.secondaryHv);
            // The count in the title is the text of view column 4 on the secondary row.
            view.title = QStringLiteral("    Vedlejší kanál : ") + QString::number(r.secondaryHv) +
                         QStringLiteral(" [V] / N : ") + view.cell(r.secondaryRow, 4) +
                         QStringLiteral("  [Imp]  /  t : ") +
                         FormatNumber(p.config.SecondaryTime, u"00") + QStringLiteral(" s     ");
        }
    }
    // The selector and strip are set only on a Found outcome, and the second notify shows them
    // together with the titles.
    showSelector(p, in, r);
    view.notify();

    // Storing is offered only when askStore is 1. Any other value just shows the result.
    if (askStore == 1) {
        const MsgAnswer answer = appDialogs().message(PlateauResultsText(in, r), applicationTitle(),
                                                      MsgIcon::Information, MsgButtons::YesNo, 2);
        if (answer == MsgAnswer::Yes) {
            const int slot = in.slot - 1;
            // The slot guard keeps an out-of-range slot from indexing the tables, but the
            // configuration file is still written.
            if (slot >= 0 && slot < kStandardSlots) {
                p.config.EfficiencyTable[slot] = r.efficiency;
                p.config.PlateauLengthTable[slot] = r.length;
                p.config.PlateauSlopeTable[slot] = r.slopePercent;
                p.config.MainHvTable[slot] = static_cast<qint16>(r.workingHv);
                // For a method that is not a beta plateau method, this stores the 0 set above.
                p.config.SecondaryHvTable[slot] = ShownSecondaryHv(p);
            }
            ConfigFileIO(kConfigWrite);
        }
    }
    // On a Found outcome the caller's slope holds the efficiency, not the fitted slope. Counts is
    // set again to the working counts.
    slope = r.efficiency;
    counts = r.workingCounts;
}
