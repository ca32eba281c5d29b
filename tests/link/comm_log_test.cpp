// The communication log, byte for byte: golden records written out here from the log line's
// field table, compared whole.
#include "link/comm_log.h"

#include "link_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A fixed timestamp gives every golden record a known date and time field.
const QDateTime kWhen(QDate(2026, 12, 12), QTime(10, 0, 0));

// Builds a whole record the way the program does: the line text from direction, byte list and
// time, then its bytes with line ends.
QByteArray record(CommDirection d, const QString& list, const QDateTime& when = kWhen) {
    return commLogRecordBytes(commLogLineText(d, list, when));
}

// n bytes of values 1, 2, 3, … (mod 256).
QByteArray counting(int n) {
    // Values wrap at 256, so byte 256 is 0; counting(3) gives 01 02 03.
    QByteArray b;
    for (int i = 1; i <= n; ++i) {
        b.append(static_cast<char>(i % 256));
    }
    return b;
}

// "a a+1 … b " for byte values a..b.
QByteArray valueList(int a, int b) {
    // Every value is followed by a space, as in answerByteList's lists; valueList(1, 3) is "1 2 3
    // ".
    QByteArray s;
    for (int i = a; i <= b; ++i) {
        s += QByteArray::number(i % 256) + ' ';
    }
    return s;
}

TEST(CommLog, CommandThreeWithAThousandSeconds) {
    // Hex 0303e8 is code 3 followed by 0x03 and 0xE8, the bytes of 1000 high first, logged as 3 3
    // 232 with two spaces before the time.
    EXPECT_EQ(record(CommDirection::ToAutomat, commandByteList(QByteArray::fromHex("0303e8"))),
              QByteArray("PC -> AUTOMAT :3 3 232  12-12-2026 10:00:00 \r\r\n"));
}

TEST(CommLog, TheEchoOfCommandThree) {
    // The second argument is the command code the answer belongs to; an echo lists just that byte.
    EXPECT_EQ(record(CommDirection::FromAutomat, answerByteList(QByteArray::fromHex("03"), 3)),
              QByteArray("AUTOMAT -> PC :3  12-12-2026 10:00:00 \r\r\n"));
}

TEST(CommLog, DateIsMonthDayYearAndTimeIs24Hours) {
    const QDateTime when(QDate(2027, 3, 4), QTime(21, 5, 7));
    EXPECT_EQ(record(CommDirection::ToAutomat, commandByteList(QByteArray::fromHex("06")), when),
              QByteArray("PC -> AUTOMAT :6  03-04-2027 21:05:07 \r\r\n"));
}

TEST(CommLog, AnUnansweredCodeIsLoggedInWindows1250) {
    // "Nepřišla odpoveď na príkaz č.:23": ř F8, š 9A, ď EF, í ED, č E8 in Windows-1250.
    const QByteArray expected = QByteArray("AUTOMAT -> PC :Nep") + '\xF8' + 'i' + '\x9A' +
                                "la odpove" + '\xEF' + " na pr" + '\xED' + "kaz " + '\xE8' +
                                ".:23 12-12-2026 10:00:00 \r\r\n";
    // An empty answer logs a fixed no-answer text ending in the command code, instead of a byte
    // list.
    EXPECT_EQ(record(CommDirection::FromAutomat, answerByteList(QByteArray(), 23)), expected);
}

TEST(CommLog, LongAnswersKeepTheFirst20AndTheLast21Bytes) {
    const struct {
        int n;
        QByteArray list;
    } cases[] = {
        {1, valueList(1, 1)},
        {99, valueList(1, 99)},
        {100, valueList(1, 20) + " ... " + valueList(80, 100)},
        {1036, valueList(1, 20) + " ... " + valueList(1016, 1036)},
        {16396, valueList(1, 20) + " ... " + valueList(16376, 16396)},
    };
    // Answers of up to 99 bytes are listed whole. From 100 bytes on, values 1..20 are followed by
    // " ... " and the last 21; 100 bytes gives 1..20, then 80..100.
    for (const auto& c : cases) {
        const QString list = answerByteList(counting(c.n), 7);
        EXPECT_EQ(list.toLatin1(), c.list) << c.n << " bytes";
        EXPECT_EQ(record(CommDirection::FromAutomat, list),
                  "AUTOMAT -> PC :" + c.list + " 12-12-2026 10:00:00 \r\r\n")
            << c.n << " bytes";
    }
    // 41 values in all for a long answer.
    EXPECT_EQ(answerByteList(counting(1036), 7).split(u' ', Qt::SkipEmptyParts).size(), 42);
}

