/*
 * Brings the BETA detector to its working point in one of two ways. Before the first dish, it asks
 * whether to use the slot's voltages or a stored plateau file. Otherwise it measures a standard's
 * plateau on a grid row. Both paths read the working point that EvaluatePlateau leaves in the
 * plateau state, send the main and secondary HV as automat commands, and report refusal or failure
 * only by setting RunState to 2. StandardSlotOfName picks the slot whose activity and secondary HV
 * the measured standard uses.
 */
#include "methods/runs/beta_hv_setup.h"

#include "core/config_file.h"
#include "core/dish_grid.h"
#include "core/method_windows.h"
#include "core/numbers.h"
#include "core/program.h"
#include "core/window_requests.h"
#include "detector/evaluate_plateau.h"
#include "detector/measure_plateau.h"
#include "detector/plateau_file_io.h"
#include "detector/plateau_view_ops.h"
#include "link/command_executor.h"

#include <stdexcept>

namespace {

// Detector type codes, compared with AutomatConfig::DetectorType.
constexpr qint16 kProportional = 2, kScintillation = 1;
// Grid columns of a dish row.
constexpr int kCode = 1, kDescription = 3, kTime = 4, kEfficiency = 9, kCounts = 10;
constexpr int kNameLength = 20;

const QString kPozor = QStringLiteral("Pozor...");
const QString kWorkingPointCaption = QStringLiteral("Nastavenie pracovného bodu ");
const QString kNoWorkingPoint =
    QStringLiteral("Pracovný bod nebol určený, meranie bude ukončené...");

void sendMainHv(qint16 hv) {
    program().plateau.MainHv = hv;
    SendAutomatCommandValue(Command::SetHvProportional, hv);
}

void sendSecondaryHv(qint16 hv) {
    program().plateau.AcoHv = hv;
    SendAutomatCommandValue(Command::SetHvSecondary, hv);
}

void settleProportional() {
    const Program& p = program();
    // Only a proportional detector waits for its HV to settle, and never once the run is ending
    // (RunState 2).
    if (p.config.DetectorType == kProportional && p.run.RunState != 2) {
        ShowHvSettleWait();
    }
}

QString plateauPath() {
    const QString& result = program().run.ResultFilePath;
    // Replaces the last four characters, the result file's extension with its dot, by ".plb"; for
    // example, "run1.txt" becomes "run1.plb". A path shorter than four characters gives just
    // ".plb".
    return result.left(std::max<qsizetype>(0, result.size() - 4)) + QStringLiteral(".plb");
}

void showWorkingPointWindow(PlateauView::WindowState state) {
    program().plateau.view.requestWindow(state);
}

void clearWorkingPoint(PlateauState& plateau) {
    plateau.WorkingPointEfficiency = 0;
    plateau.WorkingPointIntercept = 0;
    plateau.WorkingPointHv = 0;
    plateau.WorkingPointCounts = 0;
}

void evaluate(qint16 askStore) {
    PlateauState& s = program().plateau;
    // Cleared before every evaluation so that a failed one reads as WorkingPointHv 0, which is the
    // test every caller applies.
    clearWorkingPoint(s);
    EvaluatePlateau(s.WorkingPointCounts, s.WorkingPointHv, s.WorkingPointEfficiency,
                    s.WorkingPointIntercept, askStore);
}

bool askYes(const QString& text, const QString& title) {
    return appDialogs().message(text, title, MsgIcon::Question, MsgButtons::YesNo) ==
           MsgAnswer::Yes;
}

QString notSetQuestion(const QString& second) {
    return QStringLiteral("Pozor, nebolo nastavené VN na detektoroch.") + QChar(u'\r') + second;
}

// The working point of a stored plateau; false when the operator gave up choosing a file (the
// set-up then returns at once).
bool workingPointFromFile(DishGrid& grid, bool& repeat) {
    Program& p = program();
    AutomatConfig& c = p.config;
    PlateauState& s = p.plateau;
    s.view.caption = kWorkingPointCaption;
    FileRequest request;
    request.title = QStringLiteral("Načítanie hodnôt napäťovej charakteristiky detektora");
    request.folder = p.dataFolder;
    request.filter = QStringLiteral("Plato (*.plb)|*.plb|Všetky súbory (*.*)|*.*");
    const std::optional<QString> path = appDialogs().openFile(request);
    ResetPlateauView();
    // With no file or an empty path, Yes asks the caller to put the first question again. No ends
    // the run and returns false, so SetUpBetaHighVoltage returns without minimising the
    // working-point window.
    if (!path || path->isEmpty()) {
        if (askYes(notSetQuestion(QStringLiteral("Chcete opakovať tento krok ?")), kPozor)) {
            repeat = true;
            return true;
        }
        p.run.RunState = 2;
        appDesktop().setWaitPointer(false);
        return false;
    }
    // Reads the plateau into the plateau state before it is shown and evaluated.
    PlateauFileIO(*path, kPlateauRead);
    s.view.caption = kWorkingPointCaption + QStringLiteral("[ ") + *path + QStringLiteral(" ]");
    showWorkingPointWindow(PlateauView::WindowState::Normal);
    evaluate(1);
    // The file holds no working point: the run ends, but returning true lets the caller still
    // minimise the window.
    if (s.WorkingPointHv == 0) {
        appDialogs().message(kNoWorkingPoint, kPozor, MsgIcon::Critical);
        appDesktop().setWaitPointer(false);
        p.run.RunState = 2;
        return true;
    }
    // A No to the first question leads to the not-set warning, which asks again. The run ends only
    // after two Nos.
    const bool set = askYes(QStringLiteral("Chcete nastaviť VN na hlavný detektor VN=") +
                                FormatNumber(s.WorkingPointHv, u"###0") + QStringLiteral(" V ?"),
                            QStringLiteral("Dotaz...")) ||
                     askYes(notSetQuestion(QStringLiteral("Chcete ich nastaviť ?")), kPozor);
    if (!set) {
        appDialogs().message(kNoWorkingPoint, kPozor, MsgIcon::Critical);
        p.run.RunState = 2;
        return true;
    }
    sendMainHv(s.WorkingPointHv);
    sendSecondaryHv(c.SecondaryHv);
    // CalibrationSlot is clamped to 1 to kStandardSlots, so an out-of-range slot still reads an
    // activity; for example, 0 reads slot 1.
    const float activity = c.StandardActivity.at(
        static_cast<std::size_t>(std::clamp<int>(s.CalibrationSlot, 1, kStandardSlots) - 1));
    const qint16 seconds = p.counts.MeasuringTime;
    // The efficiency is fit counts divided by activity times 1000 times seconds. For example, 6000
    // counts, activity 2 and 100 s give 6000 / 200000 = 0.03. A zero activity or a non-positive
    // time gives 1.
    c.MeasuredEfficiency = activity != 0 && seconds > 0
                               ? s.WorkingPointFitCounts / (activity * 1000.0f * seconds)
                               : 1.0f;
    // Rows run from 1 to DishCount but stop early at the grid's end. Only VZO rows, in any letter
    // case, take the configured beta efficiency.
    for (int row = 1; row <= c.DishCount && row < grid.rows(); ++row) {
        if (grid.cell(row, kCode).toUpper() == QStringLiteral("VZO")) {
            grid.setCell(row, kEfficiency, FormatNumber(c.ConfiguredBetaEfficiency, u"#0.0000"));
        }
    }
    settleProportional();
    return true;
}

}  // namespace

