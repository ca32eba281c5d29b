/*
 * Brings the detector to its working point for a series. SetUpHighVoltage asks the operator for
 * either the method slot's voltages or a stored plateau file. MeasureWorkingPointStandard
 * measures, evaluates and saves a plateau for a standard row. Both take texts, commands and writes
 * from the run's variant and share the program's PlateauState, whose working-point fields evaluate
 * clears and refills. SendMainHv and sendSecondaryHv record each HV in MainHv or AcoHv before it
 * goes out. A refusal or failure ends in RunState 2, checked after each step that can set it.
 */
#include "methods/runs/hv_setup.h"

#include "core/config_file.h"
#include "core/conversions.h"
#include "core/dish_grid.h"
#include "core/method_catalogue.h"
#include "core/method_windows.h"
#include "core/numbers.h"
#include "core/program.h"
#include "core/window_requests.h"
#include "detector/evaluate_plateau.h"
#include "detector/measure_plateau.h"
#include "detector/plateau_file_io.h"
#include "detector/plateau_view_ops.h"
#include "link/command_executor.h"

#include <optional>
#include <stdexcept>

namespace {

// DetectorType values as the config holds them; any other value, 0 included, leaves ProposedHv at
// 0 and makes SendMainHv skip ByDetectorType and ProportionalOnly.
constexpr qint16 kProportional = 2, kScintillation = 1;
// Standard names are compared on this many characters.
constexpr int kNameLength = 20;

const QString kPozor = QStringLiteral("Pozor...");

QString text(QStringView view) {
    return view.toString();
}

// AcoHv keeps the secondary HV sent last, even if the command then fails.
void sendSecondaryHv(qint16 hv) {
    program().plateau.AcoHv = hv;
    SendAutomatCommandValue(Command::SetHvSecondary, hv);
}

// The settling window of a proportional detector, unless the run is ending.
void settleProportional() {
    const Program& p = program();
    // The settling window is skipped after a stop, so an ending run does not wait.
    if (p.config.DetectorType == kProportional && p.run.RunState != 2) {
        ShowHvSettleWait();
    }
}

// Beside the window's own result file.
QString plateauPath(const QString& result, QStringView suffix) {
    // The last four characters are replaced by the suffix. For example, "sample.dat" with ".pla"
    // gives "sample.pla", and a name shorter than four characters gives just ".pla".
    return result.left(std::max<qsizetype>(0, result.size() - 4)) + suffix.toString();
}

void showWorkingPointWindow(PlateauView::WindowState state) {
    program().plateau.view.requestWindow(state);
}

// The working point is zeroed before every evaluation, so a WorkingPointHv still at 0 reads as no
// working point in the checks that follow.
void clearWorkingPoint(PlateauState& plateau) {
    plateau.WorkingPointEfficiency = 0;
    plateau.WorkingPointIntercept = 0;
    plateau.WorkingPointHv = 0;
    plateau.WorkingPointCounts = 0;
}

void evaluate(qint16 askStore) {
    PlateauState& s = program().plateau;
    clearWorkingPoint(s);
    EvaluatePlateau(s.WorkingPointCounts, s.WorkingPointHv, s.WorkingPointEfficiency,
                    s.WorkingPointIntercept, askStore);
}

bool askYes(const QString& question, const QString& title) {
    return appDialogs().message(question, title, MsgIcon::Question, MsgButtons::YesNo) ==
           MsgAnswer::Yes;
}

// A carriage return splits the message into two lines.
QString twoLines(QStringView first, QStringView second) {
    return first.toString() + QChar(u'\r') + second.toString();
}

// The slot is clamped into 1..kStandardSlots before going 0-based, so slot 0 uses index 0 and any
// slot past the last uses the last index, and .at never throws.
std::size_t slotIndex(qint16 slot) {
    return static_cast<std::size_t>(std::clamp<int>(slot, 1, kStandardSlots) - 1);
}

// `write`'s configured value in its column of every VZO row of the series (the grid's dishes).
void writeVzoRows(DishGrid& grid, const RunVariant& v, const VzoColumnWrite& write) {
    const AutomatConfig& c = program().config;
    // A column of 0 or below, or no value member, means the variant writes nothing.
    if (write.column <= 0 || write.value == nullptr) {
        return;
    }
    // Row 0 is left out; the code is read the way the variant reads codes, either as the whole
    // cell or its first three characters.
    for (int row = 1; row < grid.rows(); ++row) {
        if (CodeOfCell(grid.cell(row, v.columns.code), v.codeReading) == QStringLiteral("VZO")) {
            grid.setCell(row, write.column, FormatNumber(c.*write.value, write.pattern));
        }
    }
}

// The efficiency and the VZO rows' value a plateau file's working point leaves.
void writeFromFile(DishGrid& grid, const RunVariant& v) {
    Program& p = program();
    AutomatConfig& c = p.config;
    const PlateauFileWrites& writes = v.hvSetUp->fileWrites;
    // For example, activity 2.0, 100 s and 50000 fit counts give 50000 / (2.0 × 1000 × 100) =
    // 0.25. A zero activity or no seconds gives 1.0.
    if (writes.efficiency != nullptr) {
        const float activity = c.StandardActivity.at(slotIndex(p.plateau.CalibrationSlot));
        const qint16 seconds = p.counts.MeasuringTime;
        c.*writes.efficiency = activity != 0 && seconds > 0 ? p.plateau.WorkingPointFitCounts /
                                                                  (activity * 1000.0f * seconds)
                                                            : 1.0f;
    }
    writeVzoRows(grid, v, writes.vzo);
}

// The working point of a stored plateau; false when the operator gave up choosing a file (the
// set-up then returns at once).
bool workingPointFromFile(DishGrid& grid, const RunVariant& v, bool& repeat) {
    const HvSetUpVariant& hv = *v.hvSetUp;
    Program& p = program();
    AutomatConfig& c = p.config;
    PlateauState& s = p.plateau;
    // The caption is set before the dialog, and the path is appended once a file has been read.
    s.view.setCaption(text(hv.caption));
    FileRequest request;
    request.title = text(hv.dialogTitle);
    request.folder = p.dataFolder;
    request.filter = text(hv.filter);
    const std::optional<QString> path = appDialogs().openFile(request);
    // The window first: made now, it resets its view, which must not empty the plateau read
    // next.
    showWorkingPointWindow(PlateauView::WindowState::Normal);
    ResetPlateauView();
    // A cancelled dialog and an empty path are treated alike.
    if (!path || path->isEmpty()) {
        // Yes brings back the whole set-up question. No ends the run and returns false, so
        // SetUpHighVoltage returns without minimising the window.
        if (askYes(twoLines(hv.noFileLine1, hv.noFileLine2), kPozor)) {
            repeat = true;
            return true;
        }
        p.run.RunState = 2;
        appDesktop().setWaitPointer(false);
        return false;
    }
    // The file fills the plateau state that the evaluation below reads.
    PlateauFileIO(*path, kPlateauRead);
    s.view.setCaption(text(hv.caption) + QStringLiteral("[ ") + *path + QStringLiteral(" ]"));
    showWorkingPointWindow(PlateauView::WindowState::Normal);
    evaluate(1);
    // With beforeQuestion the writes happen even when the operator then declines the HV.
    if (hv.fileWrites.beforeQuestion) {
        writeFromFile(grid, v);
    }
    // A working point below 0 V is no working point: counting on would use whatever HV the
    // detector still holds.
    if (s.WorkingPointHv <= 0) {
        appDialogs().message(text(hv.noWorkingPoint), kPozor, MsgIcon::Critical);
        appDesktop().setWaitPointer(false);
        p.run.RunState = 2;
        return true;
    }
    // The second question is asked only after the first is refused. A Yes to either sends the
    // file's working point; a No to both ends the run.
    const bool set = askYes(text(hv.askLoaded) + FormatNumber(s.WorkingPointHv, u"###0") +
                                QStringLiteral(" V ?"),
                            QStringLiteral("Dotaz...")) ||
                     askYes(twoLines(hv.declinedLine1, hv.declinedLine2), kPozor);
    if (!set) {
        appDialogs().message(text(hv.noWorkingPoint), kPozor, MsgIcon::Critical);
        p.run.RunState = 2;
        return true;
    }
    // The secondary HV is the configured one, not a value from the file.
    SendMainHv(hv.mainOnFile, s.WorkingPointHv);
    if (hv.secondaryOnFile) {
        sendSecondaryHv(c.SecondaryHv);
    }
    if (!hv.fileWrites.beforeQuestion) {
        writeFromFile(grid, v);
    }
    if (hv.settleOnFile) {
        settleProportional();
    }
    return true;
}

// For example, with an empty line1, the ČSN texts, ProposedHv 1500 and SecondaryHv 800, the
// question is "Chcete nastavit Hlavní U = 1500 a Vedlejší U = 800" followed by the after text.
QString setUpQuestion(const HvSetUpVariant& hv, const AutomatConfig& c) {
    QString question;
    if (!hv.line1.isEmpty()) {
        question = text(hv.line1) + QChar(u'\r');
    }
    question += text(hv.before) + QString::number(c.ProposedHv);
    if (!hv.between.isEmpty()) {
        question += text(hv.between) + QString::number(c.SecondaryHv);
    }
    return question + text(hv.after);
}

}  // namespace

