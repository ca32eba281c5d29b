// The mechanics commands after their acknowledgement: the status byte of 8 and 9 within 360 s,
// its texts, the critical box and the row marking; the status bits of the service steps 13 to
// 22 within 30 s; on the in-memory line and the virtual clock.
#include "link/status_byte_wait.h"

#include "link/link_probe.h"

#include "link_fixture.h"

namespace {

using Answer = LinkRig::Answer;

QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}

// The acknowledgement, then the status byte `after` seconds after the command.
Answer acknowledged(QByteArray ack, const char* status = nullptr, double after = 2.0) {
    Answer a{{std::move(ack), 0.01}};
    if (status != nullptr) {
        a.push_back({hex(status), after});
    }
    return a;
}

const QString kE2 = QStringLiteral("E2 miska nie je v polohe,");
const QString kE3 = QStringLiteral("E3 nie je možné nastaviť zásobník na indexovú značku,");
const QString kE4 = QStringLiteral("E4 nedostatočný tlak vzduchu,");
const QString kE5 = QStringLiteral("E5 zovretie / otvoranie čelustí,");
const QString kE6 = QStringLiteral("E6 otáčanie ramena prenášača,");
const QString kE7 = QStringLiteral("E7 pohyb šuplíka,");
const QString kE8 = QStringLiteral("E8 nastavovanie zásobníka do požadované polohy,");
const QString kReady = QStringLiteral("Automat je pripravený.");

// A rig whose method windows have a grid with the dish in row 2.
struct MechanicsRig : LinkRig {
    MechanicsRig() {
        for (const char* w : {"Mereni1", "Mereni4", "trasa01", "Mereni8", "Mereni11"}) {
            DishGrid& g = p->methodWindows.get(w).grid();
            g.setRows(5);
            g.setCols(20);
            g.setRow(2);
        }
    }
    QString mark(const char* window, int col) {
        return p->methodWindows.get(window).grid().cell(2, col);
    }
    int stopsSent() const {
        return static_cast<int>(
            std::count(p.serial.writes.begin(), p.serial.writes.end(), QByteArray(1, '\x06')));
    }
};

// ---- Pure parts ----

TEST(StatusByte, BitsAndTexts) {
    const struct {
        quint8 byte;
        const char* bits;
        QString text;
        bool critical;
    } cases[] = {
        {0x00, "00000000", QString(), false},
        {0x40, "01000000", kE2, false},
        {0xC0, "11000000", QStringLiteral("Chyba :") + kE2, true},
        {0x06, "00000110", kE6 + kE7, true},
        {0x81, "10000001", QStringLiteral("Chyba :") + kE8, true},
        {0x41, "01000001", kE2 + kE8, true},
        {0x80, "10000000", QStringLiteral("Chyba :"), true},
        {0x3F, "00111111", kE3 + kE4 + kE5 + kE6 + kE7 + kE8, true},
        {0xFF, "11111111", QStringLiteral("Chyba :") + kE2 + kE3 + kE4 + kE5 + kE6 + kE7 + kE8,
         true},
        {0x01, "00000001", kE8, true},
        {0x0A, "00001010", kE5 + kE7, true},
    };
    for (const auto& c : cases) {
        const QString bits = statusBitsText(c.byte);
        EXPECT_EQ(bits, QString::fromLatin1(c.bits)) << int(c.byte);
        EXPECT_EQ(mechanicsErrorText(bits), c.text) << int(c.byte);
        EXPECT_EQ(isCriticalMechanicsError(bits), c.critical) << int(c.byte);
    }
    EXPECT_EQ(mechanicsErrorText(u"01"), kE2) << "a short text reads what it has";
}

