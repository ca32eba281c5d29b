#include "app/startup.h"

#include "app/detector_identification.h"
#include "app/exit_sequence.h"
#include "app/first_start.h"
#include "core/config_file.h"
#include "core/method_catalogue.h"
#include "core/power_status.h"
#include "core/program.h"
#include "core/program_end.h"
#include "core/service_mode.h"
#include "detector/windows/detector_requests.h"
#include "dialogs/dialog_requests.h"
#include "dialogs/serial_port_dialog.h"
#include "link/link_probe.h"
#include "link/measured_data.h"
#include "mainwindow/frm_splash.h"
#include "mainwindow/mdi_automat.h"
#include "methods/grid/install_method_windows.h"
#include "platform/logging.h"
#include "platform/whole_file.h"
#include "power/power_failure.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QScreen>

#include <filesystem>
#include <limits>
#include <system_error>

namespace {

constexpr qint64 kMsPerMinute = 60000;
constexpr int kInputBufferBytes = 21000;
constexpr int kExitAfterFailure = 2;
constexpr qint16 kShutdownSeconds = 10;  // the power-failure window's countdown [s]
const QString kDefaultSettings = QStringLiteral("9600,O,8,1");

// The old run-time error numbers the status line shows.
constexpr int kErrOverflow = 6;
constexpr int kErrOutOfMemory = 7;
constexpr int kErrPathAccess = 75;
constexpr int kErrInternal = 51;

// The window start-up opens for a folded MethodId, the method item whose caption it takes, and
// the method flag that opening it turns on.
struct StoredMethod {
    qint16 methodId;
    const char* window;
    const char* captionItem;
    qint16 AutomatConfig::*flag;
};
constexpr StoredMethod kStoredMethods[] = {
    {1, "Mereni1", "m2_1", nullptr},
    {2, "trasa01", "m2_13", nullptr},
    {3, "Mereni3", "m2_3", nullptr},
    {5, "Mereni4", "m2_6", nullptr},
    {6, "Mereni6", "m2_4", &AutomatConfig::GeamEnabled},
    {7, "Mereni7", "m2_7", &AutomatConfig::Pb210Enabled},
    {8, "Mereni8", "m2_8", &AutomatConfig::BetaAlfaEnabled},
    {9, "Mereni9", "m2_5", &AutomatConfig::Po210Enabled},
    {10, "Mereni10", "m2_11", &AutomatConfig::AerosolEnabled},
    {12, "Mereni11", "m2_12", &AutomatConfig::Beta7613Enabled},
};
// The hidden method (id 4) has no window; choosing it hides the first three.
constexpr const char* kHiddenMethodHides[] = {"Mereni1", "Mereni3", "Mereni4"};
constexpr const char* kAllMethodWindows[] = {"Mereni1",  "Mereni3", "Mereni4", "Mereni6",
                                             "Mereni7",  "Mereni8", "Mereni9", "Mereni10",
                                             "Mereni11", "trasa01"};

void showLinkPictures(bool up) {
    StatusBarModel& bar = program().statusBar;
    bar.setVisible(up ? 6 : 7, true);
    bar.setVisible(up ? 7 : 6, false);
}

void setSplashStatus(MDIautomat& window, const QString& text) {
    if (frmSplash* splash = window.splash()) {
        splash->lblCompany->setText(text);
    }
}

// Step 8: the UPS timer's interval from the configured minutes, at most 300.
void setUpsInterval() {
    Program& p = program();
    if (p.config.UpsMinutes > kMostUpsMinutesAtStart) {
        p.config.UpsMinutes = kMostUpsMinutesAtStart;
    }
    const qint64 ms = static_cast<qint64>(p.config.UpsMinutes) * kMsPerMinute;
    if (ms > std::numeric_limits<qint32>::max() || ms < std::numeric_limits<qint32>::min()) {
        throw StartupError(kErrOverflow, QStringLiteral("Pretečenie"));
    }
    p.UPS.setInterval(static_cast<qint32>(ms));
}

// Step 9: the line takes the configured port and settings; it is not opened here. Settings the
// line cannot use are reported once start-up has cleared the status line.
QString setUpSerialLine() {
    Program& p = program();
    if (p.config.CommPortNumber < 1) {
        p.link.LinkUp = 0;
        return {};
    }
    SerialLine& line = appSerial();
    const QString warning = line.setSettings(p.config.CommSettings);
    line.setInputBufferSize(kInputBufferBytes);
    line.setPortNumber(p.config.CommPortNumber);
    p.link.LinkUp = 1;
    return warning;
}

// Step 11: probe, identify, and offer another port for as long as the operator wants one.
void probeAndIdentify(MDIautomat& window) {
    Program& p = program();
    for (;;) {
        p.config.PreviousDetectorType = p.config.DetectorType;
        // After "Áno" to the exit question nothing new starts: no identification, no other port.
        if (p.ExitConfirmed) {
            return;
        }
        if (p.config.CommPortNumber < 1) {
            if (p.config.CommPortNumber == 0) {
                showLinkPictures(false);
            }
            return;
        }
        if (p.link.LinkUp != 1) {
            return;
        }
        if (CheckAutomatLink()) {
            setSplashStatus(window, QStringLiteral("Detekce detektoru, čekejte prosím."));
            if (IdentifyDetector()) {
                if (p.config.DetectorType != p.config.PreviousDetectorType) {
                    window.closeSplash();
                    appDialogs().message(QStringLiteral("Došlo ke změně detektoru .."),
                                         QStringLiteral("Pozor"), MsgIcon::Exclamation);
                }
            } else if (!p.ExitConfirmed && !IdentifyDetector()) {
                window.closeSplash();
                appDialogs().message(QStringLiteral("Nie je možné identifikovať detektor ! "),
                                     QStringLiteral("Pozor"), MsgIcon::Critical);
            }
            showLinkPictures(true);
            return;
        }
        if (p.link.LinkUp != 0) {
            showLinkPictures(false);
            return;
        }
        const MsgAnswer answer = appDialogs().message(
            QStringLiteral("QRV3 nekomunikuje, chcete zvoliť iný port RS232 ?"),
            QStringLiteral("QRV3"), MsgIcon::Question, MsgButtons::YesNo, 1);
        // The program may have begun to end while the question stood: no port dialog then.
        if (answer != MsgAnswer::Yes || ProgramEndBegun()) {
            showLinkPictures(false);
            return;
        }
        p.link.LinkUp = 1;
        frm_port dialog(&window);
        appDialogs().showModal(dialog);
    }
}

// Steps 15 and 16: the menus by the detector, the method flags and the notice mode.
void setMenusByFlags(MDIautomat& window) {
    Program& p = program();
    if (p.config.DetectorType != 0) {
        window.SetMenuState(1);
        window.ShowMethodSwitches();
    } else {
        window.SetMenuState(3);
    }
    window.ShowEfficiencyNoticeSwitch();
}

// Step 22: the window of the stored method alone, or every method window hidden without a
// detector.
void openStoredMethodWindow(MDIautomat& window) {
    Program& p = program();
    const qint16 detector = p.config.DetectorType;
    if (detector < 0) {
        return;
    }
    if (detector == 0) {
        for (const char* name : kAllMethodWindows) {
            window.methodSubWindow(QLatin1String(name))->hide();
        }
        return;
    }
    const qint16 id = p.config.MethodId;
    if (id == 4) {
        for (const char* name : kHiddenMethodHides) {
            window.methodSubWindow(QLatin1String(name))->hide();
        }
        return;
    }
    const auto* stored = std::find_if(std::begin(kStoredMethods), std::end(kStoredMethods),
                                      [id](const StoredMethod& m) { return m.methodId == id; });
    if (stored == std::end(kStoredMethods)) {
        return;
    }
    for (const char* name : kAllMethodWindows) {
        if (QLatin1String(name) != QLatin1String(stored->window)) {
            window.methodSubWindow(QLatin1String(name))->hide();
        }
    }
    window.showMethodWindow(QLatin1String(stored->window),
                            window.menuItem(QLatin1String(stored->captionItem))->text());
    if (stored->flag != nullptr) {
        p.config.*stored->flag = -1;
    }
}

void startProgram(MDIautomat& window) {
    Program& p = program();
    window.setProgramExit(std::make_unique<ExitSequence>());
    InstallDialogRequests(p.requests);
    InstallDetectorWindowRequests(p.requests);
    const bool firstStart = PrepareNewProgramFolder(p.dataFolder);
    // The real method windows, before the configuration read writes into their grids.
    InstallMethodWindows();
    window.showSplash();
    appPump().processEvents();

    p.run.FirstEntryFlag = 0;
    p.config.MagazineSize = 0;
    p.plateau.PlateauRunActive = 0;
    p.QuitFlag = 0;
    ConfigFileIO(kConfigRead);
    if (firstStart) {
        window.closeSplash();
        appDialogs().message(StartingValuesNotice(), QString::fromUtf16(kStartingValuesTitle),
                             MsgIcon::Information);
        // The magazine size just asked goes into the file, or every start would ask again. Only
        // now: a start that ends before leaves the starting bytes, and the next is a first start.
        ConfigFileIO(kConfigWrite);
    }

    // The whole screen also where no window manager maximises.
    if (const QScreen* screen = window.screen()) {
        window.setGeometry(screen->availableGeometry());
    }
    window.showMaximized();
    appPump().processEvents();
    p.progressBar.setRange(0, 100);
    if (p.config.CommSettings.isEmpty()) {
        p.config.CommSettings = kDefaultSettings;
    }
    setUpsInterval();
    const QString lineWarning = setUpSerialLine();
    window.SetMenuState(0);
    probeAndIdentify(window);
    window.ShowDetectorCaption();
    // A service code that can never turn service mode on is told once here, not at every check.
    const std::optional<QString> codeProblem = ServiceCodeProblem();
    if (codeProblem) {
        qCWarning(lcFiles).noquote() << *codeProblem;
    }
    QString status = lineWarning.isEmpty() ? codeProblem.value_or(QString()) : lineWarning;
    // The identification's record came for another channel count: the operator is to find what
    // came and what is configured where every link failure is told, not only in the box.
    if (status.isEmpty() &&
        isRecordOfOtherChannelCount(p.link.AnswerBuffer.size(),
                                    measuredRecordLength(p.config.ChannelCount))) {
        status = p.link.FailureCause;
    }
    p.statusBar.setText(1, status);
    window.SetServiceMenuMode(IsServiceMode() ? 0 : 1);
    setMenusByFlags(window);
    CreateResultFolders(p.dataFolder);
    p.files.LastFilePath.clear();
    window.Arrange(MDIautomat::Arrangement::TileHorizontal);
    p.files.MassCorrectionFlag = 0;
    p.powerSupervision.ShutdownCountdown = kShutdownSeconds;
    p.spectrum.CursorChannel = 1;
    p.spectrum.LogScale = 0;
    p.config.MethodId = FoldMethodId(p.config.MethodId);
    openStoredMethodWindow(window);
    window.Arrange(MDIautomat::Arrangement::TileHorizontal);
    p.statusBar.setVisible(4, false);
    p.statusBar.setVisible(5, false);
    InstallPowerSupervision();
}

}  // namespace

