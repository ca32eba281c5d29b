#include "methods/toolbar/file_keys.h"
#include "methods/grid/install_method_windows.h"
#include "results/record_bytes.h"
#include "test_program.h"

#include <QDir>
#include <QFile>

#include <vector>

#include <gtest/gtest.h>

namespace {

class FileKeys : public ::testing::Test {
protected:
    FileKeys() {
        InstallWidgetFreeMethodWindows();
        for (const char* folder : {"EP", "CSN_B", "BETA", "GEAM", "PB210", "BETA_ALFA", "PO210",
                                   "AERO_BA", "BETA_7613", "QRV_3R"}) {
            QDir(t.dataFolder()).mkdir(QString::fromLatin1(folder));
        }
        t->run.ResultFilePath = QStringLiteral("/earlier/run.bet");
    }
    MethodWindow& window(const char* name) {
        return t->methodWindows.get(QString::fromLatin1(name));
    }
    QString inFolder(const char* folder, const char* name) const {
        return QDir(t.dataFolder())
            .filePath(QString::fromLatin1(folder) + u'/' + QString::fromUtf8(name));
    }
    void writeFile(const QString& path, const QByteArray& bytes) const {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    const ScriptedDialogs::Call& lastFileDialog() const {
        for (auto it = t.dialogs.calls.rbegin(); it != t.dialogs.calls.rend(); ++it) {
            if (it->kind == ScriptedDialogs::Kind::OpenFile ||
                it->kind == ScriptedDialogs::Kind::SaveFile) {
                return *it;
            }
        }
        static const ScriptedDialogs::Call none{};
        return none;
    }

    TestProgram t;  // 12.12.2026 10:00
};

}  // namespace

// What each window's save key shows and writes: the dialog in its folder with its filter and
// title, and the caption after the save.
TEST_F(FileKeys, SaveInEveryWindow) {
    struct Case {
        const char* window;
        const char* folder;
        const char* filter;
        const char* title;
        const char* caption;  // before the path
        const char* dateWord;
    };
    const Case cases[] = {
        {"Mereni1", "EP", "Dáta (*.dep)|*.dep|Všetky súbory (*.*)|*.*",
         "Uloženie dát programu a výsledkov merania", "Metóda ALFA - STN 75 7611 (odsek č.4) ",
         "  Merané: "},
        {"Mereni3", "CSN_B", "Data (*.csn)|*.csn|Všetky súbory (*.*)|*.*",
         "Uloženie dát programu a výsledkov merania", "Metóda ALFA - STN 75 7611 (odsek č.5) ",
         " Uložené: "},
        {"Mereni4", "BETA", "Data (*.bet)|*.bet|Všetky súbory (*.*)|*.*",
         "Uloženie dát programu a výsledkov merania", "Metóda BETA - STN 75 7612 ", " Vytvorené: "},
        {"Mereni6", "GEAM", "Data (*.gem)|*.gem|Všechny soubory (*.*)|*.*",
         "Uložení dat programu a výsledků měření", "Metoda ALFA - DIAMO GEAM ", " Uloženo: "},
        {"Mereni7", "PB210", "Data (*.pbb)|*.pbb|Všechny soubory (*.*)|*.*",
         "Uložení dat programu a výsledků měření", "Metoda BETA Pb-210", " Vytvořeno: "},
        {"Mereni8", "BETA_ALFA", "Dáta (*.abm)|*.abm|Všetky súbory (*.*)|*.*",
         "Uloženie dát programu a výsledkov merania", "Metóda BETA-ALFA ", "  Merané: "},
        {"Mereni9", "PO210", "Data (*.pol)|*.pol|Všechny soubory (*.*)|*.*",
         "Uložení dat programu a výsledků měření", "Metoda ALFA - ČSN 75 7626 (Po210) ",
         " Uloženo: "},
        {"Mereni10", "AERO_BA", "Data (*.aer)|*.aer|Všechny soubory (*.*)|*.*",
         "Uložení dat programu a výsledků měření", "Metoda AERO A ", " Uloženo: "},
        {"Mereni11", "BETA_7613", "Data (*.ber)|*.ber|Všechny soubory (*.*)|*.*",
         "Uložení dat programu a výsledků měření", "Metoda BETA - ČSN 75 7613 ", " Vytvořeno: "},
        {"trasa01", "QRV_3R", "Data (*.Q3R)|*.Q3R|Všechny soubory (*.*)|*.*",
         "Uložení dat programu a výsledků měření", "Metoda QRV3 - Ra-226 ", " Uloženo: "},
    };
    for (const Case& c : cases) {
        const QString path = inFolder(c.folder, "series1");
        t.dialogs.answerSaveFile(path);
        window(c.window).clickToolKey(QStringLiteral("save"));
        const ScriptedDialogs::Call& dialog = lastFileDialog();
        EXPECT_EQ(dialog.kind, ScriptedDialogs::Kind::SaveFile) << c.window;
        EXPECT_EQ(dialog.file.folder, QDir(t.dataFolder()).filePath(c.folder)) << c.window;
        EXPECT_EQ(dialog.file.filter, QString::fromUtf8(c.filter)) << c.window;
        EXPECT_EQ(dialog.file.title, QString::fromUtf8(c.title)) << c.window;
        EXPECT_TRUE(QFileInfo::exists(path)) << c.window << ": written without an extension";
        EXPECT_EQ(window(c.window).caption(), QString::fromUtf8(c.caption) + path +
                                                  QString::fromUtf8(c.dateWord) +
                                                  QStringLiteral("12.12.2026 10:00"))
            << c.window;
    }
    EXPECT_TRUE(t.dialogs.messages().empty());
    EXPECT_EQ(t->run.ResultFilePath, inFolder("GEAM", "series1"))
        << "only Mereni6 takes the saved path";
}

TEST_F(FileKeys, OverwriteIsAskedAndNoWritesNothing) {
    const QString path = inFolder("BETA", "a.bet");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    MethodWindow& w = window("Mereni4");
    w.setCaption(QStringLiteral("before"));
    t.dialogs.answerSaveFile(path).answer(MsgAnswer::No);
    w.clickToolKey(QStringLiteral("save"));
    ASSERT_EQ(t.dialogs.messages().size(), 1u);
    const auto question = t.dialogs.messages()[0];
    EXPECT_EQ(question.text,
              QStringLiteral("Súbor s týmto menom už existuje. Chcete ho prepísať ?"));
    EXPECT_EQ(question.title, QStringLiteral("Pozor ..."));
    EXPECT_EQ(question.icon, MsgIcon::Question);
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_EQ(w.caption(), QStringLiteral("Metóda BETA - STN 75 7612 "));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));

    t.dialogs.answerSaveFile(path).answer(MsgAnswer::Yes);
    w.clickToolKey(QStringLiteral("save"));
    EXPECT_TRUE(w.caption().endsWith(QStringLiteral(" Vytvorené: 12.12.2026 10:00")));
}