TEST(StatusByte, TheWindowsWhoseRowIsMarked) {
    const struct {
        qint16 methodId;
        const char* window;
    } cases[] = {{1, "Mereni1"}, {2, "trasa01"}, {3, "Mereni3"}, {5, "Mereni4"},   {6, "Mereni6"},
                 {7, "Mereni7"}, {8, "Mereni8"}, {9, "Mereni9"}, {10, "Mereni10"}, {4, nullptr},
                 {11, nullptr},  {12, nullptr},  {15, nullptr},  {0, nullptr}};
    for (const auto& c : cases) {
        const auto window = mechanicsMarkWindowForMethod(c.methodId);
        if (c.window == nullptr) {
            EXPECT_FALSE(window.has_value()) << c.methodId;
        } else {
            EXPECT_EQ(window, QString::fromLatin1(c.window)) << c.methodId;
        }
    }
}

// ---- 8 and 9 ----

TEST(MechanicsStatus, InitialisationAnsweredReady) {
    MechanicsRig r;
    r.p->run.RunState = 1;
    r.p.desktop.setWaitPointer(true);
    r.answers({acknowledged("p", "00", 12.0)});
    EXPECT_EQ(SendAutomatCommand(8, 0, 0), CommandEnd::Success);
    QStringList distinct;
    for (const QString& t : r.panel1) {
        if (distinct.isEmpty() || distinct.back() != t) {
            distinct << t;
        }
    }
    EXPECT_EQ(distinct,
              QStringList(
                  {QStringLiteral("Kontrola komunikácie (1)"), QStringLiteral("Prišla odpoveď."),
                   QStringLiteral("Inicializácia mechaniky"),
                   QStringLiteral("Inicializácia mechaniky (1)"), QStringLiteral("Prišla odpoveď."),
                   QStringLiteral("Automat sa inicializuje."), kReady}));
    EXPECT_EQ(r.p->run.RunState, 1) << "unchanged";
    EXPECT_EQ(r.p->link.StatusBits, QStringLiteral("00000000"));
    EXPECT_FALSE(r.p.serial.isOpen());
    EXPECT_FALSE(r.p.desktop.waitPointer());
    EXPECT_NEAR(r.p.clock.elapsed(), 12.0, 0.05);
    ASSERT_EQ(r.logLines().size(), 3);
    EXPECT_TRUE(r.logLines()[2].startsWith(QStringLiteral("AUTOMAT -> PC :0  ")));
}

TEST(MechanicsStatus, TheInitialisationKeepsItsTextWhileItWaits) {
    MechanicsRig r;
    r.answers({acknowledged("p", "00", 5.0)});
    QString during;
    r.p.clock.at(2.0, [&] { r.p->statusBar.setText(1, QStringLiteral("something else")); });
    r.p.clock.at(2.5, [&] { during = r.p->statusBar.text(1); });
    SendAutomatCommand(8, 0, 0);
    EXPECT_EQ(during, QStringLiteral("Automat sa inicializuje."));
}

TEST(MechanicsStatus, DishMoveTexts) {
    const struct {
        qint16 dish;
        const char* sent;
        const char* waiting;
    } cases[] = {{0, "Miska sa pokladá na dopravník (1)", "Miska sa ukladá na dopravník."},
                 {3, "Miska č.3 ide do meracej polohy (1)", "Miska č.3 ide do meracej polohy"},
                 {32, "Miska č.32 ide do meracej polohy (1)", "Miska č.32 ide do meracej polohy"}};
    for (const auto& c : cases) {
        MechanicsRig r;
        r.answers({acknowledged("q", "00")});
        EXPECT_EQ(SendAutomatCommand(9, c.dish, 0), CommandEnd::Success) << c.dish;
        EXPECT_EQ(r.p->run.CurrentDishNo, c.dish);
        const qsizetype sent = r.panel1.indexOf(QString::fromUtf8(c.sent));
        const qsizetype waiting = r.panel1.lastIndexOf(QString::fromUtf8(c.waiting));
        EXPECT_GE(sent, 0) << c.dish;
        EXPECT_GT(waiting, sent) << c.dish;
        EXPECT_EQ(r.p->statusBar.text(1), kReady);
    }
}

