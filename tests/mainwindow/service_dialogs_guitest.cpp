// The mechanics service dialog and the dish move on the simulated automat: the states of
// frm_servis, the options the service code unlocks, the command of every option, the way out
// after an unanswered OFF, and Posun1's list and moves.
#include "mainwindow/frm_servis.h"
#include "mainwindow/posun1.h"

#include "core/program.h"
#include "detector/simulated_line.h"
#include "service_code_variable.h"
#include "test_program.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Turns a hex literal into raw bytes, so an expected request can be compared with the bytes the
// simulated line recorded.
QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}

// Builds one test's surroundings: a service code variable holding "ABCDE", a test program, and a
// simulated line bound to that program. The config selects port 1, detector type 1 and a 16-dish
// magazine. The service field matches the code only when serviceCode is true, which decides which
// options service mode unlocks.
struct DialogRig {
    // Members are built in declaration order (code, t, line), so t already exists when line is
    // given it.
    explicit DialogRig(bool serviceCode = true) : code(QByteArray("ABCDE")), line(t, scenario()) {
        AutomatConfig& c = t->config;
        c.CommPortNumber = 1;
        c.DetectorType = 1;
        c.MagazineSize = 16;
        c.ServiceCodeField = serviceCode ? QStringLiteral("ABCDE") : QStringLiteral("XXXXX");
    }
    // Short simulated timings: two seconds for initialisation and one second for each handling
    // step.
    static automatsim::Scenario scenario() {
        automatsim::Scenario s;
        s.timing.initSeconds = 2;
        s.timing.handlingSeconds = 1;
        return s;
    }
    // Appends a Silence fault for the given request byte, with the third field left at -1, so the
    // simulator gives that request no answer.
    void silenceOn(quint8 request) {
        line.sim.scenario().faults.line.push_back(
            {automatsim::LineFaultKind::Silence, request, -1});
    }

    ServiceCodeVariable code;
    TestProgram t;
    SimulatedLine line;
};

// Collects the enabled state of each Option1 radio button in order, so a test can compare all
// eleven options at once with kNoOption or a case table.
std::vector<bool> enabledOptions(const frm_servis& d) {
    std::vector<bool> out;
    for (const QRadioButton* option : d.Option1) {
        out.push_back(option->isEnabled());
    }
    return out;
}

// ON, OFF, Ok, Zavrieť.
std::vector<bool> enabledKeys(const frm_servis& d) {
    return {d.Command1[0]->isEnabled(), d.Command1[1]->isEnabled(), d.Command1[2]->isEnabled(),
            d.Command2->isEnabled()};
}

// Patterns as enabledKeys returns them: in the off state only ON and Zavrieť are enabled, in
// service mode only OFF and Ok.
const std::vector<bool> kOffKeys{true, false, false, true};
const std::vector<bool> kOnKeys{false, true, true, false};
const std::vector<bool> kNoOption(11, false);

TEST(ServiceDialog, OpensInTheOffStateWithItsOptions) {
    DialogRig r;
    frm_servis d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("SERVISNÍ PŘÍKAZY PRO MECHANIKU QRV3"));
    EXPECT_TRUE(d.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(d.Label1->text(), QStringLiteral("SERVIS QRV3"));
    const char* captions[] = {
        "šuplík vysunúť",  "šuplík zasunúť",          "prenášač hore",
        "přenášač dolu",   "přenášač k zásobníku",    "přenášač k sonde",
        "čelusti otvoriť", "čelusti zatvoriť",        "otočiť zásobník o 1 pozíciu",
        "kolotoč",         "inicializácia dopravníka"};
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(d.Option1[i]->text(), QString::fromUtf8(captions[i])) << i;
    }
    EXPECT_TRUE(d.Option1[0]->isChecked());
    EXPECT_EQ(d.Command1[0]->text(), QStringLiteral("Servisný mód ON"));
    EXPECT_EQ(d.Command1[1]->text(), QStringLiteral("Servisný mód OFF"));
    EXPECT_EQ(d.Command1[2]->text(), QStringLiteral("Ok"));
    EXPECT_EQ(d.Command2->text(), QStringLiteral("&Zavrieť"));
    EXPECT_TRUE(d.Command2->isDefault());
    EXPECT_EQ(enabledOptions(d), kNoOption);
    EXPECT_EQ(enabledKeys(d), kOffKeys);
    // Opening the dialog alone writes nothing to the serial line.
    EXPECT_TRUE(r.t.serial.writes.empty());
}