int StandardSlotOfName(const QString& description, int methodSlot) {
    const QString name = description.toUpper().left(kNameLength);
    const auto& names = program().config.StandardNames;
    for (std::size_t slot = 0; slot < names.size(); ++slot) {
        if (names[slot].toUpper().leftJustified(kNameLength, QLatin1Char(' '), true) == name) {
            // Slots count from 1, and the first match wins, so a duplicated name resolves to the
            // lower slot.
            return static_cast<int>(slot) + 1;
        }
    }
    // When no name matches, or none is configured, the method's own slot is used.
    return methodSlot;
}

void SetUpBetaHighVoltage(DishGrid& grid) {
    Program& p = program();
    AutomatConfig& c = p.config;
    // Loops again only when the file path asks to repeat; every other answer leaves through break
    // or return.
    for (;;) {
        // A detector type other than 1 or 2 proposes 0 V.
        c.ProposedHv = c.DetectorType == kScintillation  ? c.SlotHvScintillation
                       : c.DetectorType == kProportional ? c.SlotHvProportional
                                                         : qint16{0};
        const MsgAnswer answer = appDialogs().message(
            QStringLiteral("Na miske č.1 nie je štandard pre stanovenie VN,") + QChar(u'\r') +
                QStringLiteral("Chcete nastaviť U = ") + QString::number(c.ProposedHv) +
                QStringLiteral(" ? - stlačte 'ANO', alebo stanoviť VN zo súbora ? - stlačte "
                               "'NE' "),
            kPozor, MsgIcon::Question, MsgButtons::YesNoCancel);
        if (answer == MsgAnswer::Yes) {
            // Yes takes the proposed voltage as the working point without evaluating any plateau.
            p.plateau.WorkingPointHv = c.ProposedHv;
            sendMainHv(p.plateau.WorkingPointHv);
            sendSecondaryHv(c.SecondaryHv);
            settleProportional();
            break;
        }
        if (answer == MsgAnswer::No) {
            bool repeat = false;
            if (!workingPointFromFile(grid, repeat)) {
                return;  // given up without a file: the window stays as it is
            }
            if (repeat) {
                continue;
            }
            break;
        }
        // Any answer other than Yes or No ends the run.
        appDialogs().message(QStringLiteral("Hodnota VN nebola určená, meranie bude ukončené."),
                             QStringLiteral("Chyba..."), MsgIcon::Critical);
        p.run.RunState = 2;
        break;
    }
    // Reached after Yes, after a file has been handled, or after a cancel; only giving up on
    // choosing a file skips this step.
    showWorkingPointWindow(PlateauView::WindowState::Minimised);
}