// Every window asks its own question once over an existing file, and a No keeps the file. The
// scripted save dialog cannot ask a question of its own; that Qt's real one asks none is
// QtFileDialogs.SaveAcceptsAnExistingFileWithoutAskingItself.
TEST_F(FileKeys, OverwriteIsAskedOnceInEveryWindow) {
    struct Case {
        const char* window;
        const char* folder;
        const char* question;
    };
    const char* const slovak = "Súbor s týmto menom už existuje. Chcete ho prepísať ?";
    const char* const czech = "Soubor s tímto jménem již existuje. Chcete jej přepsat ?";
    const Case cases[] = {
        {"Mereni1", "EP", slovak},
        {"Mereni3", "CSN_B", "Súbor s týmto menou už existuje. Chcete ho prepísať ?"},
        {"Mereni4", "BETA", slovak},
        {"Mereni6", "GEAM", czech},
        {"Mereni7", "PB210", czech},
        {"Mereni8", "BETA_ALFA", slovak},
        {"Mereni9", "PO210", czech},
        {"Mereni10", "AERO_BA", czech},
        {"Mereni11", "BETA_7613", czech},
        {"trasa01", "QRV_3R", czech},
    };
    for (const Case& c : cases) {
        const QString path = inFolder(c.folder, "x");
        writeFile(path, "old");
        t.dialogs.calls.clear();
        t.dialogs.answerSaveFile(path).answer(MsgAnswer::No);
        window(c.window).clickToolKey(QStringLiteral("save"));
        const auto messages = t.dialogs.messages();
        ASSERT_EQ(messages.size(), 1u) << c.window;
        EXPECT_EQ(messages[0].text, QString::fromUtf8(c.question)) << c.window;
        EXPECT_EQ(messages[0].title, QStringLiteral("Pozor ...")) << c.window;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.window;
        EXPECT_EQ(f.readAll(), QByteArray("old")) << c.window;
    }
}

TEST_F(FileKeys, CancelWritesNothingAndLeavesThePlainTitle) {
    MethodWindow& w = window("Mereni4");
    w.setCaption(QStringLiteral("before"));
    t.dialogs.answerSaveFile(std::nullopt);
    w.clickToolKey(QStringLiteral("save"));
    EXPECT_EQ(w.caption(), QStringLiteral("Metóda BETA - STN 75 7612 "));
    EXPECT_EQ(QDir(inFolder("BETA", "")).entryList(QDir::Files), QStringList());
    EXPECT_EQ(t->run.ResultFilePath, QStringLiteral("/earlier/run.bet"));

    // Mereni6 takes whatever the dialog returns, an empty path too.
    t.dialogs.answerOpenFile(std::nullopt);
    window("Mereni6").clickToolKey(QStringLiteral("load"));
    EXPECT_EQ(t->run.ResultFilePath, QString());
}