TEST(MechanicsStatus, DishNotInPositionOnlyMarksTheRow) {
    MechanicsRig r;
    r.p->config.MethodId = 5;
    r.p->run.RunState = 1;
    r.answers({acknowledged("q", "40")});
    EXPECT_EQ(SendAutomatCommand(9, 4, 0), CommandEnd::EndedByAnswer);
    EXPECT_TRUE(r.p.dialogs.messages().empty());
    EXPECT_EQ(r.p->run.RunState, 1);
    EXPECT_EQ(r.mark("Mereni4", 1), QStringLiteral("Er"));
    EXPECT_EQ(r.mark("Mereni4", 3), kE2);
    EXPECT_EQ(r.p->link.GridMessage, kE2);
    EXPECT_EQ(r.stopsSent(), 0);
    EXPECT_FALSE(r.p.serial.isOpen());
}

TEST(MechanicsStatus, AMechanicsErrorEndsTheRun) {
    const struct {
        qint16 methodId;
        qint16 runState;
        const char* marked;  // nullptr: no row
        int stops;
    } cases[] = {
        {1, 1, "Mereni1", 1}, {1, 0, "Mereni1", 0}, {2, 1, "trasa01", 1}, {8, 1, "Mereni8", 1},
        {12, 1, nullptr, 1},  {11, 1, nullptr, 1},  {15, 0, nullptr, 0},
    };
    for (const auto& c : cases) {
        MechanicsRig r;
        r.p->config.MethodId = c.methodId;
        r.p->run.RunState = c.runState;
        r.answers({acknowledged("p", "81"), LinkRig::bytes(hex("06"))});
        EXPECT_EQ(SendAutomatCommand(8, 0, 0), CommandEnd::EndedByAnswer) << c.methodId;
        const auto boxes = r.p.dialogs.messages();
        ASSERT_EQ(boxes.size(), 1u) << c.methodId;
        EXPECT_EQ(boxes[0].text, QStringLiteral("Nastala chyba mechaniky :Chyba :") + kE8 +
                                     QChar(13) + QChar(13) +
                                     QStringLiteral(" Meranie bolo prerušené ! "));
        EXPECT_EQ(boxes[0].title, QStringLiteral("Kritická chyba..."));
        EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
        EXPECT_EQ(r.p->run.RunState, 2) << c.methodId;
        EXPECT_EQ(r.stopsSent(), c.stops) << c.methodId << ": STOP only while a count runs";
        for (const char* w : {"Mereni1", "Mereni4", "trasa01", "Mereni8", "Mereni11"}) {
            const bool marked = c.marked != nullptr && qstrcmp(c.marked, w) == 0;
            EXPECT_EQ(r.mark(w, 1), marked ? QStringLiteral("Er") : QString())
                << c.methodId << " " << w;
            EXPECT_EQ(r.mark(w, 3), marked ? QStringLiteral("Chyba :") + kE8 : QString())
                << c.methodId << " " << w;
        }
        EXPECT_FALSE(r.p.serial.isOpen()) << c.methodId;
    }
}

TEST(MechanicsStatus, AWindowThatIsNotLoadedIsNotMadeToMarkIt) {
    LinkRig r;
    r.p->config.MethodId = 10;  // a window that closes and discards its grid
    r.answers({acknowledged("q", "40")});
    SendAutomatCommand(9, 1, 0);
    EXPECT_FALSE(r.p->methodWindows.isLoaded("Mereni10"));
}

