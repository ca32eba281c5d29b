/*
 * Drives each measurement window of the simulated automat through whole runs and checks what each
 * run leaves behind: the command codes and values sent on the line, the grid cells, the
 * evaluations, the dialog texts and the texts of status-bar panel 1. A WindowRig builds a RunRig
 * for one Method, writes a fixed HV configuration and records every panel 1 text. Each test fills
 * the grid rows and queues the dialog answers in the order the run asks for them. It then calls
 * run(), whose RecordingRun returns the evaluations it collected. Most tests loop over a table of
 * cases, one per window, under SCOPED_TRACE so that a failure names the window.
 */
#include "methods/runs/alpha_par4_run.h"
#include "methods/runs/alpha_par5_run.h"
#include "methods/runs/csn7613_run.h"
#include "methods/runs/geam_run.h"
#include "methods/runs/pb210_run.h"
#include "methods/runs/po210_run.h"
#include "methods/runs/ra226_run.h"
#include "methods/runs/series_run.h"

#include "run_rig.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

// The runs of the Pb-210, ALFA par. 4, ALFA par. 5, GEAM, Po-210, BETA ČSN 75 7613 and Ra-226
// windows on the simulated automat:
// where they differ from the BETA run (codes, columns, commands, texts, the working-point
// standard, the service dish, the set-up on resume).

namespace {

// One window under test. window is the name it is looked up by in methodWindows, variant is what
// RecordingRun drives it with, and id is the MethodId the run must leave in the config. The id
// does not follow the window name: kCsn7613 is Mereni11 but has id 12. detector is written into
// the config.
struct Method {
    const char* window;
    const RunVariant* variant;
    qint16 id;
    qint16 detector;  // one the method accepts
};

// Only the cases with detector 2 script the closing of a settling window, in answerConfiguredHv
// and in several tests below.
constexpr Method kPb210{"Mereni7", &kPb210Run, 7, 2};
constexpr Method kPar4{"Mereni1", &kAlphaPar4Run, 1, 1};
constexpr Method kPar5{"Mereni3", &kAlphaPar5Run, 3, 2};
constexpr Method kGeam{"Mereni6", &kGeamRun, 6, 1};
constexpr Method kPo210{"Mereni9", &kPo210Run, 9, 1};
constexpr Method kCsn7613{"Mereni11", &kCsn7613Run, 12, 2};
constexpr Method kRa226{"trasa01", &kRa226Run, 2, 1};

// Slot k has the main HV 1500 + 10k and the secondary 800 + 10k; the voltages held in memory,
// which a method without a slot of its own offers, are 1400 and 700.
struct WindowRig {
    // The default scenario of the simulated line is chosen by the method's detector. The panel 1
    // hook is connected before the window runs, so the first status text is recorded too.
    explicit WindowRig(const Method& m) : method(m), rig(RunRig::defaultScenario(m.detector)) {
        // Panel 1 is overwritten by each new text, so collecting the texts at each change is the
        // only way to check intermediate ones, such as the HV status after set-up.
        QObject::connect(&rig.t->statusBar, &StatusBarModel::changed, [this](int panel) {
            if (panel == 1) {
                panel1 << rig.t->statusBar.text(1);
            }
        });
        // rig.window must be set here, before setResumeDish below and before run() builds its
        // RecordingRun from it.
        rig.window = &rig.t->methodWindows.get(QLatin1String(m.window));
        auto& c = rig.t->config;
        c.DetectorType = m.detector;
        c.MeasureInterval = 1;
        c.HvSettleSeconds = 20;
        // With these tables a method on slot k sends a main HV of 1500 + 10k and a secondary HV of
        // 800 + 10k. For example, Pb-210 on slot 3 sends 1530 and 830, as the first test expects.
        c.MainHvTable = {1510, 1520, 1530, 1540, 1550};
        c.SecondaryHvTable = {810, 820, 830, 840, 850};
        // These are the held voltages, 1400 and 700, offered by a method without a slot of its
        // own; ČSN 75 7613 sends exactly these in the first test.
        c.SlotHvScintillation = c.SlotHvProportional = 1400;
        c.SecondaryHv = 700;
        rig.useResultFile(QStringLiteral("serie.RES"));
        // RunState 1 and resume dish 1 give every case the same starting point. The resume test
        // overrides the dish afterwards.
        rig.t->run.RunState = 1;
        rig.window->setResumeDish(1);
    }
    // Wraps the window in a RecordingRun with the method's variant and returns the evaluations
    // collected during the run. Tests that do not need them ignore the result.
    std::vector<Evaluation> run() {
        RecordingRun r(*rig.window, *method.variant);
        r.run();
        return r.evaluations;
    }
    // The slot's HV taken: Yes, and the settling window of a proportional detector.
    void answerConfiguredHv() {
        rig.t.dialogs.answer(MsgAnswer::Yes);
        if (method.detector == 2) {
            rig.t.dialogs.closeModal();
        }
    }
    // Reads a grid cell as text. Row 1 is the first row given to fill.
    QString cell(int row, int col) { return rig.grid().cell(row, col); }
    // Splits the code string into whole tokens, so that count() and contains() match complete
    // codes rather than single characters.
    QStringList codeList() const { return rig.codes().split(QLatin1Char(' ')); }

    Method method;
    QStringList panel1;  // every text panel 1 showed, in order
    RunRig rig;
};

}  // namespace