// Proportional always sends the proportional command and Scintillation the scintillation one.
// ByDetectorType follows type 1 or 2 and sends nothing otherwise, while ProportionalOnly sends
// only on type 2.
void SendMainHv(HvCommand command, qint16 hv) {
    const qint16 type = program().config.DetectorType;
    Command code = Command::SetHvProportional;
    switch (command) {
        case HvCommand::Proportional:
            break;
        case HvCommand::Scintillation:
            code = Command::SetHvScintillation;
            break;
        case HvCommand::ByDetectorType:
            if (type == kScintillation) {
                code = Command::SetHvScintillation;
            } else if (type != kProportional) {
                return;
            }
            break;
        case HvCommand::ProportionalOnly:
            if (type != kProportional) {
                return;
            }
            break;
    }
    // MainHv changes only when a command actually goes out.
    program().plateau.MainHv = hv;
    SendAutomatCommandValue(code, hv);
}

void ShowHvStatus(const HvStatus& status) {
    if (status.prefix.isEmpty()) {
        return;
    }
    Program& p = program();
    // Chooses which of the three HVs the status names.
    const qint16 hv = status.shown == ShownHv::ProposedHv ? p.config.ProposedHv
                      : status.shown == ShownHv::MainHv   ? p.plateau.MainHv
                                                          : p.plateau.WorkingPointHv;
    p.statusBar.setText(
        1, text(status.prefix) + FormatNumber(hv, status.pattern) + text(status.suffix));
    // Pending events are handled first, so panel 1 can repaint before the wait blocks.
    if (status.eventsFirst) {
        appPump().processEvents();
    }
    // The wait is either the configured settling seconds or a fixed 2 s.
    WaitSeconds(status.wait == SettleWait::HvSettleSeconds ? p.config.HvSettleSeconds : 2.0f);
}

