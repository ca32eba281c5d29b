#include "core/config_file.h"
#include "methods/evaluation/alpha_beta_series.h"
#include "methods/evaluation/beta_series.h"
#include "methods/grid/install_method_windows.h"
#include "test_program.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Each method window keeps its own series: what another window does to its own (a new series, a
// load) or a configuration write never resizes what a window saves or evaluates.

namespace {

class WindowSeries : public ::testing::Test {
protected:
    WindowSeries() {
        InstallWidgetFreeMethodWindows();
        t->config.MagazineSize = 32;
        t->requests.AskText = [this](const QString&, const QString&, const QString&, int) {
            return typed;
        };
        for (const char* folder : {"BETA", "PB210", "GEAM", "BETA_ALFA", "QRV_3R"}) {
            QDir(t.dataFolder()).mkdir(QString::fromLatin1(folder));
        }
    }
    MethodWindow& window(const char* name) {
        return t->methodWindows.get(QString::fromLatin1(name));
    }
    QString path(const char* name) const {
        return QDir(t.dataFolder()).filePath(QString::fromUtf8(name));
    }
    void load(const char* name, const char* file) {
        t.dialogs.answerOpenFile(path(file));
        window(name).clickToolKey(QStringLiteral("load"));
    }
    void save(const char* name, const char* file) {
        t.dialogs.answerSaveFile(path(file));
        window(name).clickToolKey(QStringLiteral("save"));
    }
    // "novy" in a window, answered with `dishes`.
    void newSeries(const char* name, const char* dishes) {
        typed = QString::fromLatin1(dishes);
        window(name).clickToolKey(QStringLiteral("novy"));
    }

    TestProgram t;
    QString typed;
};

// A result file of `dishes` rows of 21 columns, as a window writes it: column 2 of row r holds
// `tag` and r.
QByteArray seriesFile(int dishes, int resumeDish, const char* tag) {
    QByteArray bytes = ' ' + QByteArray::number(dishes) + " \r\n 21 \r\n " +
                       QByteArray::number(resumeDish) + " \r\n01.12.2026 08:00\r\n";
    for (int row = 1; row <= dishes; ++row) {
        bytes += QByteArray::number(row) + "\t\t" + tag + QByteArray::number(row) +
                 QByteArray(18, '\t') + "\r\n";
    }
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Lines 1 to 3: dishes, columns, resume dish.
QByteArray header(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return "<missing>";
    }
    QByteArray lines;
    for (int line = 1; line <= 3; ++line) {
        lines += file.readLine();
    }
    return lines;
}

QStringList column2(MethodWindow& w) {
    QStringList cells;
    for (int row = 1; row < w.grid().rows(); ++row) {
        cells << w.grid().cell(row, 2);
    }
    return cells;
}

QStringList tagged(const char* tag, int dishes) {
    QStringList cells;
    for (int row = 1; row <= dishes; ++row) {
        cells << QString::fromLatin1(tag) + QString::number(row);
    }
    return cells;
}

}  // namespace

// BETA holds 10 dishes to resume at 4, Pb-210 20 dishes to resume at 7. A configuration write
// (a magazine of 16) and a new series of 5 dishes in the GEAM window come between the loads and
// the saves: each file still holds its own window's dishes and resume dish, and reloads whole.
TEST_F(WindowSeries, SavedAndReloadedWholeWhateverOtherWindowsDo) {
    writeFile(path("BETA/b.bet"), seriesFile(10, 4, "B"));
    writeFile(path("PB210/p.pbb"), seriesFile(20, 7, "P"));
    load("Mereni4", "BETA/b.bet");
    load("Mereni7", "PB210/p.pbb");
    t->config.MagazineSize = 16;
    ConfigFileIO(kConfigWrite);
    save("Mereni7", "PB210/p2.pbb");
    newSeries("Mereni6", "5");
    save("Mereni4", "BETA/b2.bet");

    EXPECT_EQ(header(path("BETA/b2.bet")), QByteArray(" 10 \r\n 21 \r\n 4 \r\n"));
    EXPECT_EQ(header(path("PB210/p2.pbb")), QByteArray(" 20 \r\n 21 \r\n 7 \r\n"));
    newSeries("Mereni4", "2");
    newSeries("Mereni7", "2");
    load("Mereni4", "BETA/b2.bet");
    load("Mereni7", "PB210/p2.pbb");
    EXPECT_EQ(column2(window("Mereni4")), tagged("B", 10));
    EXPECT_EQ(column2(window("Mereni7")), tagged("P", 20));
    EXPECT_TRUE(t.dialogs.messages().empty());
}

