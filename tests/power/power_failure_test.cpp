/*
 * Exercises power supervision while no command runs, on the virtual clock. IdleRig builds a
 * TestProgram with UPS mode on, a one-minute UPS interval and a ten-second countdown. It counts
 * shutdown-window requests and cfgauto unloads, and collects each new countdown label. Each test
 * sets the power source, then either installs supervision or calls the UPS timer or the shutdown
 * directly. It then advances the clock with runUntil and reads the failure log back from the data
 * folder.
 */
#include "power/power_failure.h"

#include "core/power_status.h"
#include "core/program.h"
#include "platform/cp1250.h"
#include "test_program.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

// The power supervision between commands and the shutdown after a power failure, on the
// virtual clock, with no port (the dish move at the end needs no automat).

namespace {

const QString kFailure = QStringLiteral("VÝPADOK NAPÁJANIA ! ");

struct IdleRig {
    IdleRig() {
        t->config.CommPortNumber = 0;
        t->config.UpsModeOn = -1;
        t->UPS.setInterval(60'000);
        t->powerSupervision.ShutdownCountdown = 10;
        t->requests.ShowShutdownWindow = [this] { ++windowsShown; };
        t->requests.UnloadCfgautoWithoutSaving = [this] { ++cfgautoUnloaded; };
        // A label is recorded only when it differs from the last one kept, so repeated changed
        // signals carrying the same text add one entry; the countdown test relies on this to
        // expect exactly eleven labels.
        QObject::connect(&t->powerSupervision, &PowerSupervision::changed, &t->powerSupervision,
                         [this] {
                             const QString label = t->powerSupervision.Label1();
                             if (labels.isEmpty() || labels.back() != label) {
                                 labels << label;
                             }
                         });
    }
    void runUntil(double seconds) {
        // The 1e-9 slack counts a clock that summed to just under the target as arrived, so
        // rounding cannot make the loop process one more batch of events past it.
        while (t.clock.elapsed() < seconds - 1e-9) {
            t.clock.processEvents();
        }
    }
    // The log's records, without their CR LF.
    QStringList log(const QString& path) const {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        QStringList lines = cp1250::decode(file.readAll()).split(QStringLiteral("\r\n"));
        // Every record ends with CR LF, so the split leaves an empty last element, which is
        // dropped; a file that is empty gives an empty list.
        lines.removeLast();
        return lines;
    }
    // The common log is used when the result path gives no folder to write beside, as the
    // line-placement test shows.
    QString commonLog() const { return t.dataFolder() + QStringLiteral("/KOMAUTO.KOM"); }

    TestProgram t;
    int windowsShown = 0;
    int cfgautoUnloaded = 0;
    QStringList labels;
};

}  // namespace

TEST(PowerFailure, BatteryWhileIdleEndsTheProgramAfterTheUpsTime) {
    IdleRig r;
    r.t.power.state = PowerSupply::Battery;
    InstallPowerSupervision();
    // The poll sees the battery at 2 s; one minute later the timer runs out.
    r.runUntil(61.99);
    EXPECT_TRUE(r.t->UPS.Enabled());
    EXPECT_EQ(r.windowsShown, 0);
    EXPECT_TRUE(r.t->statusBar.isVisible(5));
    r.runUntil(62.0);
    EXPECT_EQ(r.windowsShown, 1);
    EXPECT_EQ(r.t->run.RunState, 2);
    EXPECT_EQ(r.cfgautoUnloaded, 1);
    // The virtual clock starts at 10:00:00, so the timer running out at 62 s stamps 10:01:02.
    EXPECT_EQ(r.log(r.commonLog()),
              QStringList{kFailure + QStringLiteral("12-12-2026 10:01:02 \r")});

    // Ticks at 63 to 73 s show 10 down to 0; the eleventh puts the dish back and, a second
    // without events later, ends the program.
    r.runUntil(72.99);
    EXPECT_TRUE(r.t.desktop.endedWith.empty());
    r.runUntil(90);
    EXPECT_EQ(r.t.desktop.endedWith, std::vector<int>{0});
    // Eleven labels in all: 10 when the window opens, then 9 down to 0 at each tick.
    QStringList expected{QStringLiteral("Systém bude vypnutý o 10 sekúnd .")};
    for (int s = 9; s >= 0; --s) {
        expected << QStringLiteral("Systém bude vypnutý o %1 sekúnd .").arg(s);
    }
    EXPECT_EQ(r.labels, expected);
    const QStringList lines = r.log(r.commonLog());
    // The failure line, then a PC -> AUTOMAT record left by the dish move at the countdown's end.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("PC -> AUTOMAT :"))) << lines[1].toStdString();
    EXPECT_NEAR(r.t.clock.sleptSeconds(), 1.0, 0.01) << "the last second handles no event";
}

TEST(PowerFailure, MainsBackWhileIdleCancelsTheShutdown) {
    IdleRig r;
    r.t.power.state = PowerSupply::Battery;
    InstallPowerSupervision();
    SwitchUpsTimerByPowerSource();  // as a command's wait saw it at 0 s
    r.t.clock.at(30, [&] { r.t.power.state = PowerSupply::Mains; });
    // No command runs: the power poll sees mains within its two seconds.
    bool armedAt33 = true;
    // Mains returns at 30 s and the two-second poll sees it by 32 s, so at 33 s the UPS timer must
    // already be off.
    r.t.clock.at(33, [&] { armedAt33 = r.t->UPS.Enabled(); });
    r.runUntil(200);
    EXPECT_FALSE(armedAt33);
    EXPECT_FALSE(r.t->UPS.Enabled());
    EXPECT_EQ(r.windowsShown, 0);
    EXPECT_EQ(r.t->run.RunState, 0);
    EXPECT_FALSE(QFile::exists(r.commonLog()));
    EXPECT_TRUE(r.t.desktop.endedWith.empty());
    EXPECT_TRUE(r.t->statusBar.isVisible(4));
    EXPECT_FALSE(r.t->statusBar.isVisible(5));
}

TEST(PowerFailure, TheUpsTimerLooksAgainWhenItRunsOut) {
    const struct {
        const char* name;
        PowerSupply supply;
        qint16 upsMode;
        bool shutdown;
    } cases[] = {
        {"still on battery", PowerSupply::Battery, -1, true},
        {"mains back since the last poll", PowerSupply::Mains, -1, false},
        {"source cannot tell", PowerSupply::Unknown, -1, false},
        {"UPS mode switched off meanwhile", PowerSupply::Battery, 0, false},
    };
    for (const auto& c : cases) {
        IdleRig r;
        r.t.power.state = PowerSupply::Battery;
        // The timer is armed through a battery reading; the supply and mode are then changed
        // before UPS_Timer is called directly. A shutdown must follow only when the timer's own
        // second look still finds the battery with UPS mode on.
        SwitchUpsTimerByPowerSource();
        ASSERT_TRUE(r.t->UPS.Enabled()) << c.name;
        r.t.power.state = c.supply;
        r.t->config.UpsModeOn = c.upsMode;
        UPS_Timer();
        EXPECT_EQ(r.windowsShown, c.shutdown ? 1 : 0) << c.name;
        EXPECT_EQ(r.t->run.RunState, c.shutdown ? 2 : 0) << c.name;
        EXPECT_EQ(QFile::exists(r.commonLog()), c.shutdown) << c.name;
        EXPECT_FALSE(r.t->UPS.Enabled()) << c.name;
    }
}

TEST(PowerFailure, TheLineGoesBesideTheResultFile) {
    const struct {
        const char* resultPath;  // under the program folder; "=" a path as it stands
        const char* log;
    } cases[] = {
        {"", "KOMAUTO.KOM"},
        {"BETA/A.BET", "BETA/A.KOM"},
        {"=abc", "KOMAUTO.KOM"},
    };
    for (const auto& c : cases) {
        IdleRig r;
        const QDir folder(r.t.dataFolder());
        folder.mkpath(QStringLiteral("BETA"));
        const QString path = QString::fromUtf8(c.resultPath);
        // A leading "=" keeps the rest as the path unchanged, an empty entry leaves no result
        // path, and anything else is placed under the data folder. The log then takes the result
        // file's name with .KOM, or KOMAUTO.KOM for an empty path or a bare name such as abc.
        r.t->run.ResultFilePath = path.startsWith(QLatin1Char('=')) ? path.mid(1)
                                  : path.isEmpty()                  ? QString()
                                                                    : folder.filePath(path);
        PowerFailureShutdown();
        EXPECT_EQ(r.log(folder.filePath(QLatin1String(c.log))),
                  QStringList{kFailure + QStringLiteral("12-12-2026 10:00:00 \r")})
            << c.resultPath;
    }
}

TEST(PowerFailure, ALogThatCannotBeWrittenIsReportedAndTheProgramStillEnds) {
    IdleRig r;
    // The gone folder is never created, so writing the log beside A.BET fails; the fault must
    // reach the status bar and logFault, and the program must still end within 15 s.
    r.t->run.ResultFilePath = r.t.dataFolder() + QStringLiteral("/gone/A.BET");
    PowerFailureShutdown();
    const QString reported = QStringLiteral("Záznam o výpadku napájania sa nepodarilo zapísať: ");
    EXPECT_TRUE(r.t->statusBar.text(1).startsWith(reported))
        << r.t->statusBar.text(1).toStdString();
    EXPECT_TRUE(r.t->powerSupervision.logFault().startsWith(reported));
    EXPECT_EQ(r.windowsShown, 1);
    r.runUntil(15);
    EXPECT_EQ(r.t.desktop.endedWith, std::vector<int>{0});
}

TEST(PowerFailure, TheShutdownRunsOnce) {
    IdleRig r;
    PowerFailureShutdown();
    // RunState is reset so that a second shutdown, were it to run, would set it to 2 again; it
    // staying 0, with one window, one unload and one log line, shows the second call did nothing.
    r.t->run.RunState = 0;
    PowerFailureShutdown();
    EXPECT_EQ(r.t->run.RunState, 0);
    EXPECT_EQ(r.windowsShown, 1);
    EXPECT_EQ(r.cfgautoUnloaded, 1);
    EXPECT_EQ(r.log(r.commonLog()).size(), 1);
}