TEST(MechanicsStatus, NoStatusByteWithin360Seconds) {
    for (qint16 code : {8, 9}) {
        MechanicsRig r;
        r.p->config.MethodId = 5;
        r.p->run.RunState = 1;
        r.answers({acknowledged(code == 8 ? "p" : "q")});
        EXPECT_EQ(SendAutomatCommand(code, 2, 0), CommandEnd::EndedByAnswer) << code;
        EXPECT_GE(r.p.clock.elapsed(), 360.0);
        EXPECT_LT(r.p.clock.elapsed(), 360.1);
        EXPECT_EQ(r.p->statusBar.text(1), QStringLiteral("Neprišlo stavové slovo z automatu."));
        const auto boxes = r.p.dialogs.messages();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("Nastala chyba AUTOMATU, neznámy stav ! "));
        EXPECT_EQ(boxes[0].title, QStringLiteral("Kritická chyba"));
        EXPECT_EQ(r.p->run.RunState, 2);
        EXPECT_EQ(r.stopsSent(), 0) << "no STOP on this path";
        EXPECT_EQ(r.mark("Mereni4", 1), QString());
        ASSERT_EQ(r.logLines().size(), 3);
        EXPECT_TRUE(r.logLines()[2].startsWith(QStringLiteral("AUTOMAT -> PC :Nep")));
        EXPECT_TRUE(r.logLines()[2].contains(QStringLiteral(".:%1 ").arg(code)));
        EXPECT_FALSE(r.p.serial.isOpen());
    }
}

TEST(MechanicsStatus, StopKeysStayDisabledWhileTheStatusByteIsAwaited) {
    MechanicsRig r;
    r.p->config.MethodId = 5;
    r.p->napeti.loaded = true;
    bool method = true;
    bool napeti = true;
    r.p.clock.at(1.0, [&] {
        method = r.p->methodWindows.get("Mereni4").toolButtonEnabled(2);
        napeti = r.p->napeti.stopKeyEnabled;
    });
    r.answers({acknowledged("q", "00", 3.0)});
    SendAutomatCommand(9, 1, 0);
    EXPECT_FALSE(method);
    EXPECT_FALSE(napeti);
    EXPECT_TRUE(r.p->methodWindows.get("Mereni4").toolButtonEnabled(2));
    EXPECT_TRUE(r.p->napeti.stopKeyEnabled);
}

