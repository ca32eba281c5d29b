#include "methods/toolbar/new_series.h"
#include "core/method_windows.h"
#include "methods/grid/install_method_windows.h"
#include "test_program.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The count prompt is the text window; the tests answer it here and keep what it was asked.
struct Prompt {
    QString prompt, title, preset;
};

class NewSeriesKeys : public ::testing::Test {
protected:
    NewSeriesKeys() {
        InstallWidgetFreeMethodWindows();
        t->config.DishCount = 3;
        t->config.MagazineSize = 16;
        t->requests.AskText = [this](const QString& prompt, const QString& title,
                                     const QString& preset, int) {
            asked.push_back({prompt, title, preset});
            return answer;
        };
    }
    MethodWindow& window(const char* name) {
        return t->methodWindows.get(QString::fromLatin1(name));
    }
    // Every cell of the dish rows "x", the estimate panel stale: what a step leaves shows.
    static void fill(MethodWindow& w) {
        for (int r = 1; r < w.grid().rows(); ++r) {
            for (int c = 1; c < w.grid().cols(); ++c) {
                w.grid().setCell(r, c, QStringLiteral("x"));
            }
        }
        w.setStatusText(QStringLiteral("stale"));
    }
    // "novy" answered with `typed`; another window has set the program-wide count to 9.
    void pressNewSeries(MethodWindow& w, const char* typed, qint16 magazine) {
        t->config.DishCount = 9;
        t->config.MagazineSize = magazine;
        t.dialogs.calls.clear();
        asked.clear();
        answer = QString::fromUtf8(typed);
        w.clickToolKey(QStringLiteral("novy"));
    }
    static QStringList column(MethodWindow& w, int col) {
        QStringList cells;
        for (int r = 1; r < w.grid().rows(); ++r) {
            cells << w.grid().cell(r, col);
        }
        return cells;
    }

    TestProgram t;
    QString answer;
    std::vector<Prompt> asked;
};

}  // namespace

// The answer to the count prompt, read as the old window read it, within the magazine. The
// preset and the count kept by a non-positive answer are the window's own (3 dishes), not the
// program-wide DishCount another window has set to 9.
TEST_F(NewSeriesKeys, CountFromTheAnswer) {
    struct Case {
        const char* answer;
        qint16 magazine;
        int dishes;
        bool message;
    };
    // A decimal comma is a typed number's, as in every prompt of numbers: 7,9 is 8 dishes.
    const Case cases[] = {
        {"5", 16, 5, false},     {"0", 16, 3, false},   {"-4", 16, 3, false},
        {"0.4", 16, 16, true},   {"2.5", 16, 2, false}, {"3.5", 16, 4, false},
        {"40", 32, 32, false},   {"7,9", 16, 8, false}, {"1e9", 16, 16, false},
        {" 12 ", 16, 12, false},
    };
    MethodWindow& beta = window("Mereni4");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        beta.grid().setRows(4);
        pressNewSeries(beta, c.answer, c.magazine);

        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].preset, QStringLiteral("3"));
        EXPECT_EQ(beta.grid().rows(), c.dishes + 1);
        EXPECT_EQ(t->config.DishCount, c.dishes);
        const auto messages = t.dialogs.messages();
        ASSERT_EQ(messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(messages[0].text, QStringLiteral("Pozor, počet misiek musí být väčší ako 0"));
            EXPECT_EQ(messages[0].title, QStringLiteral("Upozornenie"));
            EXPECT_EQ(messages[0].icon, MsgIcon::Question);
        }
    }
}