// Mereni8 keeps its series in its record file; a load colours the alpha and beta halves anew.
TEST_F(FileKeys, AlphaBetaSeriesLoadsWithItsHalvesColoured) {
    MethodWindow& w = window("Mereni8");
    w.grid().setRows(6);  // two dishes per pass
    w.grid().setCell(5, 1, QStringLiteral("VZO"));
    const QString path = inFolder("BETA_ALFA", "s.abm");
    t.dialogs.answerSaveFile(path);
    w.clickToolKey(QStringLiteral("save"));
    EXPECT_EQ(QFileInfo(path).size(), 2 * 304 + 175);

    w.grid().setRows(4);
    w.grid().setCellBackColor(1, 1, QColor(Qt::red));
    t.dialogs.answerOpenFile(path);
    w.clickToolKey(QStringLiteral("load"));
    EXPECT_EQ(w.grid().rows(), 6);
    EXPECT_EQ(w.grid().cell(5, 0), QStringLiteral("2 beta"));
    EXPECT_EQ(w.grid().cell(5, 1), QStringLiteral("VZO"));
    EXPECT_EQ(w.grid().cellBackColor(1, 1), QColor(215, 255, 215)) << "alpha rows";
    EXPECT_EQ(w.grid().cellBackColor(5, 1), QColor(255, 255, 215)) << "beta rows";
    EXPECT_EQ(t->run.ResultFilePath, path);
    EXPECT_EQ(w.caption(), QStringLiteral("Metóda BETA-ALFA ") + path +
                               QStringLiteral("  Merané: 12.12.2026 10:00"));
    EXPECT_TRUE(t.dialogs.messages().empty());
}

TEST_F(FileKeys, LoadFillsTheGridTakesThePathAndNamesTheFile) {
    MethodWindow& w4 = window("Mereni4");
    w4.grid().setRows(3);
    w4.grid().setCell(1, 3, QStringLiteral("Séria č. 1"));
    const QString path = inFolder("BETA", "b.bet");
    t.dialogs.answerSaveFile(path);
    w4.clickToolKey(QStringLiteral("save"));
    EXPECT_EQ(w4.resultFile(), QString()) << "a save moves no spectrum file beside it";
    w4.grid().setCell(1, 3, QStringLiteral("changed"));
    t.clock.advance(3600);

    // Another window set MethodId last; the file is still read as Mereni4's.
    t->config.MethodId = 8;
    t.dialogs.answerOpenFile(path);
    w4.clickToolKey(QStringLiteral("load"));
    EXPECT_EQ(lastFileDialog().file.title,
              QStringLiteral("Načítanie dát programu a výsledkov merania"));
    EXPECT_EQ(w4.grid().rows(), 3);
    EXPECT_EQ(w4.grid().cell(1, 3), QStringLiteral("Séria č. 1"));
    EXPECT_EQ(t->run.ResultFilePath, path);
    EXPECT_EQ(w4.resultFile(), path);
    EXPECT_EQ(w4.caption(), QStringLiteral("Metóda BETA - STN 75 7612 ") + path +
                                QStringLiteral(" Vytvorené: 12.12.2026 10:00"))
        << "the date stored in the file";

    // Mereni6 names the file without a date after a load; Mereni1 keeps ResultFilePath.
    MethodWindow& w6 = window("Mereni6");
    t.dialogs.answerSaveFile(inFolder("GEAM", "c.gem"));
    w6.clickToolKey(QStringLiteral("save"));
    t.dialogs.answerOpenFile(inFolder("GEAM", "c.gem"));
    w6.clickToolKey(QStringLiteral("load"));
    EXPECT_EQ(w6.caption(),
              QStringLiteral("Metoda ALFA - DIAMO GEAM ") + inFolder("GEAM", "c.gem"));

    t->run.ResultFilePath = QStringLiteral("kept");
    MethodWindow& w1 = window("Mereni1");
    t.dialogs.answerSaveFile(inFolder("EP", "d.dep"));
    w1.clickToolKey(QStringLiteral("save"));
    t.dialogs.answerOpenFile(inFolder("EP", "d.dep"));
    w1.clickToolKey(QStringLiteral("load"));
    EXPECT_EQ(t->run.ResultFilePath, QStringLiteral("kept"));
    EXPECT_EQ(w1.resultFile(), inFolder("EP", "d.dep")) << "the window's own series is that file";
    EXPECT_TRUE(w1.grid().visible);
    EXPECT_TRUE(t.dialogs.messages().empty());
}