TEST(CommLog, FileBesideTheResultFileWithItsExtensionReplaced) {
    QTemporaryDir dir;
    const QString d = dir.path();
    QDir(d).mkpath(QStringLiteral("BETA"));
    QDir(d).mkpath(QStringLiteral("v1.2"));
    const struct {
        QString result;
        QString log;
    } cases[] = {
        {QString(), d + "/KOMAUTO.KOM"},
        {QStringLiteral("abc"), d + "/KOMAUTO.KOM"},
        {d + "/BETA/12121000.BET", d + "/BETA/12121000.KOM"},
        // The old rule cut four characters: "serie..KOM", "se.KOM" and "/v1.KOM".
        {d + "/BETA/serie.BETA", d + "/BETA/serie.KOM"},
        {d + "/BETA/serie1", d + "/BETA/serie1.KOM"},
        {d + "/v1.2/name", d + "/v1.2/name.KOM"},
        {d + "/BETA/a.b.BET", d + "/BETA/a.b.KOM"},
    };
    // An empty result path or the bare name abc falls back to KOMAUTO.KOM in the data folder.
    // Otherwise only the file name's last extension becomes .KOM, dots in folders and earlier in
    // the name stay, and a name without an extension gets .KOM appended.
    for (const auto& c : cases) {
        EXPECT_EQ(commLogFilePath(c.result, d), c.log) << c.result.toStdString();
    }
}

// An existing file whose name differs only in case is used instead of the upper-case name, both
// for the fallback log and beside a result file.
TEST(CommLog, AFileOfTheSameNameInAnotherCaseIsTheSameFile) {
    QTemporaryDir dir;
    QFile old(dir.path() + "/Komauto.kom");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    EXPECT_EQ(commLogFilePath(QString(), dir.path()), dir.path() + "/Komauto.kom");
    QFile result(dir.path() + "/serie.kom");
    ASSERT_TRUE(result.open(QIODevice::WriteOnly));
    result.close();
    EXPECT_EQ(commLogFilePath(dir.path() + "/serie.BET", dir.path()), dir.path() + "/serie.kom");
}

TEST(CommLog, AppendsRecordsAndReportsAFileThatCannotBeOpened) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/KOMAUTO.KOM";
    // An empty optional means the record was appended. CRLF is added, so text ending in \r gives
    // \r\r\n, and letters are written in Windows-1250 (Ý 0xDD, Á 0xC1).
    EXPECT_FALSE(appendCommLogRecord(path, QStringLiteral("A \r")));
    EXPECT_FALSE(appendCommLogRecord(path, QStringLiteral("VÝPADOK NAPÁJANIA ! ")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("A \r\r\nV\xDDPADOK NAP\xC1JANIA ! \r\n"));

    // A file in a folder that does not exist is not created, and the returned message names its
    // path.
    const auto fault = appendCommLogRecord(dir.path() + "/missing/x.KOM", QStringLiteral("x"));
    ASSERT_TRUE(fault);
    EXPECT_TRUE(fault->contains(QStringLiteral("missing/x.KOM")));
    EXPECT_FALSE(QFile::exists(dir.path() + "/missing/x.KOM"));
}

class CommLogProgramTest : public LinkFixture {};

TEST_F(CommLogProgramTest, CommandAndEchoLinesOnDiskAreExactlyAsLaidOut) {
    p->counts.MeasuringTime = 1000;
    // The scripted echo 03 answers command 3, so exactly one command line and one answer line
    // reach the default log.
    answers({bytes(hex("03"))});
    EXPECT_EQ(SendAutomatCommand(3, 3, 232), CommandEnd::Success);
    EXPECT_EQ(logBytes(), QByteArray("PC -> AUTOMAT :3 3 232  12-12-2026 10:00:00 \r\r\n"
                                     "AUTOMAT -> PC :3  12-12-2026 10:00:00 \r\r\n"));
    EXPECT_EQ(p->link.CommLogText, QStringLiteral("3 "));
}

