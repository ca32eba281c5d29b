/*
 * Lays out, labels and reads the working-point window's plateau view, and picks the HV range for
 * each detector type and method. ResetPlateauView sizes the rows, labels the points from a range,
 * and clears PlateauData, the selection and LookedAt. The Shown* accessors route the proposed and
 * secondary HV and the step to the looked-at plateau while one is held, and otherwise to the
 * configuration; TakeOverLookedAtPlateau moves those values into the configuration and range.
 * SelectPlateauPoint marks a row in series 2 and writes its HV through ShownProposedHv.
 */
#include "detector/plateau_view_ops.h"

#include "core/numbers.h"
#include "core/program.h"

#include <cmath>
#include <limits>

namespace {

// Floor of the hundredth part: the window keeps a negative step for reversed limits.
qint16 hundredthStep(int start, int end) {
    // Example: 1000 to 3000 gives 20, 3000 to 1000 gives -20, and 1050 to 1000 gives floor(-0.5) =
    // -1.
    return static_cast<qint16>(std::floor((end - start) / 100.0));
}

}  // namespace

void ResetPlateauView() {
    ResetPlateauView(program().plateau.range());
}

void ResetPlateauView(const PlateauRange& labels) {
    Program& p = program();
    PlateauView& view = p.plateau.view;
    const qint16 detector = p.config.DetectorType;
    // Type 0 gets 256 points and types 1 and 2 get 100; any other type leaves the view and the
    // plateau state untouched.
    if (detector == 0) {
        view.setRowCount(257);
        view.setPointCount(256);
    } else if (detector == 1 || detector == 2) {
        view.setRowCount(101);
        view.setPointCount(100);
    } else {
        return;
    }
    // The working point of the plateau that was is no point of the next one: its strip and
    // selector would put the marker on a row that holds nothing, and its row would offer a
    // voltage beside counts of another plateau.
    view.strip.visible = false;
    view.selector.enabled = false;
    p.plateau.PlateauSelectedRow = 0;
    view.axisTitle = QStringLiteral("N[imp]");
    view.footnote.clear();
    view.title = QStringLiteral("Vedlejší kanál : 0 [V]");
    view.labelSpacing = 10;
    for (int i = 1; i <= kPlateauFileRows; ++i) {
        view.setCell(i, 0, QString::number(i));
        for (int c = 1; c <= 4; ++c) {
            view.setCell(i, c, QString());
        }
        // Example: start 1000 and step 10 label row 1 with 1000 and row 100 with 1990.
        const int label = (i - 1) * labels.step + labels.start;
        if (label > std::numeric_limits<qint16>::max() ||
            label < std::numeric_limits<qint16>::min()) {
            break;  // a label past the 16-bit range ended the old reset here
        }
        auto& point = view.point(i);
        point.label = QString::number(label);
        // Nothing measured yet: a plateau stopped early must not fall to 0 counts at its end.
        point.series = {};
    }
    // Every column: a secondary curve left behind would go into the next plateau file.
    p.plateau.PlateauData.clear();
    p.plateau.WorkingPointCounts = 0;
    // This ends any looked-at plateau, so the Shown* accessors fall back to the configuration
    // until a Keep read sets LookedAt again.
    p.plateau.LookedAt.reset();
    view.notify();
}

qint16& ShownProposedHv(Program& p) {
    // The reference lets SelectPlateauPoint write its HV into whichever value is shown.
    return p.plateau.LookedAt ? p.plateau.LookedAt->proposedHv : p.config.ProposedHv;
}

qint16& ShownSecondaryHv(Program& p) {
    return p.plateau.LookedAt ? p.plateau.LookedAt->secondaryHv : p.config.SecondaryHv;
}

qint16 ShownProposedHv(const Program& p) {
    return p.plateau.LookedAt ? p.plateau.LookedAt->proposedHv : p.config.ProposedHv;
}

qint16 ShownSecondaryHv(const Program& p) {
    return p.plateau.LookedAt ? p.plateau.LookedAt->secondaryHv : p.config.SecondaryHv;
}

qint16 ShownHvStep(const Program& p) {
    return p.plateau.LookedAt ? p.plateau.LookedAt->range.step : p.plateau.HvStep;
}

void TakeOverLookedAtPlateau() {
    Program& p = program();
    if (!p.plateau.LookedAt) {
        return;
    }
    // The value is copied before the reset, because the reset destroys what LookedAt holds.
    const LookedAtPlateau looked = *p.plateau.LookedAt;
    p.plateau.LookedAt.reset();
    p.config.ProposedHv = looked.proposedHv;
    p.config.SecondaryHv = looked.secondaryHv;
    p.plateau.setRange(looked.range);
}