// One series per window with a fixed count per dish. Each counted row's sum is its dish count
// times its repetitions. For example, Pb-210's row 4 (VZO, 2 repetitions, dish count 400) gets 400
// in columns 15 and 16 and 800 in column 10. Its KCL row 3 is not counted and keeps an empty sum.
TEST(WindowRuns, OneSeriesEachCountedSavedAndEvaluated) {
    struct Case {
        Method method;
        // Each row is (code, time, repetitions), in the form fill takes.
        std::vector<std::array<QString, 3>> rows;
        const char* question;  // of the HV set-up
        // All command codes sent, separated by spaces. In Pb-210's string the two HV codes come
        // first, then 9 3 5 7 for each counted dish, then a bare 3 5 7 for row 4's second
        // repetition, and finally a 9.
        const char* codes;
        std::vector<int> hvValues;  // of the first commands
        // sumColumn holds each row's total. twiceCounted is the row counted twice, and
        // firstRepetition is the column of its first repetition.
        int sumColumn;
        std::vector<const char*> sums;  // per row
        int firstRepetition, twiceCounted;
        const char* each;  // its count per repetition
        std::vector<Evaluation> evaluations;
        // panelAfterSetUp must appear somewhere among the recorded panel 1 texts. endPanel must be
        // the text the panel still shows when the run is over.
        const char* panelAfterSetUp;
        const char* serviceStatus;  // nullptr: no service dish
        const char* notice;         // of the service dish; nullptr: none
        const char* endPanel;
        // Checked both in the window and in the resume value saved after the run.
        qint16 resumeDish;
    };
    // GEAM sends only code 4 and one HV value, with no secondary command, and only its POZ and VZO
    // rows get sums. ČSN 75 7613 sends the held 1400 and 700 rather than slot values.
    const Case cases[] = {
        {kPb210,
         {{"POZ", "10", "1"}, {"PBB", "10", "1"}, {"KCL", "10", "1"}, {"VZO", "10", "2"}},
         "Na misce č.1 neni standard pro stanovení VN,\rChcete nastavit U = 1530 ? - stlačte "
         "'ANO', nebo stanovit VN ze souboru ? - stlačte 'NE' ",
         "1 2 9 3 5 7 9 3 5 7 9 3 5 7 3 5 7 9",
         {1530, 830},
         10,
         {"100", "200", "", "800"},
         15,
         4,
         "400",
         {{1, 2}, {0, 5}},
         "VN na hlavním detektoru U=1530 [V]",
         nullptr,
         nullptr,
         "Výsledky jsou vyhodnoceny",
         4},
        {kPar4,
         {{"POZ", "10", "1"},
          {"VZO", "10", "1"},
          {"vzp1", "10", "2"},
          {"SER", "10", "1"},
          {"KCL", "10", "1"}},
         "Na miske č.1 nie je štandard pre stanovennie VN,\rChcete nastaviť U = 1520 ? - "
         "stlačte 'ÁNO', alebo stanoviť VN ze súbora ? - stlačte 'NIE' ",
         "4 2 9 3 5 7 9 3 5 7 9 3 5 7 3 5 7 9",
         {1520, 820},
         11,
         {"100", "200", "600", "", ""},
         16,
         3,
         "300",
         {{0, 6}},
         "VN na hlavnom detektore U=1520.0 [V] sa ustaluje, čakejte prosím",
         "Servisné meranie misky č.:4",
         nullptr,
         "Výsledky sú vyhodnotené",
         5},
        {kPar5,
         {{"POZ", "10", "1"}, {"URA", "10", "1"}, {"VZO", "10", "2"}, {"SER", "10", "1"}},
         "Na miske č.1 nie je štandard pre stanovenie VN,\rChcete nastaviť U = 1510 ? - "
         "stlačte 'ÁNO', alebo stanoviť VN zo súbora ? - stlačte 'NIE' ",
         "1 2 9 3 5 7 9 3 5 7 9 3 5 7 3 5 7 9",
         {1510, 810},
         10,
         {"100", "200", "600", ""},
         15,
         3,
         "300",
         {{1, 2}, {0, 5}},
         "VN na hlavnom detektore U=1510 [V]",
         "Servisné meranie misky č.:4",
         "Funkcia 'Servisné meranie' nie je aktivována",
         "Výsledky sú vyhodnotené",
         3},
        {kGeam,
         {{"POZ", "10", "1"}, {"VZO", "10", "2"}, {"SER", "10", "1"}, {"URA", "10", "1"}},
         "Na misce č.1 neni standard pro stanovení VN,\rChcete nastavit U = 1540 ? - stlačte "
         "'ANO', nebo stanovit VN ze souboru ? - stlačte 'NE' ",
         "4 9 3 5 7 9 3 5 7 3 5 7 9",
         {1540},
         8,
         {"100", "400", "", ""},
         13,
         2,
         "200",
         {{0, 5}},
         "VN na hlavním detektoru U=1540 [V]",
         "Servisní měření misky č.:3",
         "Funkce 'Servisní měření' neni aktivována",
         "Výsledky jsou vyhodnoceny",
         2},
        {kPo210,
         {{"POZ", "10", "1"}, {"vzp", "10", "1"}, {"VZO", "10", "2"}, {"URA", "10", "1"}},
         "Chcete nastavit U = 1520 ? - stlačte 'ANO', nebo stanovit VN ze souboru ? - stlačte "
         "'NE' ",
         "4 2 9 3 5 7 9 3 5 7 9 3 5 7 3 5 7 9",
         {1520, 820},
         10,
         {"100", "200", "600", ""},
         15,
         3,
         "300",
         {{0, 5}},
         "VN na hlavním detektoru U=1520 [V]",
         nullptr,
         nullptr,
         "Výsledky jsou vyhodnoceny",
         3},
        {kCsn7613,
         {{"POZ", "10", "1"}, {"STB", "10", "1"}, {"vzo 1", "10", "2"}, {"KCL", "10", "1"}},
         "Na misce č.1 neni standard pro stanovení VN,\rChcete nastavit Hlavní U = 1400 a "
         "Vedlejší U = 700 ? - stlačte 'ANO', nebo stanovit VN ze souboru ? - stlačte 'NE' ",
         "1 2 9 3 5 7 9 3 5 7 3 5 7 9",
         {1400, 700},
         10,
         {"100", "", "600", ""},
         15,
         3,
         "300",
         {{0, 5}},
         "VN na hlavním detektoru U=1400 [V]",
         nullptr,
         nullptr,
         "Výsledky jsou vyhodnoceny",
         3},
        {kRa226,
         {{"POZ", "10", "1"}, {"ura", "10", "1"}, {"VZO", "10", "2"}, {"STA", "10", "1"}},
         "Metoda neumožňuje měřit pracovní bod hlavního detektoru,\rChcete nastavit U = 1520 ? "
         "- stlačte 'ANO', nebo stanovit VN ze souboru ? - stlačte 'NE' ",
         "4 2 9 3 5 7 9 3 5 7 9 3 5 7 3 5 7 9",
         {1520, 820},
         8,
         {"100", "200", "600", ""},
         15,
         3,
         "300",
         {{0, 5}},
         "VN na hlavním detektoru U=1520 [V]",
         nullptr,
         nullptr,
         "Výsledky jsou vyhodnoceny",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method.window);
        WindowRig w(c.method);
        // The rows are filled and the counts are set on the scenario before run(), so every count
        // of the run reads them.
        w.rig.fill(c.rows);
        // The keys are dish numbers, as the sums show: dish 2 gives 200 in row 2, and GEAM's VZO
        // in row 2 with two repetitions gives 400.
        w.rig.line.sim.scenario().mainCounts = {{1, 100}, {2, 200}, {3, 300}, {4, 400}};
        w.answerConfiguredHv();
        const auto evaluations = w.run();

        EXPECT_EQ(w.rig.codes(), QLatin1String(c.codes));
        // decoded() lists each command with its code and value. The HV commands come first, so
        // their values are compared in order against hvValues.
        const auto decoded = w.rig.line.decoded();
        for (std::size_t k = 0; k < c.hvValues.size(); ++k) {
            EXPECT_EQ(decoded.at(k).value, c.hvValues[k]) << "command " << k;
        }
        for (std::size_t r = 0; r < c.sums.size(); ++r) {
            const int row = static_cast<int>(r) + 1;
            EXPECT_EQ(w.cell(row, c.sumColumn), QString::fromLatin1(c.sums[r])) << "row " << row;
        }
        // Both repetition cells of the twice-counted row hold the single-repetition count, e.g.
        // 400 for Pb-210, whose sum in column 10 is twice that.
        EXPECT_EQ(w.cell(c.twiceCounted, c.firstRepetition), QLatin1String(c.each));
        EXPECT_EQ(w.cell(c.twiceCounted, c.firstRepetition + 1), QLatin1String(c.each));
        EXPECT_EQ(evaluations, c.evaluations);
        const auto messages = w.rig.t.dialogs.messages();
        // Message 0 is the HV set-up question with Yes/No/Cancel. The only other message allowed
        // is the service-dish notice, which must then be message 1 and carry the exclamation icon.
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0].text, QString::fromUtf8(c.question));
        EXPECT_EQ(messages[0].buttons, MsgButtons::YesNoCancel);
        if (c.notice != nullptr) {
            ASSERT_EQ(messages.size(), 2u);
            EXPECT_EQ(messages[1].text, QString::fromUtf8(c.notice));
            EXPECT_EQ(messages[1].icon, MsgIcon::Exclamation);
        } else {
            EXPECT_EQ(messages.size(), 1u);
        }
        // On failure the join prints every recorded panel text, separated by '|'.
        EXPECT_TRUE(w.panel1.contains(QString::fromUtf8(c.panelAfterSetUp)))
            << w.panel1.join(QLatin1Char('|')).toStdString();
        if (c.serviceStatus != nullptr) {
            EXPECT_TRUE(w.panel1.contains(QString::fromUtf8(c.serviceStatus)));
        }
        // Read from the live panel rather than from panel1, so endPanel must be the last text
        // shown.
        EXPECT_EQ(w.rig.t->statusBar.text(1), QString::fromUtf8(c.endPanel));
        EXPECT_EQ(w.rig.window->resumeDish(), c.resumeDish);
        EXPECT_EQ(w.rig.savedResumeDish(), QString::number(c.resumeDish));
        EXPECT_EQ(w.rig.t->config.MethodId, c.method.id);
        // In every case the last command sent carries value 0.
        EXPECT_EQ(decoded.back().value, 0);
        // Checks that the run gave the window its keys back and used every queued dialog answer.
        EXPECT_TRUE(w.rig.keysRestored());
        EXPECT_EQ(w.rig.t.dialogs.scriptLeft(), 0u);
    }
}

