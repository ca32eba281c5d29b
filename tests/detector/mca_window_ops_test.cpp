/*
 * Tests the spectrum window's helpers: moving the cursor by key, clamping an integral range to the
 * channels and summing each curve over it, the exported file's bytes, and the export dialog flow.
 * Each test fills a TestProgram's config and counts and then calls SpectrumCopyOf, so the code
 * under test reads a copy taken at that moment. Dialog answers are queued on t.dialogs before a
 * call, and the recorded calls and messages are checked afterwards.
 */
#include "detector/mca_window_ops.h"

#include "core/program.h"
#include "detector/mca_data.h"
#include "detector/mca_drawing.h"
#include "test_program.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Modifier bits that are ORed with kModifierCtrl in the cursor cases, where any such combination
// leaves the cursor unchanged.
constexpr int kShift = 1;
constexpr int kAlt = 4;

// Gives an empty array when the file cannot be opened, so a missing file fails the content checks
// instead of throwing.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(SpectrumWindowOps, CursorKeys) {
    struct Case {
        const char* name;
        qint16 cursor;
        int key;
        int modifiers;
        qint16 expected;
    };
    // With 1024 channels: Right adds 1 and wraps from 1024 to 1. Ctrl+Right adds 100, so 1000
    // would reach 1100, past the end, and wraps to 1. Left and Ctrl+Left stop at 0. A cursor of
    // 1025, one past the channels, goes to 1024 on Left and to 1 on any other key.
    const Case cases[] = {
        {"right", 5, kKeyRight, 0, 6},
        {"right on the last channel wraps", 1024, kKeyRight, 0, 1},
        {"ctrl+right past the end wraps", 1000, kKeyRight, kModifierCtrl, 1},
        {"ctrl+right", 100, kKeyRight, kModifierCtrl, 200},
        {"left on 0 stays", 0, kKeyLeft, 0, 0},
        {"ctrl+left from 50 stops at 0", 50, kKeyLeft, kModifierCtrl, 0},
        {"shift+left stays", 50, kKeyLeft, kShift, 50},
        {"ctrl+alt+right stays", 50, kKeyRight, kModifierCtrl | kAlt, 50},
        {"left from the mouse's channels + 1", 1025, kKeyLeft, 0, 1024},
        {"another key from channels + 1", 1025, 65, 0, 1},
        {"another key elsewhere", 300, 65, 0, 300},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CursorAfterKey(c.cursor, c.key, c.modifiers, 1024), c.expected) << c.name;
    }
}

TEST(SpectrumWindowOps, IntegralRangeIsClampedToTheChannels) {
    struct Case {
        const char* from;
        const char* to;
        int channels;
        int first;
        int last;
    };
    // Traced cases: a start below 1 is raised to 1. "50".."20" gives 20..20. "2.5".."3.5" gives
    // 2..4, so halves go to the even neighbour. Unparseable "abc" with "0" gives 0..0. "9999" and
    // "1e300" are cut to the channel count.
    const Case cases[] = {
        {"1", "5000", 1024, 1, 1024}, {"0", "10", 1024, 1, 10},        {"-3", "10", 1024, 1, 10},
        {"50", "20", 1024, 20, 20},   {"1", "5000", 256, 1, 256},      {"2.5", "3.5", 256, 2, 4},
        {"abc", "0", 256, 0, 0},      {"9999", "9999", 256, 256, 256}, {"1", "1e300", 256, 1, 256},
    };
    for (const Case& c : cases) {
        const IntegralChannels range =
            IntegralRange(QString::fromUtf8(c.from), QString::fromUtf8(c.to), c.channels);
        EXPECT_EQ(range.first, c.first) << c.from << ".." << c.to;
        EXPECT_EQ(range.last, c.last) << c.from << ".." << c.to;
    }
}