void MeasureWorkingPointStandard(MethodWindow& window, int row, int methodSlot) {
    Program& p = program();
    PlateauState& s = p.plateau;
    DishGrid& grid = window.grid();
    p.statusBar.setText(
        1, QStringLiteral("Prebieha meranie štandardu na miske č.:") + FormatNumber(row, u"#0"));
    s.view.caption = kWorkingPointCaption;
    showWorkingPointWindow(PlateauView::WindowState::Normal);
    p.methodWindows.requestArrange();
    ResetPlateauView();
    // The slot is taken from the row's description and falls back to methodSlot; it decides the
    // activity and the secondary HV entry used later.
    s.CalibrationSlot =
        static_cast<qint16>(StandardSlotOfName(grid.cell(row, kDescription), methodSlot));
    p.run.CurrentDishNo = static_cast<qint16>(row);
    const auto time = ToWholeNumber<qint16>(LeadingNumber(grid.cell(row, kTime)));
    // When no whole time can be read, the range_error names the row and the cell's text. It is
    // thrown before anything is measured or written.
    if (!time) {
        throw std::range_error(QStringLiteral("Čas merania štandardu na miske č.%1 je mimo "
                                              "rozsahu: %2 s.")
                                   .arg(row)
                                   .arg(grid.cell(row, kTime).trimmed())
                                   .toStdString());
    }
    p.counts.MeasuringTime = *time;
    p.run.RepetitionIndex = 1;
    MeasurePlateau();
    // A plateau cut short is no ground for a working point.
    if (p.run.RunState == 2) {
        return;
    }
    // The first evaluation passes askStore 0; the later one for the secondary channel passes 1.
    evaluate(0);
    // Without a working point the evaluation leaves a fit's slope where the efficiency would
    // stand; the standard's row must not show it as one.
    const bool found = s.WorkingPointHv != 0;
    grid.setCell(row, kCounts, found ? GeneralText(s.WorkingPointCounts) : QString());
    grid.setCell(row, kEfficiency,
                 found ? FormatNumber(s.WorkingPointEfficiency, u"0.00E+00") : QString());
    if (!found) {
        appDialogs().message(QStringLiteral("Pracovní bod nebol určený, meranie bude ukončené..."),
                             kPozor, MsgIcon::Critical);
        // The plateau is still saved beside the result file, but AUTOMAT.CFG is not written on
        // this path.
        PlateauFileIO(plateauPath(), kPlateauWrite);
        p.run.RunState = 2;
        return;
    }
    AutomatConfig& c = p.config;
    c.ProposedHv = s.WorkingPointHv;
    sendMainHv(s.WorkingPointHv);
    // RunState is checked after each automat step. A return here leaves both AUTOMAT.CFG and the
    // plateau file unwritten.
    if (p.run.RunState == 2) {
        return;
    }
    FindSecondaryWorkingPoint();
    if (p.run.RunState == 2) {
        return;
    }
    s.view.title = QStringLiteral("Vedľajší kanál : ") + QString::number(c.SecondaryHv) +
                   QStringLiteral(" [V]");
    // The second evaluation starts by clearing WorkingPointHv, so the voltage already sent is
    // saved and put back afterwards.
    const qint16 hv = s.WorkingPointHv;
    evaluate(1);
    s.WorkingPointHv = hv;
    // Only the calibration slot's secondary HV is stored, with the slot clamped to 1 to
    // kStandardSlots as it is for the activity.
    c.SecondaryHvTable.at(static_cast<std::size_t>(
        std::clamp<int>(s.CalibrationSlot, 1, kStandardSlots) - 1)) = c.SecondaryHv;
    // The configuration is written only once every step has got through.
    ConfigFileIO(1);
    PlateauFileIO(plateauPath(), kPlateauWrite);
    showWorkingPointWindow(PlateauView::WindowState::Minimised);
    window.showNormal();
    p.methodWindows.requestArrange();
}
