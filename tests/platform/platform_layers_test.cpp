/*
 * Unit tests for the platform layer's pure helpers and small classes. These cover parsing of
 * serial settings text, mapping port numbers to device paths, and parsing of key text into
 * `KeyStroke` lists. They also cover converting "description|pattern" filters to Qt's form,
 * reading a power-supply directory tree, and caching the local UTC offset per minute. Tests that
 * touch the `QRV3_COMn` environment variables unset them again so later tests see the default
 * mapping.
 */
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/power_source.h"
#include "platform/serial_line.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SerialSettings, ParsesTheOldSettingsText) {
    // The text is baud, parity letter, data bits and stop bits, separated by commas.
    const auto s = parseSerialSettings(QStringLiteral("9600,O,8,1"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->baud, 9600);
    EXPECT_EQ(s->parity, 'O');
    EXPECT_EQ(s->dataBits, 8);
    EXPECT_EQ(s->stopBits, 1);
    // Spaces around fields and a lower-case parity letter are accepted, the letter is upper-cased,
    // and stop bits may be fractional.
    const auto t = parseSerialSettings(QStringLiteral(" 19200 , e , 7 , 1.5 "));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->parity, 'E');
    EXPECT_EQ(t->stopBits, 1.5);
    // Rejected in order: empty text, a lone baud, unknown parity, a non-numeric baud, 9 data bits,
    // 3 stop bits, a fifth field and a zero baud.
    for (const char* bad : {"", "9600", "9600,X,8,1", "abc,O,8,1", "9600,O,9,1", "9600,O,8,3",
                            "9600,O,8,1,5", "0,O,8,1"}) {
        EXPECT_FALSE(parseSerialSettings(QString::fromLatin1(bad))) << bad;
    }
}

TEST(SerialSettings, WarnsAboutWhatTheLineCannotApply) {
    SystemClock clock;
    QtSerialLine line(clock);
    // An empty return means no warning; 1.5 stop bits parse but draw a warning, and unparseable
    // text draws one too.
    EXPECT_TRUE(line.setSettings(QStringLiteral("9600,O,8,1")).isEmpty());
    EXPECT_FALSE(line.setSettings(QStringLiteral("9600,O,8,1.5")).isEmpty());
    EXPECT_FALSE(line.setSettings(QStringLiteral("garbage")).isEmpty());
    EXPECT_EQ(line.settings(), QStringLiteral("garbage"));  // kept as the operator set it
}

