// The power-failure countdown window, shown from the main window.
#include "mainwindow/form5.h"
#include "mainwindow/mdi_automat.h"

#include "core/program.h"
#include "detector/simulated_line.h"
#include "detector/windows/form4.h"
#include "mainwindow/frm_servis.h"
#include "mainwindow/posun1.h"
#include "power/power_failure.h"
#include "service_code_variable.h"
#include "test_program.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

namespace {

Form5* shownForm5(MDIautomat& window) {
    return window.findChild<Form5*>(QString(), Qt::FindDirectChildrenOnly);
}

void moveDish5(QDialog& d) {
    auto& move = static_cast<Posun1&>(d);
    move.Combo1->setCurrentIndex(5);
    move.MyButton1->click();
}

void initialiseTheConveyor(QDialog& d) {
    auto& service = static_cast<frm_servis&>(d);
    service.Command1_Click(0);
    service.Option1[10]->setChecked(true);
    service.Command1_Click(2);
}

// Qt's own dialogs in place of the scripted ones while it stands.
class RealDialogs {
public:
    explicit RealDialogs(Program& p) : program_(p) { std::swap(program_.platform.dialogs, kept_); }
    ~RealDialogs() { std::swap(program_.platform.dialogs, kept_); }
    RealDialogs(const RealDialogs&) = delete;
    RealDialogs& operator=(const RealDialogs&) = delete;

private:
    Program& program_;
    std::unique_ptr<OperatorDialogs> kept_ = std::make_unique<QtOperatorDialogs>();
};

TEST(Form5, TheShutdownShowsItAndNothingClosesIt) {
    TestProgram p;
    MDIautomat window;
    window.show();
    EXPECT_EQ(shownForm5(window), nullptr);
    // A menu the operator left open would lie over the countdown.
    QMenu* service = window.menuItem(QStringLiteral("m2_10"))->menu();
    service->popup(window.mapToGlobal(QPoint(20, 20)));
    ASSERT_EQ(QApplication::activePopupWidget(), service);
    p->powerSupervision.ShutdownCountdown = 10;
    PowerFailureShutdown();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    Form5* form = shownForm5(window);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Ukončení programu"));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Systém bude vypnutý o 10 sekúnd ."));
    EXPECT_FALSE(form->logFault->isVisible());
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "over every window";

    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());

    // The seconds follow the countdown's ticks.
    Form5_Timer1_Timer();
    Form5_Timer1_Timer();
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Systém bude vypnutý o 9 sekúnd ."));
    p->powerSupervision.setLogFault(QStringLiteral("Záznam o výpadku napájania …"));
    EXPECT_TRUE(form->logFault->isVisible());
}