void SelectPlateauPoint(int row) {
    Program& p = program();
    PlateauState& plateau = p.plateau;
    PlateauView& view = plateau.view;
    // A selected row past the selector's maximum makes the call return with nothing changed.
    if (view.selector.maximum < plateau.PlateauSelectedRow) {
        return;
    }
    const auto inChart = [&](int i) { return i >= 1 && i <= view.pointCount(); };
    // Series 2 carries the marker; the previous row's marker is cleared first, so only one point
    // is marked.
    if (inChart(plateau.PlateauSelectedRow)) {
        view.point(plateau.PlateauSelectedRow).series[2].reset();
    }
    if (inChart(row)) {
        // The marker sits at the numeric start of the row's counts text.
        view.point(row).series[2] = static_cast<float>(LeadingNumber(view.cell(row, 2)));
    }
    plateau.PlateauSelectedRow = static_cast<qint16>(row);
    view.footnote = QStringLiteral("U = ") + view.cell(row, 1) + QStringLiteral(" V    ");
    // An HV beyond 16 bits is no proposal; the one before stays.
    if (const auto hv = PlateauRowHv(view, row)) {
        ShownProposedHv(p) = *hv;
    }
    view.notify();
}

std::optional<qint16> PlateauRowHv(const PlateauView& view, int row) {
    // ToWholeNumber gives nothing for a value outside the 16-bit range, and callers then keep
    // their earlier HV.
    return ToWholeNumber<qint16>(LeadingNumber(view.cell(row, 1)));
}

void ApplyDetectorRange() {
    Program& p = program();
    const auto& limits = p.config.HvLimits;
    const int method = p.config.MethodId;
    const AutomatConfig::HvRange* pair = nullptr;
    // For a type 1 or 2 method not in the lists, HvStart and HvEnd stay as they were, but the step
    // is still recomputed from them.
    switch (p.config.DetectorType) {
        case 0:
            p.plateau.HvStart = 1;
            p.plateau.HvEnd = 1024;
            p.plateau.HvStep = 1;
            return;
        case 1:
            if (method == 1 || method == 9 || method == 11 || method == 19) {
                pair = &limits.scintAlfa4;
            } else if (method == 6 || method == 16) {
                pair = &limits.scintGean;
            }
            break;
        case 2:
            if (method == 3 || method == 10 || method == 13 || method == 20) {
                pair = &limits.propAlfa5;
            } else if (method == 5 || method == 15 || method == 7 || method == 17) {
                pair = &limits.propBeta;
            }
            break;
        default:
            return;
    }
    if (pair != nullptr) {
        p.plateau.HvStart = pair->min;
        p.plateau.HvEnd = pair->max;
    }
    p.plateau.HvStep = hundredthStep(p.plateau.HvStart, p.plateau.HvEnd);
}

void SelectDetectorOption(int option) {
    Program& p = program();
    const auto& limits = p.config.HvLimits;
    const int method = p.config.MethodId;
    const auto take = [&p](const AutomatConfig::HvRange& pair) {
        p.plateau.HvStart = pair.min;
        p.plateau.HvEnd = pair.max;
    };
    // Option 1 with an unlisted method keeps the type and the range; option 2 always sets the
    // type, and with an unlisted method it recomputes the step from the current range. In every
    // case but the early return, the view is reset.
    bool setType = true;
    bool recompute = true;
    switch (option) {
        case 0:
            p.plateau.HvStart = 1;
            p.plateau.HvEnd = 1024;
            p.plateau.HvStep = 1;
            recompute = false;
            break;
        case 1:
            if (method == 1 || method == 9 || method == 11 || method == 19) {
                take(limits.scintAlfa4);
            } else if (method == 6 || method == 16) {
                take(limits.scintGean);
            } else {
                setType = false;
                recompute = false;
            }
            break;
        case 2:
            if (method == 3 || method == 10 || method == 13) {
                take(limits.propAlfa5);
            } else if (method == 5 || method == 15) {
                take(limits.propBeta);
            }
            break;
        default:
            return;
    }
    if (recompute) {
        p.plateau.HvStep = hundredthStep(p.plateau.HvStart, p.plateau.HvEnd);
    }
    if (setType) {
        p.config.DetectorType = static_cast<qint16>(option);
    }
    ResetPlateauView();
}

QString PlateauSelectionText(const PlateauView& view, int row, int column, int rowSel,
                             int columnSel) {
    QString text;
    // A selection starting at the counts column also takes columns 0 and 1. Example: rows 3-4 with
    // column 2 to 2 copy cells 0, 1 and 2 of each row, each followed by a tab, with each row
    // ending in CR LF.
    const int firstColumn = column == 2 ? 0 : column;
    for (int i = row; i <= rowSel; ++i) {
        for (int c = firstColumn; c <= columnSel; ++c) {
            text += view.cell(i, c) + QChar(9);
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}
