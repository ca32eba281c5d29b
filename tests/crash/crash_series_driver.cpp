// A BETA series run headless, over and over, for the crash-safety test: the program's real
// serial path against the simulated automat on a pseudo-terminal, the real clock and files, the
// offscreen platform and dialogs that answer by themselves. Between series it writes the
// configuration and a plateau file that change with each pass, so a kill can fall into any of
// the program's file writes.
//
//   crash-series-driver DATA_FOLDER [PASSES [KEEP_FOLDER]]
//
// Prints "pass N" when pass N begins and "done" after the last pass (PASSES, default 1000).
// With KEEP_FOLDER, a copy of each configuration it writes goes there as pass-N.CFG: the test
// learns from them every whole configuration the driver can leave.
#include "core/config_file.h"
#include "core/method_windows.h"
#include "core/program.h"
#include "crash_series.h"
#include "detector/plateau_file_io.h"
#include "dialogs/dialog_requests.h"
#include "fake_desktop.h"
#include "methods/evaluation/beta_series.h"
#include "methods/grid/install_method_windows.h"
#include "pty_transport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <cstdio>
#include <memory>

namespace {

// Yes to every question, Ok to every box, the series' name to the name prompt; any other
// dialog of the program's own is closed.
class AnsweringDialogs final : public OperatorDialogs {
public:
    using OperatorDialogs::message;
    MsgAnswer message(const MessageRequest& request) override {
        std::fprintf(stderr, "box: %s\n", qPrintable(request.text));
        return request.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
    }
    QString inputBox(const QString&, const QString&, const QString& preset) override {
        return preset;
    }
    std::optional<QString> openFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileRequest&) override { return std::nullopt; }
    int showModal(QDialog& dialog) override {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("Text1"));
        auto* ok = dialog.findChild<QAbstractButton*>(QStringLiteral("MyButton1"));
        if (edit != nullptr && ok != nullptr) {
            edit->setText(QString::fromLatin1(crash_series::kSeriesName));
            ok->click();
        } else {
            dialog.close();
        }
        return dialog.result();
    }
};

automatsim::Scenario quickAutomat() {
    automatsim::Scenario s;
    s.detectorType = automatsim::Proportional;
    s.timing.speed = 50;
    s.channelCount = 1024;  // the long record: SPEKTRUM.spk is written too
    for (std::size_t d = 0; d < crash_series::kDishes.size(); ++d) {
        s.mainCounts[static_cast<int>(d) + 1] = crash_series::kDishes[d].counts;
    }
    return s;
}

void writePassFiles(Program& p, int pass, const QString& keepFolder) {
    p.config.StandardActivity[crash_series::kActivitySlot] = static_cast<float>(pass);
    ConfigFileIO(kConfigWrite);
    if (!keepFolder.isEmpty()) {
        const QString kept = QDir(keepFolder).filePath(QStringLiteral("pass-%1.CFG").arg(pass));
        QFile::remove(kept);
        if (!QFile::copy(QDir(p.dataFolder).filePath(QStringLiteral("AUTOMAT.CFG")), kept)) {
            std::fprintf(stderr, "cannot keep %s\n", qPrintable(kept));
        }
    }
    auto& data = p.plateau.PlateauData;
    for (int k = 1; k <= 100; ++k) {
        data.at(k, 1) = crash_series::plateauHv(pass, k);
        data.at(k, 2) = crash_series::plateauCounts(pass, k);
    }
    p.counts.MeasuringTime = 10;
    p.plateau.CalibrationSlot = 1;
    PlateauFileIO(QDir(p.dataFolder).filePath(QString::fromLatin1(crash_series::kPlateauName)),
                  kPlateauWrite);
}

void startSeries(MethodWindow& window) {
    DishGrid& grid = window.grid();
    grid.setRows(static_cast<int>(crash_series::kDishes.size()) + 1);
    window.setResumeDish(1);
    for (int r = 1; r < grid.rows(); ++r) {
        for (int c = 1; c < grid.cols(); ++c) {
            grid.setCell(r, c, QString());
        }
        grid.setCell(r, 1, QString::fromLatin1(crash_series::kDishes[r - 1].code));
        grid.setCell(r, 4, QString::number(crash_series::kCountingSeconds));
        grid.setCell(r, 5, QStringLiteral("1"));
    }
    window.clickToolKey(QStringLiteral("start"));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: crash-series-driver DATA_FOLDER [PASSES [KEEP_FOLDER]]\n");
        return 2;
    }
    const QString folder = args[1];
    const int passes = args.size() > 2 ? args[2].toInt() : 1000;
    const QString keepFolder = args.size() > 3 ? args[3] : QString();
    QDir().mkpath(folder);
    if (!keepFolder.isEmpty()) {
        QDir().mkpath(keepFolder);
    }

    automatsim::PtyTransport::Options options;
    options.baud = 0;  // unpaced: a pass takes seconds, not minutes
    // Killed, the driver could not remove a link's folder; it never drops its line, and a
    // pseudo-terminal's number is only freed with the driver that would reopen it.
    options.ownNode = false;
    automatsim::PtyTransport transport(quickAutomat(), options);
    if (!transport.open()) {
        std::fprintf(stderr, "%s\n", qPrintable(transport.errorString()));
        return 2;
    }
    qputenv("QRV3_COM1", transport.slavePath().toLocal8Bit());

    Platform platform;
    platform.clock = std::make_unique<SystemClock>();
    platform.serial = std::make_unique<QtSerialLine>(*platform.clock);
    platform.pump = std::make_unique<QtEventPump>();
    platform.dialogs = std::make_unique<AnsweringDialogs>();
    platform.power = std::make_unique<FakePowerSource>();
    platform.desktop = std::make_unique<FakeDesktop>();
    Program p(std::move(platform), folder);
    InstallDialogRequests(p.requests);
    p.platform.serial->setPortNumber(1);
    auto& c = p.config;
    SetBetaSettings(c);
    c.CommPortNumber = 1;
    c.ChannelCount = 1024;
    c.SaveSpectraFlag = 1;
    c.DetectorType = 2;
    c.MethodId = 5;
    c.MeasureInterval = 0;
    c.MagazineSize = 16;
    c.MainHvTable[2] = 1650;
    c.SecondaryHvTable[2] = 800;
    for (auto& pair : c.RoiBounds) {
        pair = {1, 256};
    }
    InstallWidgetFreeMethodWindows();
    if (QFile::exists(QDir(folder).filePath(QStringLiteral("AUTOMAT.CFG")))) {
        ConfigFileIO(kConfigRead);  // as the program starts on its folder
    }
    MethodWindow& window = p.methodWindows.get(QStringLiteral("Mereni4"));

    for (int pass = 1; pass <= passes; ++pass) {
        std::printf("pass %d\n", pass);
        std::fflush(stdout);
        writePassFiles(p, pass, keepFolder);
        startSeries(window);
        if (p.statusBar.text(1) != QStringLiteral("Výsledky sú vyhodnotené")) {
            std::fprintf(stderr, "pass %d ended: %s\n", pass, qPrintable(p.statusBar.text(1)));
            return 1;
        }
    }
    std::printf("done\n");
    return 0;
}