qint16 FoldMethodId(qint16 methodId) {
    if (methodId < 1) {
        return 1;
    }
    return IsPlateauPhaseId(methodId) ? static_cast<qint16>(methodId - kPlateauPhaseOffset)
                                      : methodId;
}

void CreateResultFolders(const QString& programFolder) {
    for (const QString& name : ResultFolders()) {
        const QString path = QDir(programFolder).filePath(name);
        // A folder or a plain file of that exact name counts as present.
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
            continue;
        }
        std::error_code error;
        std::filesystem::create_directory(std::filesystem::path(path.toStdString()), error);
        if (error) {
            throw StartupError(kErrPathAccess, path + QStringLiteral(": ") +
                                                   QString::fromStdString(error.message()));
        }
    }
}

int RunStartup(MDIautomat& window) {
    int number = 0;
    QString description;
    try {
        startProgram(window);
        return 0;
    } catch (const StartupError& e) {
        number = e.number();
        description = QString::fromStdString(e.what());
    } catch (const std::bad_alloc&) {
        number = kErrOutOfMemory;
        description = QStringLiteral("Nedostatok pamäte");
    } catch (const std::exception& e) {
        number = kErrInternal;
        description = QString::fromStdString(e.what());
    }
    window.closeSplash();
    appDialogs().message(QStringLiteral("Nastala chyba - ") + description, applicationTitle(),
                         MsgIcon::Critical);
    program().statusBar.setText(1, QStringLiteral("Chyba : %1").arg(number));
    return kExitAfterFailure;
}