// A write or read that fails is reported; caption and ResultFilePath stay as they were.
TEST_F(FileKeys, AFailedFileLeavesCaptionAndResultPath) {
    QDir(inFolder("GEAM", "")).mkdir("busy");
    QDir(inFolder("PO210", "")).removeRecursively();
    struct Case {
        const char* window;
        const char* key;
        QString path;
    };
    const Case cases[] = {
        {"Mereni9", "save", inFolder("PO210", "x.pol")},  // the result folder is missing
        {"Mereni6", "save", inFolder("GEAM", "busy")},    // a folder holds the name
        {"Mereni4", "load", inFolder("BETA", "missing.bet")},
    };
    for (const Case& c : cases) {
        MethodWindow& w = window(c.window);
        w.setCaption(QStringLiteral("before"));
        w.setResultFile(QStringLiteral("own"));
        t->run.ResultFilePath = QStringLiteral("kept");
        const std::size_t boxes = t.dialogs.messages().size();
        if (QString::fromLatin1(c.key) == u"save") {
            t.dialogs.answerSaveFile(c.path);
            if (QFileInfo::exists(c.path)) {
                t.dialogs.answer(MsgAnswer::Yes);
            }
        } else {
            t.dialogs.answerOpenFile(c.path);
        }
        w.clickToolKey(QString::fromLatin1(c.key));
        EXPECT_EQ(w.caption(), QStringLiteral("before")) << c.window << " " << c.key;
        EXPECT_EQ(t->run.ResultFilePath, QStringLiteral("kept")) << c.window << " " << c.key;
        EXPECT_EQ(w.resultFile(), QStringLiteral("own")) << c.window << " " << c.key;
        EXPECT_GT(t.dialogs.messages().size(), boxes) << c.window << " " << c.key;
        EXPECT_EQ(t.dialogs.messages().back().icon, MsgIcon::Critical) << c.window;
    }
}