// "anal" evaluates every dish of its own window after another window made a series of one dish:
// all five BETA samples, and both halves of the BETA-ALFA series, each with its own background.
TEST_F(WindowSeries, EvaluationTakesEveryDishOfItsOwnWindow) {
    SetBetaSettings(t->config);
    SetAlphaBetaSettings(t->config);
    t->config.ConfiguredBetaEfficiency = 0.25f;  // BETA's hand-worked samples
    constexpr BetaRowText kSample{"VZO", "500", "2", "", "", "1", "", "1400"};
    window("Mereni4").grid() =
        MakeBetaGrid({kBackgroundRow, kSample, kSample, kSample, kSample, kSample});
    window("Mereni8").grid() = AlphaBetaSeries();
    newSeries("Mereni7", "1");

    // Configured ε 0.25, V 1 (beta_evaluation_test's row 2): A 6.0, NVA 0.1732, NDA 0.3914,
    // NMP 0.6197.
    const QString betaSample = QStringLiteral("6.000E+00|1.732E-01|3.914E-01|6.197E-01");
    window("Mereni4").clickToolKey(QStringLiteral("anal"));
    for (int row = 2; row <= 6; ++row) {
        EXPECT_EQ(ResultCells(window("Mereni4").grid(), row, 11), betaSample) << "row " << row;
    }
    window("Mereni8").clickToolKey(QStringLiteral("anal"));
    EXPECT_EQ(ResultCells(window("Mereni8").grid(), 3, 11),
              QString::fromLatin1(kAlphaSampleResults));
    EXPECT_EQ(ResultCells(window("Mereni8").grid(), 7, 11),
              QString::fromLatin1(kBetaSampleResults));
    EXPECT_TRUE(t.dialogs.messages().empty());
}

// A file that is not a result file of the window is said to be none, by its name; grid,
// caption and file of the window stay as they were.
TEST_F(WindowSeries, AFileOfAnotherKindIsNamedAsSuch) {
    struct Case {
        const char* what;
        const char* window;
        const char* file;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"a text beginning with a year", "Mereni4", "BETA/notes.txt",
         "2024 merania vody\r\nodber 3\r\n"},
        {"a text with a small number first", "Mereni4", "BETA/list.txt",
         "12 vzoriek\r\n3 stlpce\r\n1\r\nx\r\n"},
        {"a text in a window without record files", "trasa01", "QRV_3R/notes.txt",
         "Poznámky k meraniu\r\n"},
        {"a BETA result file in the GEAM window", "Mereni6", "GEAM/b.bet", seriesFile(3, 1, "B")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path(c.file), c.bytes);
        MethodWindow& w = window(c.window);
        w.grid().setCell(1, 1, QStringLiteral("kept"));
        w.setCaption(QStringLiteral("caption before"));
        w.setResultFile(QStringLiteral("/series/before"));
        const std::size_t before = t.dialogs.messages().size();
        load(c.window, c.file);
        ASSERT_EQ(t.dialogs.messages().size(), before + 1);
        EXPECT_EQ(t.dialogs.messages().back().text,
                  QStringLiteral("Súbor ") + path(c.file) +
                      QStringLiteral(" nie je súbor výsledkov tejto metódy."));
        EXPECT_EQ(w.grid().cell(1, 1), QStringLiteral("kept"));
        EXPECT_EQ(w.caption(), QStringLiteral("caption before"));
        EXPECT_EQ(w.resultFile(), QStringLiteral("/series/before"));
    }
}