// An answer that is no number ("1 6" is two, not 16) is refused with the window's prompt and
// the magazine's range, and ends the key as a cancelled prompt does: the series, its resume dish
// and file and the program-wide count stay.
TEST_F(NewSeriesKeys, AnAnswerThatIsNoNumberIsRefusedAndNothingChanges) {
    const struct {
        const char* window;
        const char* answer;
        qint16 magazine;
        const char* message;
    } cases[] = {
        {"Mereni4", "1 6", 16, "Počet misiek: „1 6“ nie je číslo; hodnota musí byť od 1 do 16."},
        {"Mereni4", "3 4", 32, "Počet misiek: „3 4“ nie je číslo; hodnota musí byť od 1 do 32."},
        {"Mereni4", "abc", 16, "Počet misiek: „abc“ nie je číslo; hodnota musí byť od 1 do 16."},
        {"Mereni7", "12 misek", 16,
         "Počet misek: „12 misek“ nie je číslo; hodnota musí byť od 1 do 16."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        MethodWindow& w = window(c.window);
        w.grid().setRows(4);
        fill(w);
        w.setResumeDish(3);
        w.setResultFile(QStringLiteral("/series/old"));
        pressNewSeries(w, c.answer, c.magazine);

        ASSERT_EQ(asked.size(), 1u) << "not asked again";
        const auto messages = t.dialogs.messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages[0].title, QStringLiteral("Pozor"));
        EXPECT_EQ(w.grid().rows(), 4);
        EXPECT_EQ(column(w, 2), QStringList({"x", "x", "x"}));
        EXPECT_EQ(t->config.DishCount, 9);
        EXPECT_EQ(w.resumeDish(), 3);
        EXPECT_EQ(w.resultFile(), QStringLiteral("/series/old"));
        EXPECT_EQ(w.statusText(), QStringLiteral("stale")) << "no estimate";
    }
}

// "novy" answered 3 in every window: caption, prompt, rows and what each cell holds afterwards.
TEST_F(NewSeriesKeys, NewSeriesInEveryWindow) {
    struct Case {
        const char* window;
        const char* caption;
        const char* prompt;
        int rows;
        const char* labels;    // column 0, rows joined by "|"
        const char* row2col2;  // the sample number after "x"
        const char* row2col3;  // the description
        const char* row2col7;
        bool estimate;
    };
    const Case cases[] = {
        {"Mereni1", "Metóda ALFA - STN 75 7611 (odsek č.4)", "Volba počtu misiek", 4, "1|2|3", "",
         "popis vzorky v miske č.2", "", false},
        {"Mereni3", "Metóda ALFA - STN 75 7611 (odsek č.5) ", "Volba počtu misiek", 4, "1|2|3", "",
         "popis vzorky v miske č.2", "", true},
        {"Mereni4", "Metóda BETA - STN 75 7612", "Voľba počtu misiek", 4, "1|2|3", "",
         "popis vzorky v miske č.2", "", true},
        {"Mereni6", "Metoda ALFA - DIAMO GEAM ", "Volba počtu misek", 4, "1|2|3", "",
         "popis vzorku v misce č.2", "12.50", true},
        {"Mereni7", "Metoda BETA Pb-210", "Volba počtu misek", 4, "1|2|3", "",
         "popis vzorku v misce č.2", "", true},
        {"Mereni8", "Metóda BETA-ALFA", "Volba počtu misek", 8,
         "1 alfa|2 alfa|3 alfa||1 beta|2 beta|3 beta", "", "", "", true},
        {"Mereni9", "Metoda ALFA - ČSN 75 7626 (Po210)", "Volba počtu misek", 4, "1|2|3", "",
         "popis vzorku v misce č.2", "", true},
        {"Mereni10", "Metoda AERO A", "Volba počtu misek", 4, "1|2|3", "", "", "", true},
        {"Mereni11", "Metoda BETA - ČSN 75 7613", "Volba počtu misek", 4, "1|2|3", "", "", "",
         false},
        {"trasa01", "Metoda QRV3 - Ra-226", "Volba počtu misek", 4, "1|2|3", "x", "", "", true},
    };
    t->config.GeamEfficiency = 12.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        t->config.DishCount = 2;
        MethodWindow& w = window(c.window);
        fill(w);
        w.setResumeDish(7);
        w.setResultFile(QStringLiteral("/series/old"));
        t.desktop.sentKeys.clear();
        asked.clear();
        answer = QStringLiteral("3");
        w.clickToolKey(QStringLiteral("novy"));

        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].prompt, QString::fromUtf8(c.prompt));
        EXPECT_EQ(asked[0].preset, QStringLiteral("2"));
        EXPECT_EQ(w.caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w.grid().rows(), c.rows);
        EXPECT_EQ(column(w, 0).join(u'|'), QString::fromUtf8(c.labels));
        EXPECT_EQ(w.grid().cell(2, 2), QString::fromUtf8(c.row2col2));
        EXPECT_EQ(w.grid().cell(2, 3), QString::fromUtf8(c.row2col3));
        EXPECT_EQ(w.grid().cell(2, 7), QString::fromUtf8(c.row2col7));
        for (int col : {1, 4, 5, 10, 14, w.grid().cols() - 1}) {
            EXPECT_EQ(w.grid().cell(3, col), QString()) << "column " << col;
        }
        EXPECT_EQ(w.resumeDish(), 1);
        EXPECT_EQ(w.resultFile(), QString()) << "the new series has no file yet";
        EXPECT_EQ(w.statusText(), c.estimate ? QString() : QStringLiteral("stale"));
        EXPECT_EQ(w.grid().row(), 1);
        EXPECT_EQ(w.grid().col(), 1);
        EXPECT_TRUE(w.grid().visible);
        EXPECT_FALSE(w.grid().modified());
        ASSERT_EQ(t.desktop.sentKeys.size(), 1u);
        EXPECT_EQ(t.desktop.sentKeys[0].keys, QStringLiteral("{HOME}{PGUP}"));
    }
    EXPECT_EQ(window("Mereni10").grid().cellAlignment(2, 0), DishGrid::Alignment::Left);
    const DishGrid& halves = window("Mereni8").grid();
    EXPECT_NE(halves.cellBackColor(1, 1), halves.cellBackColor(5, 1));
}