TEST(SafeFileName, TypedNamesStayInTheirFolder) {
    struct Case {
        const char* typed;
        const char* safe;
    };
    const Case cases[] = {
        {"series1", "series1"},
        {"séria 1.bet", "séria 1.bet"},
        {"../../etc/passwd", "______etc_passwd"},
        {"..", "__"},
        {"a\\b", "a_b"},
        {"a\x01"
         "b\tc",
         "a_b_c"},
        {"12.12.bet", "12.12.bet"},
        {"abc\u202Etxt.bet", "abc_txt.bet"},
        {"a\u2028b\u2029c", "a_b_c"},
        {"a\u200Eb", "a_b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SafeFileName(QString::fromUtf8(c.typed)), QString::fromUtf8(c.safe)) << c.typed;
    }
}

TEST(ChosenPath, TheDialogsFolderStandsATypedNameStaysInTheMethodsFolder) {
    const struct {
        const char* chosen;
        const char* path;
    } cases[] = {
        {"/elsewhere/x.bet", "/elsewhere/x.bet"},
        {"/elsewhere/sub/../x.bet", "/elsewhere/x.bet"},
        {"/data/BETA/", ""},
        {"/data/BETA/..", ""},
        {"x.bet", "/data/BETA/x.bet"},
        {"../x.bet", "/data/BETA/___x.bet"},
        {"  ", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChosenPath("/data/BETA", QString::fromLatin1(c.chosen)),
                  QString::fromLatin1(c.path))
            << c.chosen;
    }
}

// A series chosen in another folder is the one read, not a file of the same name in the
// method's folder.
TEST_F(FileKeys, LoadReadsTheFileChosenInAnotherFolder) {
    MethodWindow& w = window("Mereni4");
    w.grid().setRows(2);
    const QString elsewhere = QDir(t.dataFolder()).filePath(QStringLiteral("kopia"));
    QDir().mkpath(elsewhere);
    for (const auto& [folder, text] : {std::pair{elsewhere, QStringLiteral("z inej zložky")},
                                       {inFolder("BETA", ""), QStringLiteral("z BETA")}}) {
        w.grid().setCell(1, 3, text);
        t.dialogs.answerSaveFile(QDir(folder).filePath(QStringLiteral("s.bet")));
        w.clickToolKey(QStringLiteral("save"));
    }
    ASSERT_TRUE(QFile::exists(QDir(elsewhere).filePath(QStringLiteral("s.bet"))));
    const QString chosen = QDir(elsewhere).filePath(QStringLiteral("s.bet"));
    t.dialogs.answerOpenFile(chosen);
    w.clickToolKey(QStringLiteral("load"));
    EXPECT_EQ(w.grid().cell(1, 3), QStringLiteral("z inej zložky"));
    EXPECT_EQ(t->run.ResultFilePath, chosen);
}

TEST_F(FileKeys, EvaluateKeyRunsTheWindowsEvaluation) {
    MethodWindow& w = window("Mereni4");
    DishGrid& g = w.grid();
    g.setRows(3);
    t->config.QuantileAlpha = 2.0f;
    t->config.QuantileBeta = 3.0f;
    t->config.ChemicalYield = 0.8f;
    t->config.ConfiguredBetaEfficiency = 0.25f;
    // POZ 400 counts in 2000 s; VZO 1400 in 1000 s: A = (1.4 − 0.2) / (0.25 × 0.8) = 6.0.
    const char* rows[2][6] = {{"POZ", "1000", "2", "", "", "400"},
                              {"VZO", "500", "2", "1", "", "1400"}};
    for (int r = 0; r < 2; ++r) {
        for (int i = 0; i < 6; ++i) {
            static constexpr int kCols[] = {1, 4, 5, 8, 9, 10};
            g.setCell(r + 1, kCols[i], QString::fromLatin1(rows[r][i]));
        }
    }
    bool hiddenDuring = false;
    g.onChange = [&](const DishGrid::Change&) { hiddenDuring = hiddenDuring || !g.visible; };
    w.clickToolKey(QStringLiteral("anal"));
    EXPECT_EQ(g.cell(2, 11), QStringLiteral("6.000E+00"));
    EXPECT_TRUE(hiddenDuring);
    EXPECT_TRUE(g.visible);

    // A window whose evaluation is not there yet keeps its key inert.
    MethodWindow& w10 = window("Mereni10");
    w10.grid().setCell(1, 11, QStringLiteral("kept"));
    w10.clickToolKey(QStringLiteral("anal"));
    EXPECT_EQ(w10.grid().cell(1, 11), QStringLiteral("kept"));
}

// The evaluate key of the other windows with an evaluation: each evaluates its own grid, and
// the grid is hidden meanwhile where the key or the evaluation hides it (not in Mereni6).
// Background 400 counts in 2000 s (0.2 /s) where the window takes one from POZ rows; a sample of
// 1400 counts in 2 × 500 s, net 1.2 /s:
//   Mereni1: its spiked row 6400 in 1000 s, 25 Bq added: u = (6.4 − 1.4) / 25 = 0.2,
//     A = 1.2 / (0.2 × 0.5 l × Y 0.8) = 15;
//   Mereni3: ε 0.25 configured: A = 1.2 / (0.25 × 0.8) = 6;
//   Mereni6: ε 25 %, 1 l of air: A = 1.2 / 2.5E-4 = 4800 [Bq/m3];
//   Mereni7: ε 0.25 configured, no yield: A = 1.2 / 0.25 = 4.8;
//   Mereni9: its spiked row 6400 in 1000 s, A(z) 25 Bq: u = 0.2, A = 1.2 / (0.2 × 0.5 × 0.8) = 15;
//   Mereni11: its own ε 0.25, 1 l: A = 4.8;
//   trasa01: the configured background 0.2 /s, U 0.25, 1000 ml, Kt 0.99999 (h 0): A = 4.8.
TEST_F(FileKeys, EvaluateKeyOfEachWindowWithAnEvaluation) {
    struct Cell {
        int row;
        int col;
        const char* text;
    };
    struct Case {
        const char* window;
        std::vector<Cell> cells;
        Cell result;
        bool hidden;
    };
    const Case cases[] = {
        {"Mereni1",
         {{1, 1, "POZ"},
          {1, 4, "1000"},
          {1, 5, "2"},
          {1, 11, "400"},
          {2, 1, "VZO"},
          {2, 4, "500"},
          {2, 5, "2"},
          {2, 9, "0,5"},
          {2, 11, "1400"},
          {3, 1, "VZP"},
          {3, 4, "500"},
          {3, 5, "2"},
          {3, 11, "6400"}},
         {2, 12, "1.500E+01"},
         true},
        {"Mereni3",
         {{1, 1, "POZ"},
          {1, 4, "1000"},
          {1, 5, "2"},
          {1, 10, "400"},
          {2, 1, "VZO"},
          {2, 4, "500"},
          {2, 5, "2"},
          {2, 10, "1400"}},
         {2, 11, "6.000E+00"},
         true},
        {"Mereni6",
         {{1, 1, "VZO"}, {1, 4, "500"}, {1, 5, "2"}, {1, 8, "1400"}},
         {1, 9, "4.800E+03"},
         false},
        {"Mereni7",
         {{1, 1, "POZ"},
          {1, 4, "1000"},
          {1, 5, "2"},
          {1, 10, "400"},
          {2, 1, "VZO"},
          {2, 4, "500"},
          {2, 5, "2"},
          {2, 10, "1400"}},
         {2, 11, "4.800E+00"},
         true},
        {"Mereni9",
         {{1, 1, "POZ"},
          {1, 4, "1000"},
          {1, 5, "2"},
          {1, 10, "400"},
          {2, 1, "VZO"},
          {2, 4, "500"},
          {2, 5, "2"},
          {2, 6, "0,5"},
          {2, 10, "1400"},
          {3, 1, "VZP"},
          {3, 4, "500"},
          {3, 5, "2"},
          {3, 10, "6400"}},
         {2, 11, "1.500E+01"},
         true},
        {"Mereni11",
         {{1, 1, "POZ"},
          {1, 4, "1000"},
          {1, 5, "2"},
          {1, 10, "400"},
          {2, 1, "VZO"},
          {2, 4, "500"},
          {2, 5, "2"},
          {2, 9, "0,25"},
          {2, 10, "1400"}},
         {2, 11, "4.800E+00"},
         true},
        {"trasa01",
         {{1, 1, "VZO"},
          {1, 4, "500"},
          {1, 5, "2"},
          {1, 6, "1000"},
          {1, 8, "1400"},
          {1, 9, "12.12.2026 08:10"},
          {1, 10, "12.12.2026 08:50"}},
         {1, 11, "4.800E+00"},
         true},
    };
    AutomatConfig& c = t->config;
    c.QuantileAlpha = 2.0f;
    c.QuantileBeta = 3.0f;
    c.ChemicalYield = 0.8f;
    c.UraniumSpecificActivity = 25.0f;
    c.UraniumAdditionVolume = 0.001f;
    c.ConfiguredAlphaPar5Efficiency = 0.25f;
    c.GeamBackgroundCounts = 400.0f;
    c.GeamBackgroundTime = 2000.0f;
    c.GeamEfficiency = 25.0f;
    c.Pb210Constants[0] = 0.25f;
    c.Po210SpikeActivity = 25.0f;
    c.ConfiguredBetaEfficiency = 0.5f;
    c.Ra226Efficiency = 0.25f;
    c.Ra226BackgroundRate = 0.2f;
    c.Ra226BackgroundTime = 2000.0f;
    c.EfficiencyNoticeMode = 1;
    c.EfficiencyNoticeModePar5 = 1;
    for (const Case& k : cases) {
        MethodWindow& w = window(k.window);
        DishGrid& g = w.grid();
        g.setRows(4);
        for (const Cell& cell : k.cells) {
            g.setCell(cell.row, cell.col, QString::fromUtf8(cell.text));
        }
        bool hiddenDuring = false;
        g.onChange = [&](const DishGrid::Change&) { hiddenDuring = hiddenDuring || !g.visible; };
        w.clickToolKey(QStringLiteral("anal"));
        g.onChange = nullptr;
        EXPECT_EQ(g.cell(k.result.row, k.result.col), QString::fromUtf8(k.result.text)) << k.window;
        EXPECT_EQ(hiddenDuring, k.hidden) << k.window;
        EXPECT_TRUE(g.visible) << k.window;
    }
    EXPECT_TRUE(t.dialogs.messages().empty());
}

// Every way through the keys ends with the window's run-end estimate, except a declined
// overwrite, which ends the handler at once.
TEST_F(FileKeys, TheClosingStepShowsTheEstimate) {
    std::vector<QString> estimates;
    t->requests.ShowRunEndEstimate = [&](MethodWindow& w) { estimates.push_back(w.name()); };
    MethodWindow& w = window("Mereni4");
    const QString path = inFolder("BETA", "e.bet");

    t.dialogs.answerSaveFile(std::nullopt);
    w.clickToolKey(QStringLiteral("save"));
    t.dialogs.answerSaveFile(path);
    w.clickToolKey(QStringLiteral("save"));
    t.dialogs.answerSaveFile(path).answer(MsgAnswer::No);
    w.clickToolKey(QStringLiteral("save"));
    EXPECT_EQ(estimates.size(), 2u) << "not after the declined overwrite";
    t.dialogs.answerOpenFile(path);
    w.clickToolKey(QStringLiteral("load"));
    w.clickToolKey(QStringLiteral("anal"));
    EXPECT_EQ(estimates, std::vector<QString>(4, QStringLiteral("Mereni4")));

    // Mereni1 never ends a key with the estimate, Mereni11 only its start key.
    estimates.clear();
    for (const auto& [name, folder] : {std::pair{"Mereni1", "EP"}, {"Mereni11", "BETA_7613"}}) {
        MethodWindow& other = window(name);
        const QString file = inFolder(folder, "f");
        t.dialogs.answerSaveFile(file);
        other.clickToolKey(QStringLiteral("save"));
        t.dialogs.answerOpenFile(file);
        other.clickToolKey(QStringLiteral("load"));
        other.clickToolKey(QStringLiteral("anal"));
    }
    EXPECT_TRUE(estimates.empty());
}

// After a load the Ra-226 rows take the colours of their codes; a code in small letters is no
// code and keeps its row's colours.
TEST_F(FileKeys, LoadInTheRa226WindowRecoloursTheRowsByTheirCodes) {
    MethodWindow& w = window("trasa01");
    DishGrid& g = w.grid();
    g.setRows(6);
    const char* codes[] = {"POZ", "URA", "VZO", "poz", "STA"};
    for (int row = 1; row <= 5; ++row) {
        g.setCell(row, 1, QString::fromLatin1(codes[row - 1]));
    }
    const QString file = inFolder("QRV_3R", "r.Q3R");
    t.dialogs.answerSaveFile(file);
    w.clickToolKey(QStringLiteral("save"));
    for (int row = 1; row <= 5; ++row) {
        g.setCellBackColor(row, 1, Qt::gray);
    }
    t.dialogs.answerOpenFile(file);
    w.clickToolKey(QStringLiteral("load"));
    const QColor expected[] = {QColor(255, 155, 100), QColor(255, 255, 0), QColor(255, 200, 255),
                               Qt::gray, Qt::gray};
    for (int row = 1; row <= 5; ++row) {
        EXPECT_EQ(g.cellBackColor(row, 1), expected[row - 1]) << codes[row - 1];
    }
    EXPECT_TRUE(g.visible);
}

namespace {

// One BETA dish as the BETA window writes it (21 columns; the row line stops after column 6).
const QByteArray kBetaText =
    " 1 \r\n 21 \r\n 1 \r\n12.12.2026 10:00\r\n1\tVZO\t\t\t1000\t2\t2.5\r\n";

// A BETA-ALFA file of two dishes a pass: 2 × 304 + 175 bytes, the first record at 6 with the
// code POZ and 1000 s, the date at 304 × 2 + 159 = 767.
QByteArray alphaBetaFile(const QByteArray& date = "12.12.2026 10:00") {
    return RecordBytes(783)
        .hex(0, "0200")
        .hex(2, "0100")
        .text(6, "POZ")
        .hex(110, "e8030000")
        .text(767, date);
}

// A Pb-210 file of one dish (count word 1, no mark): the record at 4, the date at 159 + 152 =
// 311. Read as a BETA-ALFA file it would be one dish a pass, too short for its 479 bytes.
QByteArray pb210File(const QByteArray& code = "PBB", const QByteArray& date = "12.12.2026 10:00") {
    return RecordBytes(327).hex(0, "0100").hex(2, "0100").text(4, code).text(311, date);
}

// A paragraph-5 file of one dish (1024 + 1) whose flag 1 fills the BETA window as well: the
// record at 6 with the code STA, the date at 152 + 159 = 311.
QByteArray par5File() {
    return RecordBytes(327).hex(0, "0104").hex(2, "0100").hex(4, "0100").text(6, "STA").text(
        311, "12.12.2026 10:00");
}

}  // namespace

// A file named with another method's result extension, in any letter case, is refused before
// it is read, and so is a binary file whose count word no series has; grid, caption and the
// series' values stay. A name without a method's extension is read by its content, and the
// par. 5 file chosen in its own window still fills the BETA window.
TEST_F(FileKeys, LoadRefusesAnotherMethodsResultFile) {
    struct Case {
        const char* window;
        const char* folder;
        const char* name;
        QByteArray bytes;
        const char* code;  // column 1 of row 1 once loaded; nullptr: refused
    };
    const Case cases[] = {
        {"trasa01", "QRV_3R", "beta.BET", kBetaText, nullptr},
        {"Mereni4", "BETA", "series.ABM", alphaBetaFile(), nullptr},
        {"Mereni7", "PB210", "series.abm", alphaBetaFile(), nullptr},
        {"Mereni8", "BETA_ALFA", "old.PBB", pb210File(), nullptr},
        {"Mereni11", "BETA_7613", "beta.bet", kBetaText, nullptr},
        // -7450, beyond every reader of the BETA window
        {"Mereni4", "BETA", "random.dat", RecordBytes(400).hex(0, "e6e2"), nullptr},
        {"Mereni4", "BETA", "beta.txt", kBetaText, "VZO"},
        {"Mereni4", "BETA", "beta.Bet", kBetaText, "VZO"},
        {"Mereni3", "CSN_B", "par5.CSN", par5File(), "STA"},
    };
    for (const Case& c : cases) {
        const QString what = QStringLiteral("%1 in %2").arg(c.name, c.window);
        MethodWindow& w = window(c.window);
        w.grid().setRows(4);
        w.grid().setCell(1, 1, QStringLiteral("kept"));
        w.setCaption(QStringLiteral("before"));
        w.setResultFile(QStringLiteral("own"));
        w.setResumeDish(3);
        t->files.LastFilePath = QStringLiteral("earlier");
        t->run.ResultFilePath = QStringLiteral("kept");
        const std::size_t boxes = t.dialogs.messages().size();
        const QString path = inFolder(c.folder, c.name);
        writeFile(path, c.bytes);

        t.dialogs.answerOpenFile(path);
        w.clickToolKey(QStringLiteral("load"));
        if (c.code != nullptr) {
            EXPECT_EQ(t.dialogs.messages().size(), boxes) << what.toStdString();
            EXPECT_EQ(w.grid().cell(1, 1), QString::fromLatin1(c.code)) << what.toStdString();
            EXPECT_EQ(w.resultFile(), path) << what.toStdString();
            continue;
        }
        const auto messages = t.dialogs.messages();
        EXPECT_EQ(messages.size(), boxes + 1) << what.toStdString();
        EXPECT_EQ(messages.empty() ? QString() : messages.back().text,
                  QStringLiteral("Súbor ") + path +
                      QStringLiteral(" nie je súbor výsledkov tejto metódy."))
            << what.toStdString();
        EXPECT_EQ(w.grid().rows(), 4) << what.toStdString();
        EXPECT_EQ(w.grid().cell(1, 1), QStringLiteral("kept")) << what.toStdString();
        EXPECT_EQ(w.caption(), QStringLiteral("before")) << what.toStdString();
        EXPECT_EQ(w.resultFile(), QStringLiteral("own")) << what.toStdString();
        EXPECT_EQ(w.resumeDish(), 3) << what.toStdString();
        EXPECT_EQ(t->files.LastFilePath, QStringLiteral("earlier")) << what.toStdString();
        EXPECT_EQ(t->run.ResultFilePath, QStringLiteral("kept")) << what.toStdString();
    }
    EXPECT_EQ(window("Mereni4").grid().cell(1, 1), QStringLiteral("STB"))
        << "the par. 5 file's standard in the BETA window";
}

// The save key refuses a name with another method's result extension, in any letter case, with
// the box a load gives it: nothing is written, an existing file of that name is neither asked
// about nor touched, and the window's caption, file and ResultFilePath stay. The window's own
// extension, in any letter case, or a name with none of the methods' is saved and loads back.
TEST_F(FileKeys, SaveRefusesAnotherMethodsResultExtension) {
    struct Case {
        const char* window;
        const char* folder;
        const char* name;
        bool saved;
    };
    const Case cases[] = {
        {"Mereni4", "BETA", "kontrola.BER", false},  // ČSN 75 7613's
        {"Mereni4", "BETA", "kontrola.ber", false},
        {"Mereni4", "BETA", "existing.Abm", false},  // BETA-ALFA's, already there
        {"Mereni8", "BETA_ALFA", "s.bet", false},    // BETA's
        {"Mereni6", "GEAM", "s.POL", false},         // Po-210's; Mereni6 takes every path
        {"Mereni4", "BETA", "kontrola.Bet", true},
        {"Mereni4", "BETA", "kontrola.txt", true},
        {"Mereni8", "BETA_ALFA", "s.ABM", true},
    };
    writeFile(inFolder("BETA", "existing.Abm"), "old");
    window("Mereni8").grid().setRows(4);  // one dish per pass
    for (const Case& c : cases) {
        const QString what = QStringLiteral("%1 in %2").arg(c.name, c.window);
        MethodWindow& w = window(c.window);
        w.grid().setCell(1, 1, QStringLiteral("VZO"));
        w.setCaption(QStringLiteral("before"));
        w.setResultFile(QStringLiteral("own"));
        t->run.ResultFilePath = QStringLiteral("kept");
        const std::size_t boxes = t.dialogs.messages().size();
        const QString path = inFolder(c.folder, c.name);
        const bool existed = QFileInfo::exists(path);

        t.dialogs.answerSaveFile(path);
        w.clickToolKey(QStringLiteral("save"));
        const auto messages = t.dialogs.messages();
        if (c.saved) {
            EXPECT_EQ(messages.size(), boxes) << what.toStdString();
            EXPECT_TRUE(QFileInfo::exists(path)) << what.toStdString();
            t.dialogs.answerOpenFile(path);
            w.clickToolKey(QStringLiteral("load"));
            EXPECT_EQ(t.dialogs.messages().size(), boxes) << what.toStdString();
            EXPECT_EQ(w.resultFile(), path) << what.toStdString();
            continue;
        }
        ASSERT_EQ(messages.size(), boxes + 1) << what.toStdString();
        EXPECT_EQ(messages.back().text, QStringLiteral("Súbor ") + path +
                                            QStringLiteral(" nie je súbor výsledkov tejto metódy."))
            << what.toStdString();
        if (existed) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("old")) << what.toStdString();
        } else {
            EXPECT_FALSE(QFileInfo::exists(path)) << what.toStdString();
        }
        EXPECT_EQ(w.caption(), QStringLiteral("before")) << what.toStdString();
        EXPECT_EQ(w.resultFile(), QStringLiteral("own")) << what.toStdString();
        EXPECT_EQ(t->run.ResultFilePath, QStringLiteral("kept")) << what.toStdString();
    }
}