TEST(SerialDevice, PortNumberMapsToTheDevice) {
    qunsetenv("QRV3_COM3");
    // Port n maps to /dev/ttyS(n-1), so port 3 is ttyS2, and port 0 has no device.
    EXPECT_EQ(serialDeviceForPort(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(serialDeviceForPort(3), QStringLiteral("/dev/ttyS2"));
    EXPECT_TRUE(serialDeviceForPort(0).isEmpty());
    // A `QRV3_COMn` variable overrides the default path for that port.
    qputenv("QRV3_COM3", "/dev/pts/7");
    EXPECT_EQ(serialDeviceForPort(3), QStringLiteral("/dev/pts/7"));
    qunsetenv("QRV3_COM3");
}

TEST(SerialDevice, AMissingDeviceIsReportedNotFatal) {
    qputenv("QRV3_COM9", "/nonexistent/tty");
    SystemClock clock;
    QtSerialLine line(clock);
    line.setPortNumber(9);
    // A failed open leaves an error text, and later writes and reads fail quietly instead of
    // aborting.
    EXPECT_FALSE(line.open());
    EXPECT_FALSE(line.errorString().isEmpty());
    EXPECT_FALSE(line.write("U"));
    EXPECT_EQ(line.bytesWaiting(), 0);
    qunsetenv("QRV3_COM9");
}

TEST(KeyText, ParsesTheKeysTheProgramSends) {
    using K = KeyStroke;
    // KeyStroke holds the key, its modifiers and the text a typed character carries, which is
    // empty for named keys.
    const struct {
        const char* keys;
        std::vector<KeyStroke> strokes;
    } cases[] = {
        {"{HOME}", {K{Qt::Key_Home, {}, {}}}},
        {"{PGUP}", {K{Qt::Key_PageUp, {}, {}}}},
        {"{HOME}{PGUP}", {K{Qt::Key_Home, {}, {}}, K{Qt::Key_PageUp, {}, {}}}},
        {"%e", {K{Qt::Key_E, Qt::AltModifier, {}}}},
        {"^c", {K{Qt::Key_C, Qt::ControlModifier, {}}}},
        {"a~", {K{Qt::Key_A, {}, QStringLiteral("a")}, K{Qt::Key_Return, {}, {}}}},
        {"{DOWN 2}", {K{Qt::Key_Down, {}, {}}, K{Qt::Key_Down, {}, {}}}},
        {"{NOSUCHKEY}", {}},
        {"{+}", {K{'+', {}, QStringLiteral("+")}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseKeyText(QString::fromLatin1(c.keys)), c.strokes) << c.keys;
    }
}

TEST(FileFilter, OldFiltersBecomeQtFilters) {
    // A pattern already shown in the description is not repeated, a bare description gets its
    // pattern added in parentheses, pairs join with ";;", and text without "|" passes unchanged.
    EXPECT_EQ(toQtFileFilter(QStringLiteral("Konfigurácia (*.CFG)|*.CFG")),
              QStringLiteral("Konfigurácia (*.CFG)"));
    EXPECT_EQ(toQtFileFilter(QStringLiteral("Beta|*.bet|Všetky|*.*")),
              QStringLiteral("Beta (*.bet);;Všetky (*.*)"));
    EXPECT_EQ(toQtFileFilter(QStringLiteral("Texty (*.txt)")), QStringLiteral("Texty (*.txt)"));
}

// Builds one folder per supply inside a temporary directory, each with a "type" file and one
// attribute file.
class PowerTree : public ::testing::Test {
protected:
    void supply(const QString& name, const QString& type, const QString& key,
                const QString& value) {
        ASSERT_TRUE(QDir(dir.path()).mkpath(name));
        write(name + "/type", type);
        write(name + '/' + key, value);
    }
    void write(const QString& rel, const QString& text) {
        QFile f(dir.filePath(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Every value ends in a newline, so the reader must cope with it.
        f.write(text.toLatin1() + '\n');
    }
    QTemporaryDir dir;
};

TEST_F(PowerTree, MainsOnlineMeansMains) {
    // Mains that are online decide the result even while a battery is present and charging.
    supply("AC", "Mains", "online", "1");
    supply("BAT0", "Battery", "status", "Charging");
    EXPECT_EQ(readPowerSupplyTree(dir.path()), PowerSupply::Mains);
}

TEST_F(PowerTree, ADischargingBatteryOrOfflineMainsMeansBattery) {
    supply("AC", "Mains", "online", "0");
    EXPECT_EQ(readPowerSupplyTree(dir.path()), PowerSupply::Battery);
}

TEST_F(PowerTree, NothingKnownIsUnknown) {
    // Both an empty tree and a path that does not exist give Unknown.
    EXPECT_EQ(readPowerSupplyTree(dir.path()), PowerSupply::Unknown);
    EXPECT_EQ(readPowerSupplyTree(dir.filePath("missing")), PowerSupply::Unknown);
}

}  // namespace

// The local time takes its UTC offset once a minute, and a new offset (summer time) from the
// first reading of the minute it begins in.
TEST(LocalTime, TheOffsetIsLookedUpOnceAMinute) {
    // UTC+1 until 2027-03-28 01:00 UTC, then UTC+2 (the clocks go from 02:00 to 03:00).
    const qint64 change = QDateTime(QDate(2027, 3, 28), QTime(1, 0), Qt::UTC).toMSecsSinceEpoch();
    // The fake lookup counts its calls and returns the offset in seconds: 3600 before the change,
    // 7200 from it.
    int lookups = 0;
    LocalTimeCache local([&](qint64 utcMs) {
        ++lookups;
        return utcMs < change ? 3600 : 7200;
    });
    const struct {
        qint64 fromChange;  // [ms]
        const char* shown;
        int lookups;  // so far
    } readings[] = {
        {-60'000, "01:59:00.000", 1}, {-30'500, "01:59:29.500", 1}, {-1, "01:59:59.999", 1},
        {0, "03:00:00.000", 2},       {59'999, "03:00:59.999", 2},  {60'000, "03:01:00.000", 3},
        {60'001, "03:01:00.001", 3},
    };
    // The change falls on a whole minute, so -60000 ms starts a minute, 00:59:00 UTC shown as
    // 01:59:00 with one lookup. The cached +1 h then covers -1 ms, shown as 01:59:59.999. At 0 a
    // new minute needs a second lookup and shows 03:00, and 60000 ms starts the third minute and
    // the third lookup.
    for (const auto& r : readings) {
        const QDateTime t = local.at(change + r.fromChange);
        EXPECT_EQ(t.toString(QStringLiteral("HH:mm:ss.zzz")), QLatin1String(r.shown))
            << r.fromChange;
        EXPECT_EQ(t.date(), QDate(2027, 3, 28)) << r.fromChange;
        EXPECT_EQ(lookups, r.lookups) << r.fromChange;
    }
}