std::optional<int> StandardSlotOfName(const QString& description) {
    // Each stored name is padded with spaces or cut to exactly 20 characters before it is
    // compared. The slot returned counts from 1.
    const QString name = description.toUpper().left(kNameLength);
    const auto& names = program().config.StandardNames;
    for (std::size_t slot = 0; slot < names.size(); ++slot) {
        if (names[slot].toUpper().leftJustified(kNameLength, QLatin1Char(' '), true) == name) {
            return static_cast<int>(slot) + 1;
        }
    }
    return std::nullopt;
}

void SendSlotHv(HvCommand main, bool secondary, bool settle) {
    Program& p = program();
    // WorkingPointHv takes the slot voltage, so a status that shows WorkingPointHv names what was
    // sent.
    p.plateau.WorkingPointHv = p.config.ProposedHv;
    SendMainHv(main, p.plateau.WorkingPointHv);
    if (secondary) {
        sendSecondaryHv(p.config.SecondaryHv);
    }
    if (settle) {
        settleProportional();
    }
}

void SetUpHighVoltage(DishGrid& grid, const RunVariant& v) {
    const HvSetUpVariant& hv = *v.hvSetUp;
    Program& p = program();
    AutomatConfig& c = p.config;
    // The loop runs again only when the operator chooses to retry after giving up on a file.
    for (;;) {
        // The slot voltage follows the installed detector, and is 0 without one of the two types.
        c.ProposedHv = c.DetectorType == kScintillation  ? c.SlotHvScintillation
                       : c.DetectorType == kProportional ? c.SlotHvProportional
                                                         : qint16{0};
        const MsgAnswer answer = appDialogs().message(setUpQuestion(hv, c), kPozor,
                                                      MsgIcon::Question, MsgButtons::YesNoCancel);
        if (answer == MsgAnswer::Yes) {
            SendSlotHv(hv.mainOnYes, hv.secondaryOnYes, hv.settleOnYes);
            break;
        }
        if (answer == MsgAnswer::No) {
            bool repeat = false;
            if (!workingPointFromFile(grid, v, repeat)) {
                return;  // given up without a file: the window stays as it is
            }
            if (repeat) {
                continue;
            }
            break;
        }
        // Any answer other than Yes or No ends the run.
        appDialogs().message(text(hv.cancelled), QStringLiteral("Chyba..."), MsgIcon::Critical);
        p.run.RunState = 2;
        break;
    }
    // The window is minimised after Yes, after a file and after Cancel, but not after the early
    // return.
    showWorkingPointWindow(PlateauView::WindowState::Minimised);
}

