/*
 * Checks the simulator's command-line parsing. Each test puts a program name in front of a
 * space-split line, passes it to parseArguments, and then inspects the outcome, the message text
 * and the options. The tests cover the defaults, every accepted option, a list of refused values
 * and the help text. In ReadsEveryOption, each command line is paired with a checker lambda that
 * runs under SCOPED_TRACE, so a failure names the line it came from.
 */
#include "sim_options.h"

#include <gtest/gtest.h>

#include <functional>

namespace automatsim {
namespace {

// Splits on single spaces and drops empty pieces, so an empty string yields only the program name.
// A value that contains a space cannot be written through this helper.
ParsedArguments parse(const QString& line) {
    QStringList arguments{QStringLiteral("automat-sim")};
    arguments += line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return parseArguments(arguments);
}

TEST(SimOptions, DefaultsWithoutArguments) {
    const ParsedArguments parsed = parse({});
    // ASSERT stops the test and prints the parser's text if the outcome is not Run, because the
    // option checks below would mean nothing then.
    ASSERT_EQ(parsed.outcome, ParsedArguments::Outcome::Run) << parsed.text.toStdString();
    const SimOptions& o = parsed.options;
    EXPECT_EQ(o.scenario.detectorType, Proportional);
    EXPECT_EQ(o.scenario.channelCount, 256);
    EXPECT_EQ(o.scenario.magazineSize, 16);
    EXPECT_EQ(o.scenario.peak, (ChannelWindow{20, 120}));
    EXPECT_EQ(o.scenario.mainRate, (std::map<int, double>{{0, 9.0}, {1, 1.0}}));
    EXPECT_TRUE(o.scenario.mainCounts.empty());
    EXPECT_TRUE(o.scenario.faults.line.empty());
    EXPECT_EQ(o.scenario.faults.endBytes, QByteArray::fromHex("0f"));
    EXPECT_EQ(o.scenario.timing.speed, 1.0);
    EXPECT_EQ(o.baud, 9600);
    // Eleven bits per byte fits a frame of 1 start, 8 data, 1 parity and 1 stop bit. The same
    // count gives 10 for "1200,N,7,2" and 11 for "19200,e,8,1" below.
    EXPECT_EQ(o.bitsPerByte, 11.0);
    EXPECT_FALSE(ChunkDelay(o.delay).active()) << "answers are not held back";
    EXPECT_TRUE(o.linkPath.isEmpty());
    EXPECT_FALSE(o.verbose);
}

// Each entry pairs one command line with a lambda that checks only the options that line touches.
TEST(SimOptions, ReadsEveryOption) {
    const struct {
        const char* line;
        std::function<void(const SimOptions&)> check;
    } cases[] = {
        {"--detector 1 --channels 4096 --magazine 32",
         [](const SimOptions& o) {
             EXPECT_EQ(o.scenario.detectorType, Scintillation);
             EXPECT_EQ(o.scenario.channelCount, 4096);
             EXPECT_EQ(o.scenario.magazineSize, 32);
         }},
        {"--channels 1024", [](const SimOptions& o) { EXPECT_EQ(o.scenario.channelCount, 1024); }},
        {"--counts 1:120,2:5000 --counts 7:0",
         [](const SimOptions& o) {
             // Repeating --counts adds to the same map, and a count of 0 is kept as an entry.
             EXPECT_EQ(o.scenario.mainCounts,
                       (std::map<int, quint32>{{1, 120}, {2, 5000}, {7, 0}}));
             // Once counts are given, mainRate no longer holds the default {0: 9.0, 1: 1.0}, only
             // key 0 with 1.0.
             EXPECT_EQ(o.scenario.mainRate, (std::map<int, double>{{0, 1.0}}));
         }},
        {"--rate 0:2.5,3:10 --secondary-rate 3:0.5",
         [](const SimOptions& o) {
             EXPECT_EQ(o.scenario.mainRate, (std::map<int, double>{{0, 2.5}, {3, 10.0}}));
             // Key 0 with 0.2 appears although the line names only key 3. By contrast, --rate
             // leaves no trace of the default key 1.
             EXPECT_EQ(o.scenario.secondaryRate, (std::map<int, double>{{0, 0.2}, {3, 0.5}}));
         }},
        {"--dish-status 4:40,5:C1",
         [](const SimOptions& o) {
             // Status values are read as hex: "40" becomes 0x40 and "C1" becomes 0xC1.
             EXPECT_EQ(o.scenario.moveStatus, (std::map<int, quint8>{{4, 0x40}, {5, 0xC1}}));
         }},
        {"--peak 5-9",
         [](const SimOptions& o) {
             EXPECT_EQ(o.scenario.peak, (ChannelWindow{5, 9}));
         }},
        {"--line 1200,N,7,2",
         [](const SimOptions& o) {
             EXPECT_EQ(o.baud, 1200);
             EXPECT_EQ(o.bitsPerByte, 10.0);
         }},
        {"--line 19200,e,8,1 --baud 4800",
         [](const SimOptions& o) {
             // The later --baud replaces the 19200 from --line, while the bit count still comes
             // from --line. A lowercase parity letter is accepted.
             EXPECT_EQ(o.baud, 4800);
             EXPECT_EQ(o.bitsPerByte, 11.0);
         }},
        {"--speed 12.5 --baud 0 --link /tmp/automat --verbose",
         [](const SimOptions& o) {
             EXPECT_EQ(o.scenario.timing.speed, 12.5);
             // A baud of 0 is accepted, while -1 is refused in RefusesBadValues.
             EXPECT_EQ(o.baud, 0);
             EXPECT_EQ(o.linkPath, QStringLiteral("/tmp/automat"));
             EXPECT_TRUE(o.verbose);
         }},
        {"--late stop:1 --split all --wrong-echo 03 --silence probe:2 --silence stop "
         "--silence 7e:1 --split-pause 0 --late-by 4.5",
         [](const SimOptions& o) {
             // The vector comparison checks order too. The silences keep their command-line order
             // and come first, then the wrong echo, the split and the late fault, even though
             // --late was given first. "probe" and "stop" become ProbeByte and StopByte, a missing
             // count becomes -1, and "all" becomes no byte at all.
             const std::vector<LineFault> expected{
                 {LineFaultKind::Silence, ProbeByte, 2},
                 {LineFaultKind::Silence, StopByte, -1},
                 {LineFaultKind::Silence, 0x7E, 1},
                 {LineFaultKind::WrongEcho, 0x03, -1},
                 {LineFaultKind::SplitAnswer, std::nullopt, -1},
                 {LineFaultKind::Late, StopByte, 1},
             };
             EXPECT_EQ(o.scenario.faults.line, expected);
             EXPECT_EQ(o.scenario.faults.splitPause, 0.0);
             EXPECT_EQ(o.scenario.faults.lateBy, 4.5);
         }},
        {"--lid-open --detector-removed --detector-change 2 --chamber-not-evacuated "
         "--mech-error 81 --mech-stuck --count-never-ends --end-byte 0E",
         [](const SimOptions& o) {
             const Faults& f = o.scenario.faults;
             EXPECT_TRUE(f.lidOpen);
             EXPECT_TRUE(f.detectorRemoved);
             EXPECT_EQ(f.detectorChange, 2);
             EXPECT_TRUE(f.chamberNotEvacuated);
             EXPECT_EQ(f.mechanicsErrorBits, 0x81);
             EXPECT_TRUE(f.mechanicsStuck);
             EXPECT_TRUE(f.countNeverEnds);
             EXPECT_EQ(f.endBytes, QByteArray::fromHex("0e"));
             // Fault options not named on the line stay off.
             EXPECT_FALSE(f.dropLineInCount);
             EXPECT_FALSE(f.endByteAfterStart);
         }},
        {"--end-with-start --secondary-hv-fails",
         [](const SimOptions& o) {
             // --end-with-start gives 0. Together with 3 becoming 0.003 below, this shows
             // --end-after-start takes milliseconds and stores seconds.
             EXPECT_EQ(o.scenario.faults.endByteAfterStart, 0.0);
             EXPECT_TRUE(o.scenario.faults.secondaryHvRefused);
         }},
        {"--end-after-start 3",
         [](const SimOptions& o) {
             EXPECT_EQ(o.scenario.faults.endByteAfterStart, 0.003);
             EXPECT_FALSE(o.scenario.faults.secondaryHvRefused);
         }},
        {"--end-byte 0e0E",
         [](const SimOptions& o) {
             // Hex digits are read without regard to case, and two end bytes are accepted.
             EXPECT_EQ(o.scenario.faults.endBytes, QByteArray::fromHex("0e0e"));
         }},
        {"--drop-line 2.5",
         [](const SimOptions& o) { EXPECT_EQ(o.scenario.faults.dropLineInCount, 2.5); }},
        {"--plateau 600-900:450",
         [](const SimOptions& o) {
             EXPECT_EQ(o.scenario.plateau, (Scenario::Plateau{600, 900, 450}));
         }},
        {"--plateau 600-900",
         [](const SimOptions& o) {
             // Without ":count" the plateau's third field is 0.
             EXPECT_EQ(o.scenario.plateau, (Scenario::Plateau{600, 900, 0}));
         }},
        {"--delay 20-300:7",
         [](const SimOptions& o) {
             // Both bounds are read in milliseconds: 20-300 becomes 0.02 s to 0.3 s, and the count
             // after the colon is 7.
             EXPECT_EQ(o.delay, (ChunkDelay::Settings{0.02, 0.3, 7}));
         }},
        {"--delay 0-50",
         [](const SimOptions& o) {
             // Without a count the third field is 1.
             EXPECT_EQ(o.delay, (ChunkDelay::Settings{0.0, 0.05, 1}));
         }},
    };
    for (const auto& c : cases) {
        const ParsedArguments parsed = parse(QString::fromLatin1(c.line));
        ASSERT_EQ(parsed.outcome, ParsedArguments::Outcome::Run)
            << c.line << ": " << parsed.text.toStdString();
        // The ASSERT above prints the line itself. SCOPED_TRACE labels the failures that come from
        // inside the lambda.
        SCOPED_TRACE(c.line);
        c.check(parsed.options);
    }
}

// Every line must give Error with a message. Channel counts other than 256, 1024 and 4096 are
// refused, and so are magazine sizes other than 16 and 32. End bytes are refused for an odd number
// of hex digits or for nine bytes, and so is a stray positional word.
TEST(SimOptions, RefusesBadValues) {
    const char* const lines[] = {
        "--channels 300",
        "--channels x",
        "--magazine 20",
        "--detector -1",
        "--counts 1:x",
        "--counts 1",
        "--counts 300:5",
        "--counts 1:2:3",
        "--rate 1:-2",
        "--secondary-rate a:1",
        "--dish-status 3:1FF",
        "--dish-status 3:zz",
        "--peak 9-5",
        "--peak 0-5",
        "--peak 5",
        "--peak 1-1025",
        "--speed 0",
        "--speed -2",
        "--baud -1",
        "--line 9600,O,8",
        "--line 9600,X,8,1",
        "--line 9600,O,9,1",
        "--line 0,O,8,1",
        "--split-pause -1",
        "--silence 123",
        "--silence probe:0",
        "--silence 03:2:1",
        "--wrong-echo nothing",
        "--detector-change 5",
        "--mech-error 1FF",
        "--end-byte zz",
        "--end-byte E",
        "--end-byte 0E0",
        "--end-byte 0E0E0E0E0E0E0E0E0E",
        "--drop-line -1",
        "--drop-line soon",
        "--end-after-start -1",
        "--end-after-start soon",
        "--plateau 900-600",
        "--plateau 600",
        "--plateau 600-900:x",
        "--plateau 600-900:1:2",
        "--delay 300-20",
        "--delay 0-0",
        "--delay 20",
        "--delay 20-300:x",
        "--delay -5-300",
        "--bogus",
        "extra",
    };
    for (const char* line : lines) {
        const ParsedArguments parsed = parse(QString::fromLatin1(line));
        EXPECT_EQ(parsed.outcome, ParsedArguments::Outcome::Error) << line;
        EXPECT_FALSE(parsed.text.isEmpty()) << line;
    }
}

// Asks for help and requires every option name, plus the QRV3_COM1 text, to appear in it.
TEST(SimOptions, HelpDocumentsEveryOption) {
    const ParsedArguments parsed = parse(QStringLiteral("--help"));
    ASSERT_EQ(parsed.outcome, ParsedArguments::Outcome::Help);
    const char* const options[] = {
        "--detector",
        "--channels",
        "--magazine",
        "--counts",
        "--rate",
        "--secondary-rate",
        "--plateau",
        "--peak",
        "--dish-status",
        "--speed",
        "--baud",
        "--delay",
        "--link",
        "--verbose",
        "--silence",
        "--wrong-echo",
        "--split",
        "--split-pause",
        "--lid-open",
        "--detector-removed",
        "--detector-change",
        "--chamber-not-evacuated",
        "--mech-error",
        "--mech-stuck",
        "--count-never-ends",
        "--end-byte",
        "--drop-line",
        "--end-with-start",
        "--end-after-start",
        "--secondary-hv-fails",
        "QRV3_COM1",
    };
    for (const char* option : options) {
        // This is a substring test, so "--split" is also met by "--split-pause", and "--detector"
        // by "--detector-change".
        EXPECT_TRUE(parsed.text.contains(QLatin1String(option))) << option;
    }
}

}  // namespace
}  // namespace automatsim
