#include "detector/plateau_tool_bar.h"

#include "core/config_file.h"
#include "core/conversions.h"
#include "core/helpers.h"
#include "core/method_catalogue.h"
#include "core/method_windows.h"
#include "core/numbers.h"
#include "core/program.h"
#include "core/program_end.h"
#include "core/service_mode.h"
#include "detector/evaluate_plateau.h"
#include "detector/plateau_by_hand.h"
#include "detector/plateau_evaluation.h"
#include "detector/plateau_file_io.h"
#include "detector/plateau_view_ops.h"
#include "link/command_executor.h"
#include "link/held_stop.h"

#include <QFile>

#include <array>
#include <cmath>
#include <exception>
#include <functional>
#include <numbers>
#include <optional>

namespace {

constexpr std::array<double, 5> kNastavHalfLives = {157753, 1.63082e12, 10439, 1.63082e12,
                                                    1379.335};

PlateauView& view() {
    return program().plateau.view;
}

// A stop left standing by a finished plateau measurement would keep the HV off the line.
void sendHv(Command command, qint16 volts) {
    program().run.RunState = 0;
    SendAutomatCommandValue(command, volts);
}

void sendMainHv(qint16 volts) {
    Program& p = program();
    p.plateau.MainHv = volts;
    if (const auto command = MainHvCommand(p.config.DetectorType)) {
        sendHv(*command, volts);
    }
}

// The series' refusal comes before the service-mode box: a box would hold the run.
void start() {
    if (RefusedHvDuringSeries()) {
        return;
    }
    if (!IsServiceMode()) {
        appDialogs().message(
            QStringLiteral("Program nie je v servisnom móde, operáciu nie je možné dokončiť."),
            QStringLiteral("Pozor"), MsgIcon::Information);
        return;
    }
    Ask(program().requests.ShowPlateauMeasurement);
}

void stop() {
    RequestStop([] {
        Program& p = program();
        appDesktop().setWaitPointer(false);
        p.plateau.PlateauRunActive = 0;
        p.run.RunState = 2;
    });
}

// While a series is measured the keys that would change what it counts with are refused: the
// HV and the counting time (RefusedHvDuringSeries: the hand plateau, analysis and the working
// point), and, while it measures its own working-point standard, the plateau it is measuring and
// storing.
bool refusedInSeriesStandard() {
    return IsPlateauPhaseId(program().config.MethodId) &&
           RefusedDuringSeries(QStringLiteral("Séria práve meria plato svojho etalónu, iné plato "
                                              "nie je možné načítať ani začať."));
}

void clearView() {
    if (refusedInSeriesStandard()) {
        return;
    }
    PlateauView& v = view();
    v.setCaption(QStringLiteral("Nastavenie pracovného bodu"));
    v.strip.visible = false;
    v.selector.enabled = false;
    v.gridVisible = false;
    ResetPlateauView();
    v.gridVisible = true;
    v.notify();
}

std::optional<QString> choosePlateauFile(bool save) {
    view().setCaption(QStringLiteral("Nastavenie pracovného bodu "));
    FileRequest request;
    request.title = save ? QStringLiteral("Uloženie hodnôt napäťovej charakteristiky detektora")
                         : QStringLiteral("Načítanie hodnôt napäťovej charakteristiky detektora");
    request.folder = program().dataFolder;
    request.filter = PlateauFileFilter(program().config.MethodId);
    // A name typed without an extension still shows up under the method's filter.
    request.defaultSuffix = PlateauFileSuffix(program().config.MethodId);
    const auto path = save ? appDialogs().saveFile(request) : appDialogs().openFile(request);
    if (!path || path->isEmpty()) {
        return std::nullopt;
    }
    return path;
}

// The program may have begun to end while the file was chosen: no question and no file then.
void save() {
    const auto path = choosePlateauFile(true);
    if (!path || RefusedAsProgramEnds()) {
        return;
    }
    if (QFile::exists(*path) &&
        appDialogs().message(
            QStringLiteral("Súbor s týmto menom už existuje. Chcete ho prepísať ?"),
            QStringLiteral("Pozor ..."), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) {
        return;
    }
    PlateauFileIO(*path, kPlateauWrite);
}

// The file reader resets the view itself once the file has read, so a file that cannot be
// read leaves the plateau on screen and the caption without its name.
void load() {
    if (refusedInSeriesStandard()) {
        return;
    }
    const auto path = choosePlateauFile(false);
    if (!path || RefusedAsProgramEnds()) {
        return;
    }
    PlateauView& v = view();
    v.gridVisible = false;
    v.notify();
    const PlateauSettings settings =
        SeriesBeingMeasured() ? PlateauSettings::Keep : PlateauSettings::TakeOver;
    if (PlateauFileIO(*path, kPlateauRead, settings)) {
        v.setCaption(QStringLiteral("[ Nastavení pracovního bodu ") + *path + QStringLiteral(" ]"));
        ShowDetectorCaption();
    }
    v.gridVisible = true;
    v.notify();
}

bool askHv(const QString& which, qint16 volts) {
    return appDialogs().message(QStringLiteral("Želáte si nastaviť VN na ") + which +
                                    QStringLiteral(" detektor VN=") + FormatNumber(volts, u"###0") +
                                    QStringLiteral(" V ?"),
                                QStringLiteral("Dotaz..."), MsgIcon::Question,
                                MsgButtons::YesNo) == MsgAnswer::Yes;
}

void analyse() {
    if (RefusedHvDuringSeries()) {
        return;
    }
    // The working point it finds is offered to the detectors, so the configuration has to hold
    // what they are given.
    TakeOverLookedAtPlateau();
    Program& p = program();
    PlateauState& plateau = p.plateau;
    if (plateau.PlateauCountTime > 0) {
        p.counts.MeasuringTime = plateau.PlateauCountTime;
    }
    // Without this a plateau that gives no working point would offer the HV of earlier work.
    plateau.WorkingPointCounts = 0;
    plateau.WorkingPointHv = 0;
    plateau.WorkingPointEfficiency = 0;
    plateau.WorkingPointIntercept = 0;
    EvaluatePlateau(plateau.WorkingPointCounts, plateau.WorkingPointHv,
                    plateau.WorkingPointEfficiency, plateau.WorkingPointIntercept, 1);
    if (plateau.WorkingPointHv < 1 || p.config.MethodId == 8) {
        return;
    }
    // Asked again after each question: the program may have begun to end while it stood, and
    // then nothing is sent and no further question opens.
    const bool mainHv = askHv(QStringLiteral("hlavný"), plateau.WorkingPointHv);
    if (RefusedAsProgramEnds()) {
        return;
    }
    if (mainHv) {
        sendMainHv(plateau.WorkingPointHv);
    }
    plateau.AcoHv = ShownSecondaryHv(p);
    if (plateau.AcoHv < 1) {
        return;
    }
    if (askHv(QStringLiteral("vedľajší"), plateau.AcoHv) && !RefusedAsProgramEnds()) {
        sendHv(Command::SetHvSecondary, plateau.AcoHv);
    }
}

// Days since the reference date; 0, with the reason in panel 1, when it is no date.
double elapsedDays(const QString& refDate) {
    const auto date = ReadStandardDate(refDate);
    if (!date) {
        program().statusBar.setText(
            1, QStringLiteral("Dátum etalónu \"%1\" nie je platný dátum.").arg(refDate));
        WaitSeconds(1);
        return 0;
    }
    return static_cast<double>(date->daysTo(appClock().now().date()));
}

// The standards slot changes only once the operator has said Yes: a No leaves the table, the
// configuration and the HV as they were.
void setWorkingPoint() {
    Program& p = program();
    PlateauState& plateau = p.plateau;
    AutomatConfig& config = p.config;
    if (RefusedHvDuringSeries()) {
        return;
    }
    if (config.MethodId == 8) {
        appDialogs().message(QStringLiteral("V tejto metóde nie je možné zo servisu nastavovať VN "
                                            "na detektoroch."),
                             applicationTitle(), MsgIcon::Exclamation);
        return;
    }
    // The voltage comes from the selected row itself, whose counts give the efficiency:
    // ProposedHv is written by other work too (the service menu's HV items), and no row (a new
    // or loaded plateau without a proposal) or a row the plateau never reached (0 V, 0 counts)
    // holds no working point at all.
    const int row = plateau.PlateauSelectedRow;
    const std::optional<qint16> rowHv =
        row >= 1 && row <= kPlateauRows && plateau.PlateauData.measured(row)
            ? PlateauRowHv(view(), row)
            : std::nullopt;
    if (!rowHv || *rowHv < 1) {
        appDialogs().message(QStringLiteral("Na zvolenom riadku nie je nameraný bod plata, VN "
                                            "nie je možné nastaviť."),
                             applicationTitle(), MsgIcon::Exclamation);
        return;
    }
    if (plateau.PlateauCountTime > 0) {
        p.counts.MeasuringTime = plateau.PlateauCountTime;
    }
    const qint16 hv = *rowHv;
    plateau.AcoHv = ShownSecondaryHv(p);
    p.DialogTitle = QStringLiteral("VN hlavného detektoru");
    p.DialogResult = QString::number(hv);
    p.DialogPrompt = QStringLiteral("Želáte si nastaviť VN hlavného detektora ? ");
    if (plateau.CalibrationSlot < 1) {
        plateau.CalibrationSlot = 1;
    }
    const int slot = plateau.CalibrationSlot;
    const bool known = slot <= kStandardSlots;
    QString refDate = known ? config.StandardRefDate[slot - 1] : QString();
    DotsToSlashes(refDate);
    const double halfLife = NastavHalfLifeDays(slot);
    const float activity =
        known && halfLife > 0
            ? static_cast<float>(config.StandardActivity[slot - 1] *
                                 std::exp(elapsedDays(refDate) * (-std::numbers::ln2 / halfLife)))
            : 0.0F;
    if (!(activity > 0)) {
        appDialogs().message(QStringLiteral("Aktivita etalóna nie je zadaná !"),
                             QStringLiteral("Nuklid : ") + FormatNumber(slot, u"0"),
                             MsgIcon::Critical);
        return;
    }
    if (plateau.PlateauCountTime < 1) {
        plateau.PlateauCountTime = 1;
    }
    PlateauView& v = view();
    if (v.cell(row, 2).isEmpty()) {
        v.setCell(row, 2, QStringLiteral("0"));
        v.notify();
    }
    QString rateText =
        QString::number(LeadingNumber(v.cell(row, 2)) / plateau.PlateauCountTime, 'g', 15);
    const float rate = ParseSingle(rateText);
    const float efficiency = rate / ((slot == 3 ? 2.0F : 1.0F) * activity * 1000.0F);

    const MsgAnswer answer = appDialogs().message(
        p.DialogPrompt + QStringLiteral(" U=") + p.DialogResult + QStringLiteral(" [V]") +
            QChar(13) + QStringLiteral(" Účinnosť = ") + FormatNumber(efficiency, u"##0.0000") +
            QStringLiteral(" [1/(Bq.s)]"),
        p.DialogTitle, MsgIcon::Question, MsgButtons::YesNo);
    p.DialogAnswer = QString::number(static_cast<int>(answer));
    // Nothing of it is kept once the program has begun to end meanwhile.
    if (answer != MsgAnswer::Yes || RefusedAsProgramEnds()) {
        return;
    }
    // The working point is this plateau's: AUTOMAT.CFG gets its secondary HV and the program its
    // range, not those of the series it was looked at during.
    TakeOverLookedAtPlateau();
    // AUTOMAT.CFG's main HV is the one sent, as after a working point of the selector.
    config.ProposedHv = hv;
    config.MainHvTable[slot - 1] = hv;
    config.StandardRefDate[slot - 1] = refDate;
    config.EfficiencyTable[slot - 1] = efficiency;
    ConfigFileIO(kConfigWrite);
    sendMainHv(hv);
}

void minimise() {
    program().plateau.PlateauRunActive = 0;
    view().requestWindow(PlateauView::WindowState::Minimised);
}

struct ToolKey {
    const char* key;
    void (*action)();
    // Acts once the program is ending: the stop, and putting the window away. The others open
    // a window, a file dialog or a question, or send an HV, and are refused then.
    bool whileEnding = false;
};
constexpr std::array<ToolKey, 8> kPlateauKeyActions{{
    {"start", start},
    {"stop", stop, true},
    {"nacti", load},
    {"uloz", save},
    {"novy", clearView},
    {"anal", analyse},
    {"nastav", setWorkingPoint},
    {"mini", minimise, true},
}};

}  // namespace

void PlateauToolKey(const QString& key) {
    for (const ToolKey& k : kPlateauKeyActions) {
        if (key != QLatin1String(k.key)) {
            continue;
        }
        if (!k.whileEnding && RefusedAsProgramEnds()) {
            return;
        }
        try {
            k.action();
        } catch (const std::exception& failure) {
            program().statusBar.setText(1, QString::fromLocal8Bit(failure.what()));
            WaitSeconds(1);
        }
        return;
    }
}

QString PlateauFileSuffix(int methodId) {
    switch (methodId) {
        case 1:
        case 11:
            return QStringLiteral("plp");
        case 3:
        case 6:
        case 13:
        case 16:
            return QStringLiteral("pla");
        case 5:
        case 7:
        case 15:
        case 17:
            return QStringLiteral("plb");
        default:
            return QString();
    }
}

QString PlateauFileFilter(int methodId) {
    const QString suffix = PlateauFileSuffix(methodId);
    return QStringLiteral("Plato (*.%1)|*.%1|Všetky soubory (*.*)|*.*")
        .arg(suffix.isEmpty() ? QStringLiteral("pl*") : suffix);
}

double NastavHalfLifeDays(int slot) {
    return slot >= 1 && slot <= static_cast<int>(kNastavHalfLives.size())
               ? kNastavHalfLives[slot - 1]
               : 0.0;
}