// A cancelled prompt changes no grid; the windows that reset their resume dish before the prompt
// have done so, the others not, and no estimate is shown.
TEST_F(NewSeriesKeys, CancelledPromptKeepsTheSeries) {
    for (const auto& [name, resume] : {std::pair{"Mereni9", 1}, std::pair{"Mereni4", 0}}) {
        SCOPED_TRACE(name);
        MethodWindow& w = window(name);
        fill(w);
        w.setResumeDish(0);
        w.setResultFile(QStringLiteral("/series/old"));
        answer.clear();
        w.clickToolKey(QStringLiteral("novy"));
        EXPECT_EQ(w.grid().rows(), 4);
        EXPECT_EQ(w.resultFile(), QStringLiteral("/series/old"));
        EXPECT_EQ(w.grid().cell(2, 1), QStringLiteral("x"));
        EXPECT_EQ(w.resumeDish(), resume);
        EXPECT_EQ(w.statusText(), QStringLiteral("stale"));
    }
}

// "nov" and "opa" on every dish row of the window's own grid, whatever DishCount says.
TEST_F(NewSeriesKeys, ClearingInTheWindows) {
    struct Case {
        const char* window;
        const char* key;
        const char* labels;  // column 0 afterwards
        const char* kept;    // of row 2, columns 1 to the last: "x" kept, "." emptied
        bool estimate;
    };
    const Case cases[] = {
        {"Mereni4", "opa", "1|2|3", "xxxxxxxxx...........", true},
        {"Mereni4", "nov", "1|2|3", "....................", true},
        {"Mereni1", "nov", "1|2|3", ".....................", false},
        {"Mereni6", "opa", "1|2|3", "xxxxxxxxx........", true},
        {"trasa01", "opa", "1|2|3", "xxxxxxx.x...........", true},
        {"trasa01", "nov", "1|2|3", "....................", true},
        {"Mereni10", "nov", "1 alfa|2 alfa|3 alfa", "....................", true},
        {"Mereni8", "opa", "1 alfa|2 alfa|3 alfa||1 beta|2 beta|3 beta", "xxxxxxxxx...........",
         true},
        {"Mereni8", "nov", "1 alfa|2 alfa|3 alfa||1 beta|2 beta|3 beta", "....................",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.key);
        t->config.DishCount = 3;
        MethodWindow& w = window(c.window);
        fill(w);
        // The labels "nov" writes must not be the ones the set-up left.
        const bool renumbers = c.key == std::string("nov") && c.window != std::string("Mereni8");
        for (int r = 1; r < w.grid().rows() && renumbers; ++r) {
            w.grid().setCell(r, 0, QStringLiteral("?"));
        }
        t->config.DishCount = 1;
        w.setResumeDish(5);
        w.grid().setRow(3);
        w.clickToolKey(QString::fromLatin1(c.key));

        EXPECT_EQ(column(w, 0).join(u'|'), QString::fromUtf8(c.labels));
        QString kept;
        for (int col = 1; col < w.grid().cols(); ++col) {
            kept += w.grid().cell(2, col).isEmpty() ? u'.' : u'x';
        }
        EXPECT_EQ(kept, QString::fromLatin1(c.kept));
        const int lastRow = w.grid().rows() - 1;
        EXPECT_EQ(w.grid().cell(lastRow, 10), QString());
        EXPECT_EQ(w.resumeDish(), 1);
        EXPECT_EQ(w.grid().row(), 1);
        EXPECT_EQ(w.grid().col(), 1);
        EXPECT_EQ(w.statusText(), c.estimate ? QString() : QStringLiteral("stale"));
    }
}