TEST_F(CommLogProgramTest, LinesGoBesideTheResultFile) {
    QDir(p.dataFolder()).mkpath(QStringLiteral("BETA"));
    // With a result file set, lines go to the .KOM beside it, and the default log file is never
    // created.
    p->run.ResultFilePath = p.dataFolder() + "/BETA/12121000.BET";
    answers({bytes(hex("03"))});
    SendAutomatCommand(3, 0, 60);
    QFile f(p.dataFolder() + "/BETA/12121000.KOM");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("\r\r\n"), 2);
    EXPECT_FALSE(QFile::exists(logPath()));
}

TEST_F(CommLogProgramTest, ARecordIsLoggedAsItsHeadAndTail) {
    // A 1036-byte record is logged on one answer line holding only its head and tail.
    const QByteArray rec = counting(1036);
    answers({bytes(rec)});
    EXPECT_EQ(SendAutomatCommand(7, 0, 0), CommandEnd::Success);
    ASSERT_EQ(logLines().size(), 2);
    EXPECT_EQ(logLines()[1].toLatin1(), "AUTOMAT -> PC :" + valueList(1, 20) + " ... " +
                                            valueList(1016, 1036) + " 12-12-2026 10:00:00 \r");
}

TEST_F(CommLogProgramTest, OtherWritersAppendTheirOwnLinesToTheSameFile) {
    // A line from another writer gets only CRLF, with no direction prefix and no time.
    EXPECT_FALSE(appendCommLogLine(QStringLiteral("Opakovanie inic 1 0 0")));
    EXPECT_EQ(logBytes(), QByteArray("Opakovanie inic 1 0 0\r\n"));
}

TEST_F(CommLogProgramTest, TheHeldLogFollowsTheResultFileAndAFileRemovedMeanwhile) {
    QDir(p.dataFolder()).mkpath(QStringLiteral("BETA"));
    const QString first = p.dataFolder() + "/BETA/a.BET";
    const QString second = p.dataFolder() + "/BETA/b.BET";
    const auto readLog = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const struct {
        QString resultFile;  // empty: KOMAUTO.KOM
        bool removeBefore;   // the log file at that name is deleted before the line
        const char* line;
        const char* logName;
        QByteArray logAfter;
    } steps[] = {
        {first, false, "a1", "/BETA/a.KOM", "a1\r\n"},
        {first, false, "a2", "/BETA/a.KOM", "a1\r\na2\r\n"},
        {second, false, "b1", "/BETA/b.KOM", "b1\r\n"},
        {QString(), false, "k1", "/KOMAUTO.KOM", "k1\r\n"},
        {first, false, "a3", "/BETA/a.KOM", "a1\r\na2\r\na3\r\n"},
        {first, true, "a4", "/BETA/a.KOM", "a4\r\n"},
        {first, false, "a5", "/BETA/a.KOM", "a4\r\na5\r\n"},
    };
    // Each step sets the result file, may delete its log, appends a line and reads the log back.
    // Returning to a file resumes it, and a file deleted while held is recreated holding only the
    // new line.
    for (const auto& s : steps) {
        p->run.ResultFilePath = s.resultFile;
        const QString log = p.dataFolder() + QLatin1String(s.logName);
        if (s.removeBefore) {
            ASSERT_TRUE(QFile::remove(log));
        }
        EXPECT_FALSE(appendCommLogLine(QString::fromLatin1(s.line))) << s.line;
        EXPECT_EQ(readLog(log), s.logAfter) << s.line << " in " << s.logName;
    }
    // b.KOM gets no line after the switch away from it.
    EXPECT_EQ(readLog(p.dataFolder() + "/BETA/b.KOM"), "b1\r\n");
}

TEST_F(CommLogProgramTest, AFaultIsReportedAndTheNextLineOpensTheFileAgain) {
    p->run.ResultFilePath = p.dataFolder() + "/missing/serie.BET";
    // This fails because the folder is absent. Creating the folder lets the next line open the
    // file anew, which then holds only y.
    const auto fault = appendCommLogLine(QStringLiteral("x"));
    ASSERT_TRUE(fault);
    EXPECT_TRUE(fault->contains(QStringLiteral("missing/serie.KOM")));
    QDir(p.dataFolder()).mkpath(QStringLiteral("missing"));
    EXPECT_FALSE(appendCommLogLine(QStringLiteral("y")));
    QFile f(p.dataFolder() + "/missing/serie.KOM");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "y\r\n");
}

}  // namespace