void MeasureWorkingPointStandard(MethodWindow& window, int row, const RunVariant& v) {
    const WorkingPointStandardVariant& standard = *v.standard;
    Program& p = program();
    PlateauState& s = p.plateau;
    DishGrid& grid = window.grid();
    p.statusBar.setText(1, text(standard.status) + FormatNumber(row, u"#0"));
    s.view.setCaption(text(standard.caption));
    showWorkingPointWindow(PlateauView::WindowState::Normal);
    if (standard.windowNormalAtStart) {
        window.showNormal();
    }
    if (standard.arrangeAtStart) {
        p.methodWindows.requestArrange();
    }
    ResetPlateauView();
    const std::optional<int> named = StandardSlotOfName(grid.cell(row, v.columns.description));
    // The notice appears only when the variant has text for it.
    if (!named && !standard.noSlotNotice.isEmpty()) {
        appDialogs().message(text(standard.noSlotNotice), QString(), MsgIcon::Information);
    }
    // Never slot 0 or another method's slot: the plateau evaluation reads the slot's activity
    // and date, and a found working point is stored under it.
    const MethodRow* method = MethodById(v.methodId);
    s.CalibrationSlot = static_cast<qint16>(named.value_or(method ? method->standardSlot : 0));
    p.run.CurrentDishNo = static_cast<qint16>(row);
    const QString timeCell = grid.cell(row, v.columns.time);
    // A time cell without a leading whole number that fits qint16 throws range_error, with the row
    // and the trimmed cell text filled into the variant's message.
    const auto time = ToWholeNumber<qint16>(LeadingNumber(timeCell));
    if (!time) {
        throw std::range_error(
            text(standard.timeOutOfRange).arg(row).arg(timeCell.trimmed()).toStdString());
    }
    p.counts.MeasuringTime = *time;
    p.run.RepetitionIndex = 1;
    MeasurePlateau();
    // A plateau cut short is no ground for a working point.
    if (p.run.RunState == 2) {
        return;
    }
    evaluate(standard.firstEvaluation);
    // Without a working point the evaluation leaves a fit's slope where the efficiency would
    // stand; the standard's row must not show it as one.
    const bool found =
        s.WorkingPointHv > 0 && !(standard.rejectsHvStart && s.WorkingPointHv == s.HvStart);
    // Both cells are emptied when nothing is found, so an older result does not remain.
    grid.setCell(row, standard.countsColumn, found ? GeneralText(s.WorkingPointCounts) : QString());
    grid.setCell(row, standard.efficiencyColumn,
                 found ? FormatNumber(s.WorkingPointEfficiency, u"0.00E+00") : QString());
    const QString plateauFile = plateauPath(window.resultFile(), standard.plateauSuffix);
    if (!found) {
        appDialogs().message(text(standard.noWorkingPoint), kPozor, MsgIcon::Critical);
        // The measured plateau is saved even without a working point, before the run ends.
        PlateauFileIO(plateauFile, kPlateauWrite);
        p.run.RunState = 2;
        return;
    }
    // The VZO rows and ProposedHv change only after a working point is found.
    writeVzoRows(grid, v, standard.vzoOnSuccess);
    AutomatConfig& c = p.config;
    c.ProposedHv = s.WorkingPointHv;
    SendMainHv(standard.mainCommand, s.WorkingPointHv);
    if (p.run.RunState == 2) {
        return;
    }
    if (!standard.secondaryChart.isEmpty()) {
        FindSecondaryWorkingPoint();
        if (p.run.RunState == 2) {
            return;
        }
        s.view.title =
            text(standard.secondaryChart) + QString::number(c.SecondaryHv) + QStringLiteral(" [V]");
        // evaluate clears WorkingPointHv, so the main working point is set aside and put back
        // after the secondary evaluation.
        const qint16 hv = s.WorkingPointHv;
        evaluate(1);
        s.WorkingPointHv = hv;
        // The secondary HV goes into the calibration slot's entry and the config is written, only
        // after the secondary search has succeeded.
        c.SecondaryHvTable.at(slotIndex(s.CalibrationSlot)) = c.SecondaryHv;
        ConfigFileIO(1);
    }
    // The plateau file is written on success, after the config.
    PlateauFileIO(plateauFile, kPlateauWrite);
    showWorkingPointWindow(PlateauView::WindowState::Minimised);
    window.showNormal();
    p.methodWindows.requestArrange();
}