// With the combined mark, "novy" of the par. 5 window makes the BETA window ready for the same
// dishes; without it, or once Mereni9 has been loaded, the BETA window stays as it was.
TEST_F(NewSeriesKeys, CombinedBetaPreparation) {
    struct Case {
        const char* name;
        qint16 flag;
        bool loadMereni9;
        bool prepared;
    };
    const Case cases[] = {
        {"combined", 1, false, true},
        {"not combined", 0, false, false},
        {"Mereni9 loaded", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t->methodWindows.unload(QStringLiteral("Mereni9"));
        MethodWindow& par5 = window("Mereni3");  // loading it clears the mark
        MethodWindow& beta = window("Mereni4");
        beta.grid().setRows(8);
        fill(beta);
        beta.setCaption(QStringLiteral("earlier"));
        beta.setResumeDish(4);
        t->config.ConfiguredBetaEfficiency = 0.25f;
        t->config.CombinedAlphaBetaFlag = c.flag;
        if (c.loadMereni9) {
            window("Mereni9");
        }
        answer = QStringLiteral("5");
        par5.clickToolKey(QStringLiteral("novy"));

        EXPECT_EQ(par5.grid().rows(), 6);
        if (!c.prepared) {
            EXPECT_EQ(beta.grid().rows(), 8);
            EXPECT_EQ(beta.caption(), QStringLiteral("earlier"));
            EXPECT_EQ(beta.grid().cell(2, 1), QStringLiteral("x"));
            EXPECT_EQ(beta.resumeDish(), 4);
            continue;
        }
        EXPECT_EQ(beta.resumeDish(), 1) << "a new series";
        EXPECT_EQ(beta.caption(), QStringLiteral("Stanovenie celkovej objemovej aktivity BETA"));
        EXPECT_EQ(beta.grid().rows(), 6);
        EXPECT_EQ(column(beta, 0).join(u'|'), QStringLiteral("1|2|3|4|5"));
        EXPECT_EQ(beta.grid().cell(5, 3), QStringLiteral("popis vzorky v miske č.5"));
        EXPECT_EQ(column(beta, 9).join(u'|'), QStringLiteral("0.2500|0.2500|0.2500|0.2500|0.2500"));
        // Counts of an earlier series do not belong to the new one.
        for (int col : {1, 2, 4, 10, 17, 18, 19, 20}) {
            EXPECT_EQ(beta.grid().cell(4, col), QString()) << "column " << col;
        }
        EXPECT_EQ(beta.grid().row(), 1);
        EXPECT_EQ(beta.grid().col(), 1);
        EXPECT_EQ(t->config.CombinedAlphaBetaFlag, 1);
    }
}

// While a series runs, none of the keys takes the rows from under it.
TEST_F(NewSeriesKeys, RefusedDuringARun) {
    MethodWindow& w = window("Mereni4");
    fill(w);
    t->run.RunActive = true;
    answer = QStringLiteral("5");
    for (const char* key : {"novy", "nov", "opa"}) {
        w.clickToolKey(QString::fromLatin1(key));
    }
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(w.grid().rows(), 4);
    EXPECT_EQ(w.grid().cell(3, 12), QStringLiteral("x"));
    EXPECT_EQ(t->statusBar.text(1), QStringLiteral("Počas merania nie je možné meniť sériu."));
}