TEST(SpectrumWindowOps, IntegralsSumEachCurveOverTheRange) {
    TestProgram t;
    t->config.ChannelCount = 256;
    auto& m = t->counts.CountsMatrix;
    // Rows are curves and columns are channel minus one, so column 9 is channel 10.
    m[0][9] = 10;  // channel 10
    m[0][19] = 5;  // channel 20
    m[1][19] = 7;
    m[2][0] = 2000000000;  // channels 1 and 2 of curve 3 overflow 32 bits
    m[2][1] = 2000000000;
    m[3][299] = 99;  // channel 300 lies beyond the 256 channels: not summed
    const SpectrumCopy spectrum = SpectrumCopyOf(*t);
    const SpectrumPlot plot = SpectrumPlotOf(spectrum, t->spectrum);

    // Curve 3 sums to 4e9, which is past 32 bits and shows as "OVERFLOW". Curve 4's count at
    // channel 300 lies outside the 256 summed channels.
    std::array<QString, 5> sums = SpectrumIntegrals(plot, IntegralRange(u"1", u"5000", 256));
    EXPECT_EQ(sums, (std::array<QString, 5>{"15", "7", "OVERFLOW", "0", "0"}));
    // A reversed range 50..20 clamps to channel 20 alone, so it picks up only the 5 and the 7.
    sums = SpectrumIntegrals(plot, IntegralRange(u"50", u"20", 256));
    EXPECT_EQ(sums, (std::array<QString, 5>{"5", "7", "0", "0", "0"}));
    // The range 5..0 contains no channel, so every curve sums to "0".
    sums = SpectrumIntegrals(plot, IntegralRange(u"5", u"0", 256));
    EXPECT_EQ(sums, (std::array<QString, 5>{"0", "0", "0", "0", "0"}));
}

TEST(SpectrumWindowOps, ExportBytes) {
    TestProgram t;
    t->config.ChannelCount = 3;
    t->counts.MeasuringTime = 100;
    t->config.ProposedHv = 1250;
    t->config.SecondaryHv = -5;
    t->counts.Imp_ACO = 12345;
    t->counts.Imp_HLAV = 0;
    t->counts.Imp_VEDL = 2147483647;
    t->counts.CountsMatrix[0][2] = 40;
    t->counts.CountsMatrix[4][0] = -2;
    // The path line is encoded in Windows-1250 and is followed by six header lines. After that
    // comes one row per channel: the channel number and the five curves' counts, tab-separated. A
    // non-negative number gets a leading space where a minus would stand, and every number is
    // followed by a space.
    const QByteArray expected =
        "/data/Spektrum \xe8\x2e"
        "DAT\r\n"  // "č" is 0xE8 in Windows-1250
        "Cas mereni: 100 \r\n"
        "VN hlavni [V]: 1250 \r\n"
        "VN vedlejsi [V]:-5 \r\n"
        "Imp ACO: 12345 \r\n"
        "Imp PRO: 0 \r\n"
        "Imp BEN: 2147483647 \r\n"
        " 1 \t 0 \t 0 \t 0 \t 0 \t-2 \r\n"
        " 2 \t 0 \t 0 \t 0 \t 0 \t 0 \r\n"
        " 3 \t 40 \t 0 \t 0 \t 0 \t 0 \r\n";
    EXPECT_EQ(SpectrumExportBytes(SpectrumCopyOf(*t), QStringLiteral("/data/Spektrum č.DAT")),
              expected);

    t->config.ChannelCount = 256;
    // Seven lines come before the channel rows, and the 256 channels add 256 rows.
    EXPECT_EQ(SpectrumExportBytes(SpectrumCopyOf(*t), QStringLiteral("x")).count("\r\n"), 7 + 256);
    t->config.ChannelCount = 4096;  // a damaged count: the 1024 channels held, nothing beyond
    EXPECT_EQ(SpectrumExportBytes(SpectrumCopyOf(*t), QStringLiteral("x")).count("\r\n"), 7 + 1024);
}