// A stop from elsewhere (the exit, a power failure) 5 s into the wait does not cut it: the
// status byte that comes at 20 s is the move's, and it would otherwise be read as the next
// exchange's answer. Only the program's end bounds the wait (here the line is to be free 3 s
// after the stop): the call then ends without the byte and without a box. The end alone ends it
// so, with RunState 2.
TEST(MechanicsStatus, AStopFromElsewhereLetsTheStatusByteComeByTheProgramsEnd) {
    const struct {
        const char* name;
        bool stop;
        bool ending;
    } cases[] = {
        {"a stop", true, false},
        {"the program ending", true, true},
        {"the program ending with no stop standing", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MechanicsRig r;
        r.answers({acknowledged("p", "00", 20.0)});
        r.p.clock.at(5.0, [&] {
            if (c.stop) {
                r.p->run.RunState = 2;
            }
            if (c.ending) {
                SetEndDeadline(r.p->platform.clock->monotonicSeconds() + 3, 1e9);
            }
        });
        EXPECT_EQ(SendAutomatCommand(8, 0, 0),
                  c.ending ? CommandEnd::Stopped : CommandEnd::Success);
        EXPECT_NEAR(r.p.clock.elapsed(), c.ending ? 8.0 : 20.0, 0.1);
        EXPECT_EQ(r.p->run.RunState, 2) << "the stop stands, or the end sets it";
        EXPECT_EQ(r.logLines().size(), c.ending ? 2 : 3) << "the status byte logged once it came";
        EXPECT_TRUE(r.p.dialogs.messages().empty());
    }
}

// At the power poll's own interval: the echo's wait polls once, the status byte's wait at once
// and 2 s later, and a status byte after 3 s ends it before the next.
// What an earlier exchange still owes when its wait has ended (STOP's answer 3.05 s after its
// send, one STOP sent while no count runs) is drained before the dish move goes out, within its
// own time (3.5 s from the send), so that the move's status byte is its own: no mechanics error.
// An answer that never comes holds the move no longer than that.
TEST(MechanicsStatus, AnAnswerOwedByAnEarlierExchangeIsNotTheStatusByte) {
    const struct {
        const char* name;
        double stopAnsweredAt;  // [s]; 0: never
        double moveFrom;        // [s] the move goes out no earlier
    } cases[] = {
        {"STOP answered 3.05 s after its send", 3.05, 3.05},
        {"STOP never answered", 0, 3.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MechanicsRig r;
        r.p.serial.open();
        Answer stop;
        if (c.stopAnsweredAt > 0) {
            stop.push_back({hex("06"), c.stopAnsweredAt});
        }
        r.answers({stop, acknowledged("q", "00", 1.0)});
        StopMeasurement();
        EXPECT_EQ(r.p->statusBar.text(1), QStringLiteral("Neprišla odpoveď na príkaz STOP."));
        double moveAt = -1;
        r.p.serial.responder = [&r, &moveAt, answer = r.p.serial.responder](const QByteArray& w) {
            if (w.at(0) == 0x71) {
                moveAt = r.p.clock.elapsed();
            }
            return answer(w);
        };
        r.p->run.RunState = 0;
        EXPECT_EQ(SendAutomatCommand(9, 0, 0), CommandEnd::Success);
        EXPECT_EQ(r.p->link.StatusBits, QStringLiteral("00000000"));
        EXPECT_EQ(r.p->statusBar.text(1), kReady);
        EXPECT_GE(moveAt, c.moveFrom);
        EXPECT_LT(moveAt, c.moveFrom + 0.1);
        EXPECT_TRUE(r.p.dialogs.messages().empty());
        EXPECT_TRUE(r.p->link.OwedAnswers.empty());
    }
}

TEST(MechanicsStatus, TheWaitPollsThePower) {
    MechanicsRig r;
    r.p->config.UpsModeOn = -1;
    r.p.power.state = PowerSupply::Battery;
    r.answers({acknowledged("p", "00", 3.0)});
    SendAutomatCommand(8, 0, 0);
    EXPECT_TRUE(r.p->UPS.Enabled());
    EXPECT_EQ(r.p.power.polls, 3);
}

// A line that delivers in bursts brings the acknowledgement and a status byte that came at once
// (the dish already where it is sent) in one piece: the acknowledgement is accepted on the first
// send and the byte behind it is the status byte, not a refused answer four times over. So a
// doubled echo is the echo and a status byte whose error bits end the run with the error box.
TEST(MechanicsStatus, AStatusByteInOnePieceWithTheAcknowledgementIsTheStatusByte) {
    const QString kBoxEnd =
        QString(QChar(13)) + QChar(13) + QStringLiteral(" Meranie bolo prerušené ! ");
    const struct {
        qint16 code;
        const char* piece;
        const char* bits;
        const char* mark;  // column 1 of the dish row afterwards
        QString box;       // the mechanics error box's text; empty: none
        qint16 runState;   // afterwards, from 1 as during a run
    } cases[] = {
        {9, "7100", "00000000", "", {}, 1},
        {9, "7140", "01000000", "Er", {}, 1},
        {8, "7000", "00000000", "", {}, 1},
        {13, "7641", "01000001", "", {}, 1},
        {8, "7070", "01110000", "Er",
         QStringLiteral("Nastala chyba mechaniky :") + kE2 + kE3 + kE4 + kBoxEnd, 2},
        {9, "7171", "01110001", "Er",
         QStringLiteral("Nastala chyba mechaniky :") + kE2 + kE3 + kE4 + kE8 + kBoxEnd, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        MechanicsRig r;
        r.p->run.RunState = 1;
        r.answers({LinkRig::bytes(hex(c.piece)), LinkRig::bytes(hex("06"))});
        EXPECT_EQ(SendAutomatCommand(c.code, 0, 0),
                  *c.mark == '\0' ? CommandEnd::Success : CommandEnd::EndedByAnswer);
        const int stops = c.box.isEmpty() ? 0 : 1;
        EXPECT_EQ(r.stopsSent(), stops) << "STOP for the error box only";
        EXPECT_EQ(r.commandWrites().size(), 1u + stops) << "accepted on the first send";
        EXPECT_EQ(r.p->link.StatusBits, QLatin1String(c.bits));
        EXPECT_EQ(r.mark("Mereni4", 1), QLatin1String(c.mark));
        QStringList boxes;
        for (const auto& box : r.p.dialogs.messages()) {
            boxes << box.title + QStringLiteral(" | ") + box.text;
        }
        EXPECT_EQ(boxes, c.box.isEmpty()
                             ? QStringList()
                             : QStringList{QStringLiteral("Kritická chyba... | ") + c.box});
        EXPECT_EQ(r.p->run.RunState, c.runState);
        EXPECT_EQ(r.p.serial.bytesWaiting(), 0);
    }
}

// ---- 13 to 22 ----

TEST(ServiceStepStatus, TheStatusBitsFollowTheText) {
    MechanicsRig r;
    r.p->run.RunState = 1;
    r.answers({acknowledged(hex("76"), "41", 4.0)});
    EXPECT_EQ(SendAutomatCommand(13, 0, 0), CommandEnd::Success);
    EXPECT_EQ(r.p->statusBar.text(1), QStringLiteral("Šuplík vysunúť (1) [01000001]"));
    EXPECT_EQ(r.p->link.StatusBits, QStringLiteral("01000001"));
    EXPECT_EQ(r.p->run.RunState, 1);
    EXPECT_EQ(r.mark("Mereni4", 1), QString());
    EXPECT_TRUE(r.p.dialogs.messages().empty());
    EXPECT_EQ(r.logLines().size(), 2) << "the status byte is not logged";
    EXPECT_FALSE(r.p.serial.isOpen());
}

// No status byte within 30 s passes silently. The end's deadline ends the wait by it, and the
// command ends as every command the end cuts short.
TEST(ServiceStepStatus, AMissingStatusBytePassesSilently) {
    const struct {
        const char* name;
        double deadline;  // [s] the end's lineFreeBy, set as the probe waits; 0: none
        CommandEnd end;
        qint16 runState;
        double endsAt;  // [s]
    } cases[] = {
        {"no deadline", 0, CommandEnd::Success, 0, 30.0},
        {"the deadline 3 s in", 3.0, CommandEnd::Stopped, 2, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MechanicsRig r;
        r.answers({acknowledged(hex("00"))});
        if (c.deadline > 0) {
            // Set once the step has been answered: the deadline comes during the status wait.
            r.p.clock.at(0.5, [&c] { SetEndDeadline(c.deadline, c.deadline + 8); });
        }
        EXPECT_EQ(SendAutomatCommand(22, 0, 0), c.end);
        EXPECT_EQ(r.p->statusBar.text(1), QStringLiteral("Posun dopravníka o jednu poziciu (1)"));
        EXPECT_GT(r.p.clock.elapsed(), c.endsAt);
        EXPECT_LT(r.p.clock.elapsed(), c.endsAt + 0.1);
        EXPECT_TRUE(r.p.dialogs.messages().empty());
        EXPECT_EQ(r.p->run.RunState, c.runState);
    }
}

TEST(ServiceStepStatus, TheWaitLooksNeitherAtAStopNorAtThePower) {
    MechanicsRig r;
    r.answers({acknowledged(hex("00"), "00", 4.0)});
    r.p.clock.at(1.0, [&] {
        r.p->run.RunState = 2;
        r.p.power.polls = 0;
    });
    EXPECT_EQ(SendAutomatCommand(15, 0, 0), CommandEnd::Success);
    EXPECT_EQ(r.p->statusBar.text(1), QStringLiteral("Kolotoč (1) [00000000]"));
    EXPECT_EQ(r.p.power.polls, 0);
}

}  // namespace