// Whatever a file's date or its name holds, the caption shows no control or format character:
// each shows as U+FFFD. The grid keeps the cells as the file holds them.
TEST_F(FileKeys, CaptionShowsNoHiddenCharacters) {
    struct Case {
        const char* window;
        QString path;
        QByteArray bytes;
        QString caption;  // before the path, then after it
        QString after;
    };
    const QString hiddenName = inFolder("BETA", "a\u202Etxt.bet");
    const Case cases[] = {
        {"Mereni7", inFolder("PB210", "s.pbb"),
         pb210File(QByteArray("\x03\x00P", 3), "12.12.2026\t10:00"),
         QStringLiteral("Metoda BETA Pb-210") + inFolder("PB210", "s.pbb"),
         QStringLiteral(" Vytvořeno: 12.12.2026\uFFFD10:00")},
        {"Mereni8", inFolder("BETA_ALFA", "s.abm"), alphaBetaFile("03.04.2005\r\n4:05"),
         QStringLiteral("Metóda BETA-ALFA ") + inFolder("BETA_ALFA", "s.abm"),
         QStringLiteral("  Merané: 03.04.2005\uFFFD\uFFFD4:05")},
        {"Mereni4", hiddenName, kBetaText,
         QStringLiteral("Metóda BETA - STN 75 7612 ") + inFolder("BETA", "a\uFFFDtxt.bet"),
         QStringLiteral(" Vytvorené: 12.12.2026 10:00")},
    };
    for (const Case& c : cases) {
        writeFile(c.path, c.bytes);
        t.dialogs.answerOpenFile(c.path);
        window(c.window).clickToolKey(QStringLiteral("load"));
        EXPECT_EQ(window(c.window).caption(), c.caption + c.after) << c.window;
    }
    EXPECT_TRUE(t.dialogs.messages().empty());
    EXPECT_EQ(window("Mereni7").grid().cell(1, 1), QString::fromUtf16(u"\u0003\u0000P", 3))
        << "the code as the file holds it";
}