// Every run sets the HV before its first dish when it resumes past dish 1; the old par. 4 run did
// not, and counted at the 10 V the last exit left.
TEST(WindowRuns, AResumedSeriesSetsTheHvBeforeItsFirstDish) {
    // hvCodes is the start of the code string: the HV codes and then the first move, e.g. "4 9"
    // for GEAM, which sends no secondary.
    struct Case {
        Method method;
        const char* label;  // of the first-dish prompt
        const char* caption;
        const char* hvCodes;
        const char* panelAfterSetUp;
    };
    const Case cases[] = {
        {kPb210,
         "Pokud stlačíte Ok, bude zahájeno měření od uvedené misky, Zrušit znamená start od "
         "první misky",
         "První měřená miska", "1 2 9", "VN na hlavním detektoru U=1530 [V]"},
        {kPar4,
         "Ak stlačíte Ok, bude naštartované meranie od uvedenej misky, Zrušit znamená štart od "
         "prvej misky",
         "Prvá meraná miska", "4 2 9",
         "VN na hlavnom detektore U=1520.0 [V] sa ustaluje, čakejte prosím"},
        {kPar5,
         "Ak stlačíte Ok, bude odštartované meranie od uvedenej misky, Zrušiť znamená štart od "
         "prvej misky",
         "Prvá meraná miska", "1 2 9", "VN na hlavnom detektore U=1510 [V]"},
        {kGeam,
         "Pokud stlačíte Ok, bude zahájeno měření od uvedené misky, Zrušit znamená start od "
         "první misky",
         "První měřená miska", "4 9", "VN na hlavním detektoru U=1540 [V]"},
        {kPo210,
         "Pokud stlačíte Ok, bude zahájeno měření od uvedené misky, Zrušit znamená start od "
         "první misky",
         "První měřená miska", "4 2 9", "VN na hlavním detektoru U=1520 [V]"},
        {kCsn7613,
         "Pokud stlačíte Ok, bude zahájeno měření od uvedené misky, Zavřít znamená start od "
         "první misky",
         "První měřená miska", "1 2 9", "VN na hlavním detektoru U=1400 [V]"},
        {kRa226,
         "Pokud stlačíte Ok, bude zahájeno měření od uvedené misky, Zrušit znamená start od "
         "první misky",
         "První měřená miska", "4 2 9", "VN na hlavním detektoru U=1520 [V]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method.window);
        WindowRig w(c.method);
        // There are three rows and the run resumes at dish 2, so rows 2 and 3 are counted once
        // each and code 5 must appear exactly twice.
        w.rig.fill({{"VZO", "10", "1"}, {"POZ", "10", "1"}, {"VZO", "10", "1"}});
        w.rig.window->setResumeDish(2);
        QString label, caption;
        // AskText is replaced to record the first-dish prompt's label and caption and to answer
        // "2", the same dish as setResumeDish above.
        w.rig.t->requests.AskText = [&](const QString& prompt, const QString& title, const QString&,
                                        int) {
            label = prompt;
            caption = title;
            return QStringLiteral("2");
        };
        w.answerConfiguredHv();
        w.run();
        EXPECT_EQ(label, QString::fromUtf8(c.label));
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
        EXPECT_TRUE(w.rig.codes().startsWith(QLatin1String(c.hvCodes)))
            << w.rig.codes().toStdString();
        const auto decoded = w.rig.line.decoded();
        // Finds the first move command. The dish number sits in the value's high byte, hence the
        // shift by 8.
        const auto move = std::find_if(decoded.begin(), decoded.end(), [](const auto& r) {
            return r.code == SimulatedLine::codeByte(9);
        });
        ASSERT_NE(move, decoded.end());
        EXPECT_EQ(move->value >> 8, 2) << "the series resumed at dish 2";
        EXPECT_TRUE(w.panel1.contains(QString::fromUtf8(c.panelAfterSetUp)));
        EXPECT_EQ(w.rig.codes().count(QLatin1Char('5')), 2);
    }
}

// The stop key of each window during the second repetition of dish 1: the completed repetition
// stays, the note is in the window's language, the run ends through its end sequence without
// an evaluation. The count's own wait stops the automat; the par. 4 key sends STOP first, and
// the count's wait then sends none of its own: one STOP per stop.
TEST(WindowRuns, TheStopKeyEndsTheSeriesKeepingTheCompletedRepetition) {
    // stops is the expected number of code 6 tokens; each case expects exactly one.
    struct Case {
        Method method;
        int sumColumn, firstRepetition;
        const char* note;
        const char* endPanel;
        qsizetype stops;  // STOP commands sent
    };
    const Case cases[] = {
        {kPb210, 10, 15, "POZOR, měření přerušeno t[s]=", "Měření ukončeno", 1},
        {kPar4, 11, 16, "POZOR, meranie prerušené t[s]=", "", 1},
        {kPar5, 10, 15, "POZOR, meranie prerušené t[s]=", "", 1},
        {kGeam, 8, 13, "POZOR, měření přerušeno t[s]=", "", 1},
        {kPo210, 10, 15, "POZOR, měření přerušeno t[s]=", "", 1},
        {kCsn7613, 10, 15, "POZOR, měření přerušeno t[s]=", "Měření ukončeno", 1},
        {kRa226, 8, 15, "POZOR, měření přerušeno t[s]=", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method.window);
        WindowRig w(c.method);
        // Row 1 asks for three repetitions and the stop falls in the second. Column 5 is therefore
        // written back as 1, the first repetition keeps 100, and the second shows 0.
        w.rig.fill({{"VZO", "10", "3"}, {"VZO", "10", "1"}});
        // A description in column 3 shows that the stop note is placed before it and does not
        // replace it.
        w.rig.grid().setCell(1, 3, QStringLiteral("Voda Dunaj"));
        w.rig.line.sim.scenario().mainCounts = {{0, 100}};
        // starts is the lambda's own counter, kept across calls through mutable. The second code 5
        // request is row 1's second repetition. The stop key is clicked 5 s later on the simulated
        // clock, not at once, so the click lands inside that count.
        w.rig.line.onRequest = [&w, starts = 0](const QByteArray& bytes) mutable {
            if (RunRig::codeOf(static_cast<quint8>(bytes[0])) == 5 && ++starts == 2) {
                w.rig.t.clock.at(w.rig.t.clock.elapsed() + 5.0,
                                 [&w] { w.rig.window->clickToolKey(QStringLiteral("stop")); });
            }
        };
        w.answerConfiguredHv();
        const auto evaluations = w.run();
        EXPECT_EQ(w.cell(1, 5), "1");
        EXPECT_EQ(w.cell(1, c.firstRepetition), "100");
        EXPECT_EQ(w.cell(1, c.firstRepetition + 1), "0");
        EXPECT_EQ(w.cell(1, c.sumColumn), "100");
        EXPECT_TRUE(w.cell(1, 3).startsWith(QString::fromUtf8(c.note)))
            << w.cell(1, 3).toStdString();
        EXPECT_TRUE(w.cell(1, 3).endsWith(QStringLiteral(" Voda Dunaj")));
        // Row 2 is never reached, no evaluation is made, and the saved resume dish stays 1.
        EXPECT_TRUE(w.cell(2, c.sumColumn).isEmpty());
        EXPECT_TRUE(evaluations.empty());
        EXPECT_EQ(w.rig.savedResumeDish(), "1");
        EXPECT_EQ(w.rig.t->statusBar.text(1), QString::fromUtf8(c.endPanel));
        // Counts whole tokens of code 6: one STOP per stop, whichever of the key or the count's
        // wait sends it.
        EXPECT_EQ(w.codeList().count(QStringLiteral("6")), c.stops) << w.rig.codes().toStdString();
        EXPECT_EQ(w.rig.line.decoded().back().value, 0);
        EXPECT_TRUE(w.rig.keysRestored());
        EXPECT_FALSE(w.rig.t->run.RunActive);
    }
}

// The working-point standard on dish 1, its description naming no slot: the method's own slot,
// the main detector only (but Pb-210's secondary channel), the window's columns and plateau
// file, GEAM's efficiency on the samples.
TEST(WindowRuns, TheWorkingPointStandardOfEachWindow) {
    // slot is the CalibrationSlot the plateau must end with. slotNotice marks Par5, whose first
    // message is an information notice answered Ok. hvCommand is the code (1 or 4) of the last HV
    // command before dish 2 is moved in. arranges is the total number of child-window tilings
    // expected.
    struct Case {
        Method method;
        const char* code;
        qint16 slot;
        bool slotNotice;
        int countsColumn, efficiencyColumn;
        int hvCommand;  // the working point sent with
        bool secondary;
        const char* plateauFile;
        int arranges;              // of the child windows
        const char* settleStatus;  // after the standard, + the HV; nullptr: none
        const char* samplesColumn7;
    };
    // Pb-210 is the only case with secondary set: its code list must contain 2.
    const Case cases[] = {
        {kPb210, "STB", 3, false, 10, 9, 1, true, "serie.plb", 1, nullptr, "old"},
        {kPar4, "STA", 2, false, 11, 21, 4, false, "serie.plp", 1,
         "VN na hlavnom detektore U=%1.0 [V] sa ustaluje, čakejte prosím", "old"},
        {kPar5, "STA", 1, true, 10, 9, 1, false, "serie.pla", 2, nullptr, "old"},
        {kGeam, "STA", 4, false, 8, 7, 4, false, "serie.pla", 2, nullptr, "12.50"},
        {kPo210, "STA", 2, false, 10, 20, 4, false, "serie.plp", 2,
         "VN na hlavním detektoru U=%1.0 [V] se ustaluje ,čekejte prosím ", "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method.window);
        WindowRig w(c.method);
        int arranges = 0;
        // Counts every tiling of the child windows.
        w.rig.t->methodWindows.setArrange([&arranges] { ++arranges; });
        int arrangesBeforePlateau = -1;
        // The callback stores arranges only the first time it runs. arrangesBeforePlateau ==
        // arranges - 1 therefore means exactly one tiling came after that point.
        w.rig.countsFollowPlateau(600, [&] {
            if (arrangesBeforePlateau < 0) {
                arrangesBeforePlateau = arranges;
            }
        });
        // GEAM writes this value with two decimals, as 12.50, into column 7 of the VZO sample
        // rows. Its POZ row, and every row of the other windows, keep "old".
        w.rig.t->config.GeamEfficiency = 12.5f;
        // Row 1 is the 10 s standard with the case's code; the three 2 s rows are the samples.
        w.rig.fill({{QString::fromLatin1(c.code), "10", "1"},
                    {"VZO", "2", "1"},
                    {"POZ", "2", "1"},
                    {"VZO", "2", "1"}});
        w.rig.grid().setCell(1, 3, QStringLiteral("unknown"));
        for (int row = 2; row <= 4; ++row) {
            w.rig.grid().setCell(row, 7, QStringLiteral("old"));
        }
        // Answers in the order they are asked: the slot notice (Par5 only), then No, then the
        // settling window for detector 2.
        if (c.slotNotice) {
            w.rig.t.dialogs.answer(MsgAnswer::Ok);
        }
        w.rig.t.dialogs.answer(MsgAnswer::No);  // the plateau parameters not stored
        if (c.method.detector == 2) {
            w.rig.t.dialogs.closeModal();  // settling after the standard
        }
        const auto evaluations = w.run();

        // The working point must lie strictly between 800 and 1300 V.
        const qint16 hv = w.rig.t->plateau.WorkingPointHv;
        EXPECT_GT(hv, 800);
        EXPECT_LT(hv, 1300);
        EXPECT_EQ(w.rig.t->plateau.CalibrationSlot, c.slot);
        const auto messages = w.rig.t.dialogs.messages();
        ASSERT_FALSE(messages.empty());
        // True only when message 0 is the notice, so the cases without slotNotice must start with
        // some other message.
        EXPECT_EQ(
            messages[0].text == QStringLiteral("Nie je definový etalon v konfigurácii automatu."),
            c.slotNotice);
        if (c.slotNotice) {
            EXPECT_EQ(messages[0].icon, MsgIcon::Information);
            EXPECT_TRUE(messages[0].title.isEmpty());
        }
        EXPECT_FALSE(w.cell(1, c.countsColumn).isEmpty());
        // The efficiency is written in exponent form, so the cell contains an 'E'.
        EXPECT_TRUE(w.cell(1, c.efficiencyColumn).contains(QLatin1Char('E')));
        // The working point goes out last before dish 2 is moved into position.
        const auto decoded = w.rig.line.decoded();
        // Here lastHv keeps the code (1 or 4) of the last HV command, not its value. The scan
        // stops at the move whose high byte is 2.
        int lastHv = 0;
        for (const auto& r : decoded) {
            if (r.code == SimulatedLine::codeByte(9) && r.value >> 8 == 2) {
                break;
            }
            if (r.code == SimulatedLine::codeByte(1) || r.code == SimulatedLine::codeByte(4)) {
                lastHv = RunRig::codeOf(static_cast<quint8>(r.code));
            }
        }
        EXPECT_EQ(lastHv, c.hvCommand);
        EXPECT_EQ(w.codeList().contains(QStringLiteral("2")), c.secondary);
        EXPECT_TRUE(
            QFile::exists(QDir(w.rig.t.dataFolder()).filePath(QLatin1String(c.plateauFile))));
        EXPECT_EQ(arrangesBeforePlateau, c.arranges - 1) << "tiled at the start";
        EXPECT_EQ(arranges, c.arranges);
        if (c.settleStatus != nullptr) {
            EXPECT_TRUE(w.panel1.contains(QString::fromUtf8(c.settleStatus).arg(hv)));
        }
        EXPECT_EQ(w.cell(2, 7), QString::fromLatin1(c.samplesColumn7));
        EXPECT_EQ(w.cell(3, 7), "old");
        EXPECT_EQ(w.cell(4, 7), QString::fromLatin1(c.samplesColumn7));
        // The same evaluation, {0, 5}, is expected from every window.
        EXPECT_EQ(evaluations, (std::vector<Evaluation>{{0, 5}}));
        EXPECT_EQ(w.rig.t->config.MethodId, c.method.id);
        EXPECT_EQ(w.rig.t.dialogs.scriptLeft(), 0u);
    }
}

// A working point at the bottom of the HV range is no working point for the alpha runs: a
// plateau that failed would count the series at the lowest voltage. The range is moved to the
// point the evaluation takes, as a resize of the working-point window recomputes it meanwhile.
TEST(WindowRuns, TheAlphaRunsRefuseAWorkingPointAtTheStartOfTheRange) {
    struct Case {
        Method method;
        const char* code;
        const char* plateauFile;
        int sumColumn;
        const char* refusal;  // nullptr: taken
    };
    const Case cases[] = {
        {kPar4, "STA", "serie.plp", 11, "Pracovný bod nebol určený, meranie končí."},
        {kPar5, "STA", "serie.pla", 10, "Pracovný bod nebol určený, meranie končí..."},
        {kPo210, "STA", "serie.plp", 10, "Pracovní bod nebyl stanoven, měření končí..."},
        {kPb210, "STB", "serie.plb", 10, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method.window);
        WindowRig w(c.method);
        // The counts follow a plateau, here without a callback.
        w.rig.countsFollowPlateau(600);
        PlateauState& plateau = w.rig.t->plateau;
        // Each change of the plateau view sets HvStart to the working point once it is positive,
        // so the point the evaluation takes sits at the start of the range. Par4, Par5 and Po-210
        // must refuse it with a critical message; Pb-210 takes it.
        QObject::connect(&plateau.view, &PlateauView::changed, [&plateau] {
            if (plateau.WorkingPointHv > 0) {
                plateau.HvStart = plateau.WorkingPointHv;
            }
        });
        w.rig.fill({{QString::fromLatin1(c.code), "10", "1"}, {"VZO", "2", "1"}});
        w.rig.grid().setCell(1, 3, QStringLiteral("unknown"));
        // Picks Par5 by its id: only that window asks about the missing standard.
        if (c.method.id == kPar5.id) {
            w.rig.t.dialogs.answer(MsgAnswer::Ok);  // no standard of that name
        }
        w.rig.t.dialogs.answer(MsgAnswer::No);  // the plateau parameters not stored
        const bool taken = c.refusal == nullptr;
        // The settling window appears only when the point is taken. Pb-210 is the one case with
        // detector 2.
        if (taken && c.method.detector == 2) {
            w.rig.t.dialogs.closeModal();
        }
        const auto evaluations = w.run();

        const auto messages = w.rig.t.dialogs.messages();
        ASSERT_FALSE(messages.empty());
        if (!taken) {
            EXPECT_EQ(messages.back().text, QString::fromUtf8(c.refusal));
            EXPECT_EQ(messages.back().icon, MsgIcon::Critical);
        }
        EXPECT_TRUE(QFile::exists(QDir(w.rig.t.dataFolder()).filePath(c.plateauFile)));
        // The main HV last sent: the working point when taken, else the plateau's last point.
        int lastHv = 0;
        for (const auto& r : w.rig.line.decoded()) {
            const int code = RunRig::codeOf(static_cast<quint8>(r.code));
            if (code == 1 || code == 4) {
                lastHv = r.value;
            }
        }
        // When the point is taken, the last main HV equals HvStart, which equals the working
        // point. When it is refused, the last HV is the plateau's last point and differs.
        EXPECT_EQ(lastHv == plateau.HvStart, taken) << lastHv;
        // Dish 2 is counted only when the point is taken; otherwise its sum stays empty and there
        // is no evaluation.
        EXPECT_EQ(w.cell(2, c.sumColumn).isEmpty(), !taken) << "dish 2";
        EXPECT_EQ(evaluations.size(), taken ? 1u : 0u);
        EXPECT_TRUE(w.rig.keysRestored());
        EXPECT_EQ(w.rig.t.dialogs.scriptLeft(), 0u);
    }
}

// A ČSN 75 7613 series that begins with its STB dish asks for no HV and sends none; the STB dish
// is not counted, the others are.
TEST(WindowRuns, Csn7613WithStbInRowOneSetsNoHv) {
    // No answers are queued. With STB in row 1 the run must show no message at all and send no HV
    // command.
    WindowRig w(kCsn7613);
    w.rig.fill({{"STB", "10", "1"}, {"POZ", "10", "1"}, {"VZO", "10", "1"}});
    w.rig.line.sim.scenario().mainCounts = {{1, 100}, {2, 200}, {3, 300}};
    const auto evaluations = w.run();
    EXPECT_TRUE(w.rig.t.dialogs.messages().empty());
    // Two "9 3 5 7" groups, for rows 2 and 3, and a final 9. There is no move to dish 1, because
    // the STB row is passed over.
    EXPECT_EQ(w.rig.codes(), QStringLiteral("9 3 5 7 9 3 5 7 9"));
    std::vector<int> moved;
    for (const auto& r : w.rig.line.decoded()) {
        if (r.code == SimulatedLine::codeByte(9)) {
            moved.push_back(r.value >> 8);
        }
    }
    // The moves go to dishes 2 and 3, then to 0.
    EXPECT_EQ(moved, (std::vector<int>{2, 3, 0}));
    EXPECT_TRUE(w.cell(1, 10).isEmpty());
    EXPECT_EQ(w.cell(2, 10), "200");
    EXPECT_EQ(w.cell(3, 10), "300");
    // The evaluation is {0, 4}, and the final panel text is the Czech "results evaluated".
    EXPECT_EQ(evaluations, (std::vector<Evaluation>{{0, 4}}));
    EXPECT_EQ(w.rig.t->statusBar.text(1), QStringLiteral("Výsledky jsou vyhodnoceny"));
}

// The HV from a plateau file: the commands, the efficiency and the samples' value each window
// takes from it.
TEST(WindowRuns, TheWorkingPointOfAPlateauFile) {
    // efficiency points to the config field the window must write. The other of the two fields
    // must stay at -1.
    struct Case {
        Method method;
        const char* codes;                 // before the first dish
        float AutomatConfig::*efficiency;  // written; nullptr: none
        const char* samplesColumn9;        // "old" left alone
    };
    const Case cases[] = {
        {kPb210, "1 2", &AutomatConfig::MeasuredEfficiency, "0.5000"},
        {kPar4, "4 2", &AutomatConfig::RowEfficiency, "old"},
        {kPar5, "1 2", &AutomatConfig::RowEfficiency, "0.2500"},
        {kGeam, "4 2", nullptr, ""},  // its column 9 is A: the count of the dish empties it
        {kPo210, "4 2", nullptr, "0.1250"},
        {kCsn7613, "1 2", &AutomatConfig::MeasuredEfficiency, "0.5000"},
        {kRa226, "4 2", &AutomatConfig::RowEfficiency, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method.window);
        WindowRig w(c.method);
        auto& config = w.rig.t->config;
        // The same range, 500 to 1700 V, for the three HV limit sets the file may be read against.
        for (auto* range :
             {&config.HvLimits.scintAlfa4, &config.HvLimits.propAlfa5, &config.HvLimits.propBeta}) {
            range->min = 500;
            range->max = 1700;  // 12 V a step, as the file was measured
        }
        // Activity 10 for each standard, used in the divisor checked below.
        for (auto& activity : config.StandardActivity) {
            activity = 10;
        }
        config.StandardRefDate[0] = QStringLiteral("12/12/2026");
        config.ConfiguredAlphaPar5Efficiency = 0.25f;
        config.Po210SpikeActivity = 0.125f;
        // -1 marks a field as not written; the loop after the run relies on it.
        config.MeasuredEfficiency = -1;
        config.RowEfficiency = -1;
        config.MethodId = c.method.id;
        const QString file = QDir(w.rig.t.dataFolder()).filePath(QStringLiteral("stored.pl"));
        // Writes the plateau file that the open-file answer below returns.
        w.rig.storePlateau(file);

        w.rig.fill({{"VZO", "2", "1"}, {"POZ", "2", "1"}});
        w.rig.grid().setCell(1, 9, QStringLiteral("old"));
        // Answers in order: No to the HV set-up question, the file to open, No to storing the
        // parameters, Yes to setting the file's working point, and then the settling window for
        // detector 2.
        w.rig.t.dialogs.answer(MsgAnswer::No);
        w.rig.t.dialogs.answerOpenFile(file);
        w.rig.t.dialogs.answer(MsgAnswer::No);   // the parameters not stored
        w.rig.t.dialogs.answer(MsgAnswer::Yes);  // the file's working point set
        if (c.method.detector == 2) {
            w.rig.t.dialogs.closeModal();
        }
        w.run();
        const qint16 hv = w.rig.t->plateau.WorkingPointHv;
        EXPECT_GT(hv, 800);
        EXPECT_LT(hv, 1300);
        // The HV codes come first, directly followed by the first move.
        EXPECT_TRUE(w.rig.codes().startsWith(QLatin1String(c.codes) + QStringLiteral(" 9")))
            << w.rig.codes().toStdString();
        // The first command sent carries the working point from the file.
        EXPECT_EQ(w.rig.line.decoded().at(0).value, hv);
        for (float AutomatConfig::*field :
             {&AutomatConfig::MeasuredEfficiency, &AutomatConfig::RowEfficiency}) {
            // Only the case's own field may differ from -1; when efficiency is nullptr, both
            // fields must stay -1.
            EXPECT_EQ(config.*field != -1, field == c.efficiency);
        }
        if (c.efficiency != nullptr) {
            // The fitted counts at the working point over 10 kBq x 1000 and the file's 10 s; on
            // the nearly flat part of the stored plateau they are about 1500 + 0.1/V above 800 V.
            const float fitted = w.rig.t->plateau.WorkingPointFitCounts;
            // Worked example: at hv = 1000 the fit gives about 1500 + 0.1 × 200 = 1520 counts, so
            // the efficiency is 1520 / 100000 = 0.0152, within 0.0005.
            EXPECT_FLOAT_EQ(config.*c.efficiency, fitted / (10.0F * 1000.0F * 10.0F));
            EXPECT_NEAR(config.*c.efficiency, (1500 + 0.1 * (hv - 800)) / 100'000.0, 0.0005);
        }
        // Column 9 of row 1: Par5 writes 0.2500 from ConfiguredAlphaPar5Efficiency and Po-210
        // writes 0.1250 from Po210SpikeActivity, both with four decimals. Par4 and Ra-226 leave
        // "old".
        EXPECT_EQ(w.cell(1, 9), QString::fromLatin1(c.samplesColumn9));
        EXPECT_EQ(w.rig.t.dialogs.scriptLeft(), 0u);
    }
}

// A plateau file whose working point lies below 0 V gives none: the run ends with the message
// instead of counting at whatever HV the detector still holds.
TEST(WindowRuns, APlateauFileWithANegativeWorkingPointEndsTheRun) {
    struct Case {
        Method method;
        const char* noWorkingPoint;
    };
    const Case cases[] = {
        {kPo210, "Pracovní bod nebyl stanoven, měření končí..."},
        {kRa226, "Pracovní bod nebyl stanoven, měření končí..."},
        {kPar4, "Pracovný bod nebol určený, meranie končí..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method.window);
        WindowRig w(c.method);
        auto& config = w.rig.t->config;
        // The range from -1000 to 200 lets the stored plateau hold a working point below 0.
        config.HvLimits.scintAlfa4 = {-1000, 200};
        for (auto& activity : config.StandardActivity) {
            activity = 10;
        }
        config.StandardRefDate[0] = QStringLiteral("12/12/2026");
        config.MethodId = c.method.id;
        const QString file = QDir(w.rig.t.dataFolder()).filePath(QStringLiteral("stored.pl"));
        // The stored plateau gets -1000 as its second argument; after the run, WorkingPointHv must
        // be negative.
        w.rig.storePlateau(file, -1000);

        w.rig.fill({{"VZO", "2", "1"}, {"POZ", "2", "1"}});
        // No to the HV question, the file, No to storing the parameters, then Ok to the message.
        w.rig.t.dialogs.answer(MsgAnswer::No);
        w.rig.t.dialogs.answerOpenFile(file);
        w.rig.t.dialogs.answer(MsgAnswer::No);  // the parameters not stored
        w.rig.t.dialogs.answer(MsgAnswer::Ok);
        const auto evaluations = w.run();
        EXPECT_LT(w.rig.t->plateau.WorkingPointHv, 0);
        // Only the move back is sent: no HV command and no count.
        EXPECT_EQ(w.rig.codes(), QStringLiteral("9")) << "only the dish back";
        const auto messages = w.rig.t.dialogs.messages();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().text, QString::fromUtf8(c.noWorkingPoint));
        EXPECT_EQ(messages.back().icon, MsgIcon::Critical);
        // Row 1 is never counted and no evaluation is made.
        EXPECT_TRUE(w.cell(1, 10).isEmpty());
        EXPECT_TRUE(evaluations.empty());
        EXPECT_TRUE(w.rig.keysRestored());
        EXPECT_EQ(w.rig.t.dialogs.scriptLeft(), 0u);
    }
}

// A stop in the last dish: the Po-210, ČSN 75 7613 and Ra-226 runs still evaluate the series
// (its other dishes are complete), BETA's sisters do not.
TEST(WindowRuns, AStopInTheLastDishEvaluatesTheSeriesByWindow) {
    struct Case {
        Method method;
        bool evaluated;
    };
    // Rows POZ and VZO × 2. The third code 5 request is the second repetition of row 2, the last
    // dish, and the stop comes 5 s into it.
    for (const Case& c :
         {Case{kPo210, true}, Case{kCsn7613, true}, Case{kRa226, true}, Case{kPb210, false}}) {
        SCOPED_TRACE(c.method.window);
        WindowRig w(c.method);
        w.rig.fill({{"POZ", "10", "1"}, {"VZO", "10", "2"}});
        w.rig.line.onRequest = [&w, starts = 0](const QByteArray& bytes) mutable {
            if (RunRig::codeOf(static_cast<quint8>(bytes[0])) == 5 && ++starts == 3) {
                w.rig.t.clock.at(w.rig.t.clock.elapsed() + 5.0,
                                 [&w] { w.rig.window->clickToolKey(QStringLiteral("stop")); });
            }
        };
        w.answerConfiguredHv();
        const auto evaluations = w.run();
        // Row 2 is written back with the one completed repetition.
        EXPECT_EQ(w.cell(2, 5), "1");
        // Po-210, ČSN 75 7613 and Ra-226 report {0, 3}; Pb-210 reports nothing.
        const std::vector<Evaluation> expected =
            c.evaluated ? std::vector<Evaluation>{{0, 3}} : std::vector<Evaluation>{};
        EXPECT_EQ(evaluations, expected);
        EXPECT_TRUE(w.rig.keysRestored());
    }
}

// Ra-226: every counted dish gets the time the run reached it, from which the evaluation's
// ingrowth runs; other rows keep theirs. A repetition count below 1 is written back as 1.
TEST(WindowRuns, Ra226WritesTheStartTimeOfEachCountedDish) {
    WindowRig w(kRa226);
    // Row 1 has repetitions 0, which must be written back as 1. Row 2 (SER) keeps "keep" in column
    // 10. Row 3 is counted for 600 s.
    w.rig.fill({{"POZ", "10", "0"}, {"SER", "10", "1"}, {"URA", "600", "1"}});
    w.rig.grid().setCell(2, 10, QStringLiteral("keep"));
    w.answerConfiguredHv();
    const QDateTime before = w.rig.t.clock.now();
    w.run();
    const QDateTime after = w.rig.t.clock.now();
    EXPECT_EQ(w.cell(1, 5), "1");
    EXPECT_EQ(w.cell(2, 10), "keep");
    // Column 10 holds day, month, year, hours and minutes, with no seconds.
    const QRegularExpression form(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"));
    // previous starts a minute before the run because the cell keeps minutes only, so a time cut
    // to the minute may lie before `before`.
    QDateTime previous = before.addSecs(-60);
    // Each counted row's time is no earlier than the previous row's and no later than the end of
    // the run.
    for (int row : {1, 3}) {
        ASSERT_TRUE(form.match(w.cell(row, 10)).hasMatch())
            << "row " << row << ": " << w.cell(row, 10).toStdString();
        const QDateTime at =
            QDateTime::fromString(w.cell(row, 10), QStringLiteral("dd.MM.yyyy hh:mm"));
        EXPECT_GE(at, previous) << "row " << row;
        EXPECT_LE(at, after) << "row " << row;
        previous = at;
    }
    // Reached before its ten minutes were counted.
    EXPECT_LE(QDateTime::fromString(w.cell(3, 10), QStringLiteral("dd.MM.yyyy hh:mm")),
              after.addSecs(-600));
}

// A run-time error (the standard's counting time beyond 16 bits) ends the Po-210 run with its
// message and the end sequence, not with the interface locked.
TEST(WindowRuns, Po210RunTimeErrorEndsWithAMessageAndTheEndSequence) {
    WindowRig w(kPo210);
    // 40000 s is above 32767, the largest qint16 value.
    w.rig.fill({{"STA", "40000", "1"}, {"VZO", "10", "1"}});
    // The one queued Ok answers the error message. It must be the only message, so no HV question
    // is shown first.
    w.rig.t.dialogs.answer(MsgAnswer::Ok);
    const auto evaluations = w.run();
    const auto messages = w.rig.t.dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Chyba během měření, měření bude ukončeno: Čas měření standardu na "
                             "misce č.1 je mimo rozsah: 40000 s."));
    // Only the move back is sent, and MethodId is still Po-210's 9 afterwards.
    EXPECT_EQ(w.rig.codes(), QStringLiteral("9"));
    EXPECT_TRUE(evaluations.empty());
    EXPECT_TRUE(w.rig.keysRestored());
    EXPECT_FALSE(w.rig.t->run.RunActive);
    EXPECT_EQ(w.rig.t->config.MethodId, 9);
}

// A series longer than the magazine: the question after its last dish, in Czech; No ends the run
// without an evaluation.
TEST(WindowRuns, TheSeriesQuestionAtTheEndOfTheMagazine) {
    // Seventeen rows: POZ in row 1, VZO in row 17, and empty codes in rows 2 to 16. The question
    // comes after the last dish of the magazine, before row 17.
    for (const Method& m : {kPo210, kCsn7613, kRa226}) {
        SCOPED_TRACE(m.window);
        WindowRig w(m);
        std::vector<std::array<QString, 3>> rows(17, {QString(), QStringLiteral("10"), "1"});
        rows[0][0] = QStringLiteral("POZ");
        rows[16][0] = QStringLiteral("VZO");
        w.rig.fill(rows);
        w.answerConfiguredHv();
        // Answers the series question No; it is message 1, after the HV question answered by
        // answerConfiguredHv.
        w.rig.t.dialogs.answer(MsgAnswer::No);
        const auto evaluations = w.run();
        const auto messages = w.rig.t.dialogs.messages();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1].text,
                  QStringLiteral("Byla změřena poslední miska série,\rzadejte další sérii a "
                                 "stiskněte 'Ano'"));
        EXPECT_EQ(messages[1].title, QStringLiteral("Upozornění"));
        EXPECT_EQ(messages[1].icon, MsgIcon::Exclamation);
        EXPECT_EQ(messages[1].buttons, MsgButtons::YesNo);
        // Row 17 lies beyond the magazine and keeps an empty sum, and no evaluation is made.
        EXPECT_TRUE(w.cell(17, 10).isEmpty()) << "dish 17 not counted";
        EXPECT_TRUE(evaluations.empty());
        EXPECT_TRUE(w.rig.keysRestored());
    }
}