TEST(ServiceDialog, TheServiceCodeUnlocksTheRiskyMovements) {
    const struct {
        bool code;
        std::vector<bool> options;
    } cases[] = {
        {true, std::vector<bool>(11, true)},
        {false, {true, true, false, false, true, true, true, true, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        DialogRig r(c.code);
        frm_servis d;
        // ON sends exactly one request and switches the simulator into service mode. OFF then
        // sends its own request and brings back the off-state options and keys.
        d.Command1_Click(0);
        EXPECT_EQ(r.line.requests, std::vector<QByteArray>{hex("7d0000")});
        EXPECT_TRUE(r.line.sim.state().serviceMode);
        EXPECT_EQ(enabledOptions(d), c.options);
        EXPECT_EQ(enabledKeys(d), kOnKeys);

        d.Command1_Click(1);
        EXPECT_EQ(r.line.requests.back(), hex("7e0000"));
        EXPECT_FALSE(r.line.sim.state().serviceMode);
        EXPECT_EQ(enabledOptions(d), kNoOption);
        EXPECT_EQ(enabledKeys(d), kOffKeys);
    }
}

TEST(ServiceDialog, OkSendsTheSelectedOptionsCommandAndStaysOpen) {
    // The request each option is expected to send, listed by option index.
    const char* sent[] = {"760000", "770000", "720000", "730000", "740000", "750000",
                          "790000", "780000", "7b0000", "7c0000", "700000"};
    DialogRig r;
    frm_servis d;
    // The dialog is shown, so isVisible can prove that Ok leaves it open.
    d.show();
    d.Command1_Click(0);
    for (std::size_t i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        d.Option1[i]->setChecked(true);
        d.Command1_Click(2);
        EXPECT_EQ(r.line.requests.back(), hex(sent[i]));
        EXPECT_TRUE(d.isVisible());
    }
    // Twelve requests in all: the ON plus one for each of the eleven options.
    EXPECT_EQ(r.line.requests.size(), 12u);
}

TEST(ServiceDialog, AnUnansweredOnLeavesTheOffState) {
    DialogRig r;
    // Silences the request that ON sends, 7d0000 according to the previous test.
    r.silenceOn(0x7D);
    frm_servis d;
    d.Command1_Click(0);
    // An unanswered ON takes the link down (LinkUp 0), and the dialog keeps its off-state options
    // and keys.
    EXPECT_EQ(r.t->link.LinkUp, 0);
    EXPECT_EQ(enabledOptions(d), kNoOption);
    EXPECT_EQ(enabledKeys(d), kOffKeys);
}

TEST(ServiceDialog, WithoutAPortServiceModeStaysOff) {
    DialogRig r;
    // With port 0, ON writes nothing and the keys keep their off-state pattern.
    r.t->config.CommPortNumber = 0;
    frm_servis d;
    d.Command1_Click(0);
    EXPECT_EQ(enabledKeys(d), kOffKeys);
    EXPECT_TRUE(r.t.serial.writes.empty());
}

// The automat stops answering while in service mode: after an unanswered OFF the window can
// still be closed, once the operator has read the warning.
TEST(ServiceDialog, AfterAnUnansweredOffTheWindowClosesWithAWarning) {
    DialogRig r;
    frm_servis d;
    d.show();
    d.Command1_Click(0);
    // RunState is preset to 1, so the end of the test can show that the failed OFF, not the
    // closing, set it to 2.
    r.t->run.RunState = 1;
    d.reject();  // Esc
    d.Command2_Click();
    EXPECT_TRUE(d.isVisible()) << "in service mode only OFF leads out";

    // Once OFF goes unanswered, the session still counts service mode as on, yet Zavrieť becomes
    // enabled alongside OFF and Ok.
    r.silenceOn(0x7E);
    d.Command1_Click(1);
    EXPECT_TRUE(d.session().serviceModeOn());
    EXPECT_EQ(enabledKeys(d), (std::vector<bool>{false, true, true, true}));

    // Each close attempt asks the question, so two messages are recorded: a No keeps the window
    // open and only a Yes closes it.
    r.t.dialogs.answer(MsgAnswer::No);
    d.Command2_Click();
    EXPECT_TRUE(d.isVisible());
    r.t.dialogs.answer(MsgAnswer::Yes);
    d.Command2_Click();
    EXPECT_FALSE(d.isVisible());
    const auto messages = r.t.dialogs.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Automat nepotvrdil vypnutie servisného módu a môže v ňom zostať. "
                             "Chcete okno napriek tomu zavrieť ?"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Pozor"));
    EXPECT_EQ(messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(r.t->run.RunState, 2) << "as the failed OFF left it: closing does not touch it";
}

TEST(ServiceDialog, ClosingInTheOffStateLeavesTheRunStateAlone) {
    DialogRig r;
    frm_servis d;
    d.show();
    // RunState 1 must survive a close from the off state unchanged.
    r.t->run.RunState = 1;
    d.Command2_Click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(r.t->run.RunState, 1);
}

TEST(DishMoveDialog, OffersDishZeroToTheMagazineSize) {
    const struct {
        qint16 magazine;
        int entries;
        const char* last;
    } cases[] = {{16, 17, "16"}, {32, 33, "32"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.magazine);
        DialogRig r;
        r.t->config.MagazineSize = c.magazine;
        Posun1 d;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Posun misiek"));
        EXPECT_EQ(d.Label1->text(), QStringLiteral("Miska č.:"));
        ASSERT_EQ(d.Combo1->count(), c.entries);
        EXPECT_EQ(d.Combo1->itemText(0), QStringLiteral("0"));
        EXPECT_EQ(d.Combo1->itemText(c.entries - 1), QLatin1String(c.last));
        EXPECT_EQ(d.Combo1->currentIndex(), 0);
        EXPECT_FALSE(d.Combo1->isEditable()) << "typing picks an entry, so Ok always has one";
        EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    }
}

TEST(DishMoveDialog, OkMovesTheChosenDishAndStaysOpenForTheNext) {
    DialogRig r;
    Posun1 d;
    d.show();
    // Index 5 holds "5" because the entries start at 0. Ok moves that dish into position and keeps
    // the dialog open for the next move.
    d.Combo1->setCurrentIndex(5);
    d.MyButton1->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(r.line.sim.state().dishInPosition, 5);
    d.Combo1->setCurrentIndex(0);
    d.MyButton1->click();
    EXPECT_EQ(r.line.sim.state().dishInPosition, 0) << "back onto the conveyor";
    // One request per Ok, in order; the second byte follows the chosen dish, 05 for dish 5 and 00
    // for dish 0.
    EXPECT_EQ(r.line.requests, (std::vector<QByteArray>{hex("710500"), hex("710000")}));
    EXPECT_EQ(r.t->run.CurrentDishNo, 0);
    d.MyButton2->click();
    EXPECT_FALSE(d.isVisible());
}

}  // namespace