// A window that refuses its own cancel while its work runs (Posun1 while its dish moves, the
// mechanics service window while its command runs, "Meranie VN" while it measures), at work when
// the power fails, as its command is asked for: the countdown closes it as it runs out, however
// long the work still takes, and the program ends with no such window open. The automat is slow
// enough for the work to outlast the countdown. Set to work during the countdown, the window
// sends nothing (no command the operator asks for goes out once the program is ending), and the
// countdown closes it all the same.
TEST(Form5, TheCountdownClosesAWindowThatRefusesItsCancelWhileBusy) {
    const struct {
        const char* name;
        std::function<void(automatsim::Scenario&)> automat;
        std::function<std::unique_ptr<QDialog>()> open;
        std::function<void(QDialog&)> keepBusy;  // returns once the work has ended
        qint16 failsAt = 0;  // the command at whose request the power fails; 0: during the
                             // countdown, 2 s before the window is set to work
    } cases[] = {
        {"Posun1 while its dish moves", [](automatsim::Scenario& s) { s.timing.speed = 0.05; },
         [] { return std::make_unique<Posun1>(); }, moveDish5, 9},
        {"Posun1 asked for a dish during the countdown", [](automatsim::Scenario&) {},
         [] { return std::make_unique<Posun1>(); }, moveDish5},
        {"the mechanics service window while it initialises the conveyor",
         [](automatsim::Scenario& s) { s.timing.speed = 0.05; },
         [] { return std::make_unique<frm_servis>(); }, initialiseTheConveyor, 8},
        {"the mechanics service window asked for its service mode during the countdown",
         [](automatsim::Scenario&) {}, [] { return std::make_unique<frm_servis>(); },
         initialiseTheConveyor},
        // Its first point's record never comes: the transfer is tried for 15 s, and a stop
        // waits for it.
        {"Meranie VN measuring when the power fails",
         [](automatsim::Scenario& s) {
             const auto transfer = static_cast<quint8>(SimulatedLine::codeByte(7));
             s.faults.line = {{automatsim::LineFaultKind::Silence, transfer, -1}};
         },
         [] { return std::make_unique<Form4>(); },
         [](QDialog& d) {
             auto& form = static_cast<Form4&>(d);
             form.Text1[1]->setText(QStringLiteral("900"));
             form.Text2->setText(QStringLiteral("1"));
             form.Command1[0]->click();
         },
         7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceCodeVariable code(QByteArray("ABCDE"));
        TestProgram t;
        t.clock.setProcessQtEvents(false);
        automatsim::Scenario scenario;
        c.automat(scenario);
        SimulatedLine line(t, scenario);
        t->config.CommPortNumber = 1;
        t->config.DetectorType = 1;
        t->config.MagazineSize = 16;
        t->config.ServiceCodeField = QStringLiteral("ABCDE");
        t->powerSupervision.ShutdownCountdown = 10;
        const RealDialogs real(*t);
        const std::unique_ptr<QDialog> window = c.open();
        double ranOutAt = -1;  // [s] the tick that shows 0 runs the countdown out
        QObject::connect(&t->powerSupervision, &PowerSupervision::changed, [&] {
            if (ranOutAt < 0 && t->powerSupervision.Label1().contains(u" 0 sekúnd")) {
                ranOutAt = t.clock.elapsed();
            }
        });
        double closedAt = -1;
        QObject::connect(window.get(), &QDialog::finished, [&] {
            if (closedAt < 0) {
                closedAt = t.clock.elapsed();
            }
        });
        std::size_t sentBeforeTheFailure = 0;
        if (c.failsAt != 0) {
            line.onRequest = [&t, failsAt = SimulatedLine::codeByte(c.failsAt),
                              asked = false](const QByteArray& bytes) mutable {
                if (!asked && bytes[0] == failsAt) {
                    asked = true;
                    t.clock.at(t.clock.elapsed() + 0.5, [] { PowerFailureShutdown(); });
                }
            };
            t.clock.at(0.5, [&] { c.keepBusy(*window); });
        } else {
            t.clock.at(1.0, [&] {
                sentBeforeTheFailure = line.requests.size();
                PowerFailureShutdown();
            });
            t.clock.at(3.0, [&] { c.keepBusy(*window); });
        }
        // The program's clock goes on under the window's own loop; a window left open at the end
        // is closed here, or the test would wait for it for ever.
        QTimer pump;
        QObject::connect(&pump, &QTimer::timeout, [&] {
            t.clock.processEvents();
            if (!t.desktop.endedWith.empty() || t.clock.elapsed() > 600) {
                window->done(QDialog::Rejected);
            }
        });
        pump.start(0);
        EXPECT_EQ(appDialogs().showModal(*window), QDialog::Rejected);
        pump.stop();
        while (t.desktop.endedWith.empty() && t.clock.elapsed() < 600) {
            t.clock.processEvents();
        }
        EXPECT_EQ(t.desktop.endedWith, std::vector<int>{0});
        ASSERT_GT(ranOutAt, 0);
        EXPECT_NEAR(closedAt, ranOutAt, 0.01);
        if (c.failsAt == 0) {
            // The countdown's own dish move alone.
            EXPECT_EQ(std::vector<QByteArray>(
                          line.requests.begin() + static_cast<std::ptrdiff_t>(sentBeforeTheFailure),
                          line.requests.end()),
                      std::vector<QByteArray>{QByteArray::fromHex("710000")});
        }
    }
}

}  // namespace