TEST(SpectrumWindowOps, ExportNamesStayInTheProgramFolder) {
    struct Case {
        const char* answer;
        const char* file;
    };
    // The answer's '.', '/' and newline become '_', and ".DAT" is appended, so "../evil/x" still
    // lands inside the data folder.
    for (const Case& c : {Case{"spektrum.1", "spektrum_1.DAT"}, Case{"../evil/x", "___evil_x.DAT"},
                          Case{"a\nb", "a_b.DAT"}}) {
        TestProgram t;
        t->config.ChannelCount = 256;
        t.dialogs.answerInput(QString::fromUtf8(c.answer));
        const std::optional<QString> path = ExportSpectrum(SpectrumCopyOf(*t));
        const QString expected = QDir(t.dataFolder()).absoluteFilePath(QString::fromUtf8(c.file));
        EXPECT_EQ(path.value_or(QString()), expected) << c.answer;
        // The file's first line is its own absolute path, followed by CRLF.
        EXPECT_TRUE(fileBytes(expected).startsWith(expected.toUtf8() + "\r\n")) << c.answer;
        ASSERT_EQ(t.dialogs.calls.size(), 1u);
        EXPECT_EQ(t.dialogs.calls[0].text,
                  QStringLiteral("Zadejte jméno souboru bez přípony (Přípona je .DAT)"));
        EXPECT_EQ(t.dialogs.calls[0].title, QStringLiteral("Jméno souboru"));
        EXPECT_EQ(t.dialogs.calls[0].preset, QStringLiteral("AUTOMAT"));
    }
}

TEST(SpectrumWindowOps, ExportAsksBeforeOverwritingAndReportsAFailedWrite) {
    TestProgram t;
    const QString existing = QDir(t.dataFolder()).absoluteFilePath(QStringLiteral("AUTOMAT.DAT"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // An existing name triggers a Yes/No question, and answering No returns no path and keeps the
    // old bytes.
    t.dialogs.answerInput(QStringLiteral("AUTOMAT")).answer(MsgAnswer::No);
    EXPECT_FALSE(ExportSpectrum(SpectrumCopyOf(*t)));
    EXPECT_EQ(fileBytes(existing), QByteArray("old"));
    const auto asked = t.dialogs.messages();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text,
              QStringLiteral("Soubor s tímto jménem již existuje. Chcete jej přepsat ?"));
    EXPECT_EQ(asked[0].title, QStringLiteral("Pozor ..."));
    EXPECT_EQ(asked[0].icon, MsgIcon::Question);
    EXPECT_EQ(asked[0].buttons, MsgButtons::YesNo);

    t.dialogs.answerInput(QString());  // cancelled
    EXPECT_FALSE(ExportSpectrum(SpectrumCopyOf(*t)));

    // A folder in the file's place cannot be written: said so, not reported as written.
    ASSERT_TRUE(QDir(t.dataFolder()).mkdir(QStringLiteral("BLOCKED.DAT")));
    // The overwrite is accepted, but the write fails because a folder holds the name, so export
    // returns no path and a critical "Chyba" message is shown.
    t.dialogs.answerInput(QStringLiteral("BLOCKED")).answer(MsgAnswer::Yes);
    EXPECT_FALSE(ExportSpectrum(SpectrumCopyOf(*t)));
    const auto failed = t.dialogs.messages().back();
    EXPECT_EQ(failed.title, QStringLiteral("Chyba"));
    EXPECT_EQ(failed.icon, MsgIcon::Critical);
    EXPECT_TRUE(failed.text.startsWith(QStringLiteral("Soubor ")));
    EXPECT_TRUE(failed.text.contains(QStringLiteral("BLOCKED.DAT")));

    // Once the program is ending no name is asked: the reason in panel 1, the file as it was.
    const std::size_t shown = t.dialogs.calls.size();
    t->ExitConfirmed = true;
    EXPECT_FALSE(ExportSpectrum(SpectrumCopyOf(*t)));
    // No new dialog call is recorded once ExitConfirmed is set.
    EXPECT_EQ(t.dialogs.calls.size(), shown);
    EXPECT_EQ(t->statusBar.text(1),
              QStringLiteral("Program sa ukončuje, nič nové sa už nespustí."));
    EXPECT_EQ(fileBytes(existing), QByteArray("old"));
}
