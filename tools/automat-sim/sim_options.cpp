/*
 * Builds the automat-sim command line with QCommandLineParser and turns its options into
 * SimOptions: a Scenario with its Faults, plus line pacing, the chunk delay, the link path and
 * verbosity. A small Parser helper checks one option at a time and records only the first failure,
 * so checking goes on past a bad value. The error message names the earliest failure in the order
 * the options are checked here, not the order on the command line. parseArguments returns help
 * text with the epilog, an error text, or the filled options.
 */
#include "sim_options.h"

#include "line_pacer.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <functional>
#include <map>

namespace automatsim {

namespace {

// The automat a user meets without options: a proportional detector, as the BETA method needs,
// and a magazine whose dish 1 holds the background while every other dish holds a source, so
// that a series of background, KCL standard and samples gives a positive efficiency. Rates or
// counts given on the command line start from one rate for every dish instead.
constexpr int DefaultDetector = Proportional;
// The dish 0 entry covers every dish without its own entry, so dish 1 counts 1/s and every other
// dish 9/s. PlainRates starts all dishes at 1/s.
const std::map<int, double> DefaultRates{{0, 9.0}, {1, 1.0}};  // [1/s]
const std::map<int, double> PlainRates{{0, 1.0}};              // [1/s]

// Appended to Qt's generated help text when --help is given.
const char* const Epilog = R"(
LIST is DISH:VALUE[,DISH:VALUE...]; dish 0 stands for every dish without an entry of its own
and for a count with no dish in the measuring position.
WHAT[:TIMES] picks the requests a line fault spoils: WHAT is "all", "probe" (the "U"), "stop"
(06) or a command byte in hex (03, 05, 07, 70, 71, ...); TIMES is how many such requests
(default: every one). When several line faults match, silence goes before a wrong echo, a
wrong echo before a split answer, and a split answer before a late one.
The automat prints the path of its serial line (a pseudo-terminal) on the first line and runs
until it is killed or --drop-line closes the line. Run the program with QRV3_COM1=<that path>
and the serial port set to 1.
)";

// Wraps the parser together with the first error text seen.
struct Parser {
    QCommandLineParser cli;
    QString error;

    void add(const QString& name, const QString& help, const QString& value = {}) {
        cli.addOption(QCommandLineOption(name, help, value));
    }
    // Returns false so a check can end with return fail(...); a later failure never overwrites the
    // first message.
    bool fail(const QString& text) {
        if (error.isEmpty()) {
            error = text;
        }
        return false;
    }
    // An absent option leaves out at its default and counts as success. The value is read in base,
    // so with base 16 "ff" gives 255 and passes, while "100" gives 256 and fails.
    bool integer(const QString& name, int min, int max, int& out, int base = 10) {
        if (!cli.isSet(name)) {
            return true;
        }
        bool ok = false;
        const int value = cli.value(name).toInt(&ok, base);
        if (!ok || value < min || value > max) {
            return fail(QStringLiteral("--%1: bad value \"%2\"").arg(name, cli.value(name)));
        }
        out = value;
        return true;
    }
    // A number above 0, or from 0 on when zero is allowed.
    bool real(const QString& name, bool zeroAllowed, double& out) {
        // A value is accepted only when it is above 0, or exactly 0 where zero is allowed: --speed
        // 0 fails, --late-by 0 passes.
        if (!cli.isSet(name)) {
            return true;
        }
        bool ok = false;
        const double value = cli.value(name).toDouble(&ok);
        if (!ok || !(value > 0 || (zeroAllowed && value == 0))) {
            return fail(QStringLiteral("--%1: bad value \"%2\"").arg(name, cli.value(name)));
        }
        out = value;
        return true;
    }
    // DISH:VALUE pairs; `store` takes the value text and says whether it was good.
    bool list(const QString& name, const std::function<bool(int, const QString&)>& store) {
        // Accepts both repeated options and comma-separated lists. Empty items are skipped, so a
        // trailing comma is harmless. Each item must be exactly DISH:VALUE with dish 0 to 255, and
        // checking stops at the first bad item, after the items before it are stored.
        for (const QString& text : cli.values(name)) {
            for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QStringList parts = item.split(QLatin1Char(':'));
                bool ok = false;
                const int dish = parts.value(0).toInt(&ok);
                if (parts.size() != 2 || !ok || dish < 0 || dish > 255 || !store(dish, parts[1])) {
                    return fail(QStringLiteral("--%1: bad entry \"%2\"").arg(name, item));
                }
            }
        }
        return true;
    }
    // Each occurrence of the option adds one LineFault. "all" leaves request empty, and times
    // stays -1 unless TIMES is given. WHAT is not case sensitive; "probe:3" gives ProbeByte three
    // times, and "70" gives request 0x70.
    bool lineFaults(const QString& name, LineFaultKind kind, std::vector<LineFault>& out) {
        for (const QString& text : cli.values(name)) {
            const QStringList parts = text.split(QLatin1Char(':'));
            LineFault fault{kind, std::nullopt, -1};
            const QString what = parts.value(0).toLower();
            bool ok = true;
            if (what == QLatin1String("probe")) {
                fault.request = ProbeByte;
            } else if (what == QLatin1String("stop")) {
                fault.request = StopByte;
            } else if (what != QLatin1String("all")) {
                const int code = what.toInt(&ok, 16);
                // At most two hex digits, so "170" is rejected even though it parses.
                ok = ok && what.size() <= 2 && code >= 0 && code <= 255;
                fault.request = static_cast<quint8>(code);
            }
            if (ok && parts.size() == 2) {
                // TIMES must be a positive integer; "stop:0" fails.
                fault.times = parts[1].toInt(&ok);
                ok = ok && fault.times > 0;
            }
            if (!ok || parts.size() > 2) {
                return fail(QStringLiteral("--%1: bad value \"%2\"").arg(name, text));
            }
            out.push_back(fault);
        }
        return true;
    }
};

// Fails on text that is not an unsigned number, such as "-5" or "abc".
bool parseCount(const QString& text, quint32& out) {
    bool ok = false;
    out = text.toUInt(&ok);
    return ok;
}

// Zero is a valid rate, a dish that counts nothing; negative rates fail.
bool parseRate(const QString& text, double& out) {
    bool ok = false;
    out = text.toDouble(&ok);
    return ok && out >= 0;
}

// Status bytes are hex with at most two digits: "40" gives 0x40.
bool parseStatus(const QString& text, quint8& out) {
    bool ok = false;
    const int value = text.toInt(&ok, 16);
    out = static_cast<quint8>(value);
    return ok && text.size() <= 2 && value >= 0;
}

}  // namespace

ParsedArguments parseArguments(const QStringList& arguments) {
    Parser p;
    QCommandLineParser& cli = p.cli;
    cli.setApplicationDescription(QStringLiteral(
        "A simulated automat (the alpha/beta sample counter) on a pseudo-terminal, for trying "
        "the program and for its integration tests."));
    cli.addHelpOption();
    p.add(QStringLiteral("detector"),
          QStringLiteral(
              "Detector type reported: 0 none, 1 scintillation, 2 proportional (default)."),
          QStringLiteral("TYPE"));
    p.add(QStringLiteral("channels"),
          QStringLiteral("The program's channel count: 256 (short record, default), 1024 or 4096 "
                         "(long record)."),
          QStringLiteral("N"));
    p.add(QStringLiteral("magazine"), QStringLiteral("Dishes in the magazine: 16 (default) or 32."),
          QStringLiteral("N"));
    p.add(QStringLiteral("counts"),
          QStringLiteral("Main-detector counts of a complete count per dish; a stopped count gets "
                         "its share."),
          QStringLiteral("LIST"));
    p.add(QStringLiteral("rate"),
          QStringLiteral("Main-detector count rate per dish [1/s] over 0:1 (without --rate and "
                         "--counts: 0:9,1:1, dish 1 the background, every other dish a source)."),
          QStringLiteral("LIST"));
    p.add(QStringLiteral("secondary-rate"),
          QStringLiteral("Secondary-channel count rate per dish [1/s] (default 0:0.2)."),
          QStringLiteral("LIST"));
    p.add(QStringLiteral("peak"),
          QStringLiteral("Window channels the main detector's pulses fall into (default 20-120; "
                         "1-256, or 1-1024 with a long record)."),
          QStringLiteral("LOW-HIGH"));
    p.add(QStringLiteral("plateau"),
          QStringLiteral("A detector plateau: no main counts below START V, the full rate from "
                         "END V on (1 % more per 100 V beyond), the secondary channel counting "
                         "from SECONDARY V on (default 0)."),
          QStringLiteral("START-END[:SECONDARY]"));
    p.add(QStringLiteral("dish-status"),
          QStringLiteral("Mechanics status byte in hex after moving a dish into position, per "
                         "dish (40: the dish is not in its position)."),
          QStringLiteral("LIST"));
    p.add(QStringLiteral("speed"),
          QStringLiteral("Counting and mechanics run FACTOR times faster than the instrument's "
                         "(default 1)."),
          QStringLiteral("FACTOR"));
    p.add(QStringLiteral("line"),
          QStringLiteral("The line's settings as the program's port dialog writes them (default "
                         "9600,O,8,1): answers leave no faster than its baud rate, each byte "
                         "taking a start bit, the data bits, the parity bit unless N and the "
                         "stop bits (11 bits at 9600,O,8,1)."),
          QStringLiteral("SETTINGS"));
    p.add(QStringLiteral("baud"),
          QStringLiteral("Answers leave no faster than N baud, whatever --line says (default "
                         "9600; 0: at once)."),
          QStringLiteral("N"));
    p.add(QStringLiteral("delay"),
          QStringLiteral("Each chunk of an answer reaches the program a random MIN to MAX "
                         "milliseconds late, as over a USB adapter or a long line, never "
                         "overtaking the chunk ahead of it; SEED repeats a run (default 1)."),
          QStringLiteral("MIN-MAX[:SEED]"));
    p.add(QStringLiteral("link"),
          QStringLiteral("Also make a symbolic link PATH to the serial line, removed at the end."),
          QStringLiteral("PATH"));
    p.add(QStringLiteral("verbose"), QStringLiteral("Trace every exchange on standard error."));
    p.add(QStringLiteral("silence"),
          QStringLiteral("Fault: those requests are lost (no effect, no answer)."),
          QStringLiteral("WHAT[:TIMES]"));
    p.add(
        QStringLiteral("wrong-echo"),
        QStringLiteral("Fault: the answer's first byte has bit 5 flipped (\"U\" becomes \"u\"); a "
                       "data record comes one byte too long."),
        QStringLiteral("WHAT[:TIMES]"));
    p.add(QStringLiteral("split"),
          QStringLiteral("Fault: answers of two bytes or more come in two halves."),
          QStringLiteral("WHAT[:TIMES]"));
    p.add(QStringLiteral("late"),
          QStringLiteral("Fault: the answers to those requests are held up on the line (see "
                         "--late-by)."),
          QStringLiteral("WHAT[:TIMES]"));
    p.add(QStringLiteral("late-by"),
          QStringLiteral("How long a late answer is held up [s] (default 3.05)."),
          QStringLiteral("SECONDS"));
    p.add(QStringLiteral("split-pause"),
          QStringLiteral("Pause between the halves of a split answer [s] (default 0.5)."),
          QStringLiteral("SECONDS"));
    p.add(QStringLiteral("lid-open"),
          QStringLiteral("Fault: the lid is open; a start is answered 05, detector type + 4."));
    p.add(QStringLiteral("detector-removed"),
          QStringLiteral("Fault: the detector is removed; a start is answered 05 03 and records "
                         "report no detector."));
    p.add(QStringLiteral("detector-change"),
          QStringLiteral("Fault: the next start reports a changed detector (05, TYPE) and starts "
                         "nothing; from then on the automat has that detector."),
          QStringLiteral("TYPE"));
    p.add(QStringLiteral("chamber-not-evacuated"),
          QStringLiteral("Fault: a semiconductor detector whose chamber is not evacuated; a start "
                         "is answered 05 04."));
    p.add(QStringLiteral("mech-error"),
          QStringLiteral("Fault: these status bits (hex) come with every mechanics status byte."),
          QStringLiteral("HEX"));
    p.add(QStringLiteral("mech-stuck"),
          QStringLiteral("Fault: the mechanics acknowledge a command but never send their status "
                         "byte."));
    p.add(QStringLiteral("count-never-ends"),
          QStringLiteral("Fault: a count sends no end byte; only STOP ends it."));
    p.add(QStringLiteral("end-byte"),
          QStringLiteral("Bytes in hex that end a count, in one write (default 0F; 0E: aborted "
                         "by the automat; 0E0E: that twice in one read; up to 8 bytes)."),
          QStringLiteral("HEX"));
    p.add(QStringLiteral("end-with-start"),
          QStringLiteral("Fault: a count ends at once, its end byte going out with the start "
                         "answer in one write (05 0F), as a program that reads late finds them; "
                         "its record counts the set time."));
    p.add(QStringLiteral("end-after-start"),
          QStringLiteral("Fault: a count ends MS milliseconds after its start answer, whatever "
                         "its set time; its record counts the set time."),
          QStringLiteral("MS"));
    p.add(QStringLiteral("secondary-hv-fails"),
          QStringLiteral("Fault: the secondary-HV command (02) is echoed wrong every time and "
                         "its voltage is not taken."));
    p.add(QStringLiteral("drop-line"),
          QStringLiteral("Fault: SECONDS after the first count begins (real seconds, whatever the "
                         "speed) the serial line is closed, as if its cable were pulled out; the "
                         "program's port goes away and automat-sim ends."),
          QStringLiteral("SECONDS"));

    ParsedArguments result;
    // Unknown options and missing values fail here, before --help is looked at, so "--help
    // --bogus" reports an error.
    if (!cli.parse(arguments)) {
        result.outcome = ParsedArguments::Outcome::Error;
        result.text = cli.errorText();
        return result;
    }
    if (cli.isSet(QStringLiteral("help"))) {
        result.outcome = ParsedArguments::Outcome::Help;
        result.text = cli.helpText() + QLatin1String(Epilog);
        return result;
    }
    // A stray positional argument is recorded as an error, but checking goes on so the first
    // failure still wins.
    if (!cli.positionalArguments().isEmpty()) {
        p.fail(QStringLiteral("unexpected argument \"%1\"").arg(cli.positionalArguments().first()));
    }

    SimOptions& options = result.options;
    Scenario& s = options.scenario;
    Faults& f = s.faults;
    s.detectorType = DefaultDetector;
    // The base map is chosen before the lists are read, so --rate entries are added to it: "--rate
    // 3:5" gives {0:1, 3:5}. --counts alone also switches to the plain base.
    s.mainRate = cli.isSet(QStringLiteral("rate")) || cli.isSet(QStringLiteral("counts"))
                     ? PlainRates
                     : DefaultRates;
    p.integer(QStringLiteral("detector"), 0, 255, s.detectorType);
    // Runs on the scenario's own default when --channels is absent. "512" passes the range check
    // but fails this one.
    if (p.integer(QStringLiteral("channels"), 256, 4096, s.channelCount) && s.channelCount != 256 &&
        s.channelCount != 1024 && s.channelCount != 4096) {
        p.fail(QStringLiteral("--channels: 256, 1024 or 4096"));
    }
    // As with channels: the range 16 to 32 first, then only the two allowed sizes.
    if (p.integer(QStringLiteral("magazine"), 16, 32, s.magazineSize) && s.magazineSize != 16 &&
        s.magazineSize != 32) {
        p.fail(QStringLiteral("--magazine: 16 or 32"));
    }
    // Entries are written straight into the scenario's per-dish maps.
    p.list(QStringLiteral("counts"),
           [&](int dish, const QString& text) { return parseCount(text, s.mainCounts[dish]); });
    p.list(QStringLiteral("rate"),
           [&](int dish, const QString& text) { return parseRate(text, s.mainRate[dish]); });
    p.list(QStringLiteral("secondary-rate"),
           [&](int dish, const QString& text) { return parseRate(text, s.secondaryRate[dish]); });
    p.list(QStringLiteral("dish-status"),
           [&](int dish, const QString& text) { return parseStatus(text, s.moveStatus[dish]); });
    if (cli.isSet(QStringLiteral("peak"))) {
        const QStringList bounds = cli.value(QStringLiteral("peak")).split(QLatin1Char('-'));
        bool lowOk = false;
        bool highOk = false;
        // "20-120" gives low 20 and high 120; the window is checked only against 1 to 1024.
        s.peak = {bounds.value(0).toInt(&lowOk), bounds.value(1).toInt(&highOk)};
        if (bounds.size() != 2 || !lowOk || !highOk || s.peak.low < 1 || s.peak.high > 1024 ||
            s.peak.low > s.peak.high) {
            p.fail(
                QStringLiteral("--peak: bad window \"%1\"").arg(cli.value(QStringLiteral("peak"))));
        }
    }
    if (cli.isSet(QStringLiteral("plateau"))) {
        const QString text = cli.value(QStringLiteral("plateau"));
        const QStringList parts = text.split(QLatin1Char(':'));
        const QStringList knee = parts.value(0).split(QLatin1Char('-'));
        bool startOk = false, endOk = false, secondaryOk = true;
        // "1500-1700:1600" gives a knee from 1500 to 1700 V with the secondary channel counting
        // from 1600 V. Without ":SECONDARY" the threshold stays 0, and the plateau is stored only
        // when valid.
        Scenario::Plateau plateau{knee.value(0).toInt(&startOk), knee.value(1).toInt(&endOk), 0};
        if (parts.size() == 2) {
            plateau.secondaryThreshold = parts[1].toInt(&secondaryOk);
        }
        if (parts.size() > 2 || knee.size() != 2 || !startOk || !endOk || !secondaryOk ||
            plateau.kneeStart < 0 || plateau.kneeEnd <= plateau.kneeStart) {
            p.fail(QStringLiteral("--plateau: bad value \"%1\"").arg(text));
        } else {
            s.plateau = plateau;
        }
    }
    p.real(QStringLiteral("speed"), false, s.timing.speed);
    // Read before --baud, so --baud overrides the baud from --line whatever their order, while the
    // bits per byte still come from --line.
    if (cli.isSet(QStringLiteral("line"))) {
        const QString text = cli.value(QStringLiteral("line"));
        if (const auto frame = parseLineFrame(text)) {
            options.baud = frame->baud;
            options.bitsPerByte = frame->bitsPerByte;
        } else {
            p.fail(QStringLiteral("--line: bad value \"%1\"").arg(text));
        }
    }
    p.integer(QStringLiteral("baud"), 0, 4'000'000, options.baud);
    // Milliseconds become seconds: "5-20:7" gives {0.005, 0.020, 7}, and the seed is 1 without
    // ":SEED". MIN may be 0, but MAX must be above 0 and at most 60000.
    if (cli.isSet(QStringLiteral("delay"))) {
        const QString text = cli.value(QStringLiteral("delay"));
        const QStringList parts = text.split(QLatin1Char(':'));
        const QStringList range = parts.value(0).split(QLatin1Char('-'));
        bool minOk = false, maxOk = false, seedOk = true;
        const int min = range.value(0).toInt(&minOk);
        const int max = range.value(1).toInt(&maxOk);
        const uint seed = parts.size() == 2 ? parts[1].toUInt(&seedOk) : 1;
        if (parts.size() > 2 || range.size() != 2 || !minOk || !maxOk || !seedOk || min < 0 ||
            max <= 0 || min > max || max > 60'000) {
            p.fail(QStringLiteral("--delay: bad value \"%1\"").arg(text));
        } else {
            options.delay = {min / 1000.0, max / 1000.0, seed};
        }
    }
    // Gives an empty path when --link is absent.
    options.linkPath = cli.value(QStringLiteral("link"));
    options.verbose = cli.isSet(QStringLiteral("verbose"));

    // All four kinds go into the one vector f.line, in the order silence, wrong echo, split, late.
    p.lineFaults(QStringLiteral("silence"), LineFaultKind::Silence, f.line);
    p.lineFaults(QStringLiteral("wrong-echo"), LineFaultKind::WrongEcho, f.line);
    p.lineFaults(QStringLiteral("split"), LineFaultKind::SplitAnswer, f.line);
    p.real(QStringLiteral("split-pause"), true, f.splitPause);
    p.lineFaults(QStringLiteral("late"), LineFaultKind::Late, f.line);
    p.real(QStringLiteral("late-by"), true, f.lateBy);
    f.lidOpen = cli.isSet(QStringLiteral("lid-open"));
    f.detectorRemoved = cli.isSet(QStringLiteral("detector-removed"));
    if (cli.isSet(QStringLiteral("detector-change"))) {
        int type = 0;
        // Only types 0 to 2 are accepted here, though --detector takes 0 to 255.
        if (p.integer(QStringLiteral("detector-change"), 0, 2, type)) {
            f.detectorChange = type;
        }
    }
    f.chamberNotEvacuated = cli.isSet(QStringLiteral("chamber-not-evacuated"));
    int bits = 0;
    // Read as hex: "C0" gives 192. f.mechanicsErrorBits is set only when the value is good.
    if (p.integer(QStringLiteral("mech-error"), 0, 255, bits, 16)) {
        f.mechanicsErrorBits = static_cast<quint8>(bits);
    }
    f.mechanicsStuck = cli.isSet(QStringLiteral("mech-stuck"));
    f.countNeverEnds = cli.isSet(QStringLiteral("count-never-ends"));
    if (cli.isSet(QStringLiteral("drop-line"))) {
        double seconds = 0;
        // Zero seconds is allowed: the line drops as the first count begins.
        if (p.real(QStringLiteral("drop-line"), true, seconds)) {
            f.dropLineInCount = seconds;
        }
    }
    // Handled before --end-after-start, so when both are given the MS value is the one kept.
    if (cli.isSet(QStringLiteral("end-with-start"))) {
        f.endByteAfterStart = 0.0;
    }
    if (cli.isSet(QStringLiteral("end-after-start"))) {
        double milliseconds = 0;
        if (p.real(QStringLiteral("end-after-start"), true, milliseconds)) {
            // Milliseconds become seconds: 250 gives 0.25.
            f.endByteAfterStart = milliseconds / 1000.0;
        }
    }
    f.secondaryHvRefused = cli.isSet(QStringLiteral("secondary-hv-fails"));
    if (cli.isSet(QStringLiteral("end-byte"))) {
        const QString text = cli.value(QStringLiteral("end-byte"));
        // One to eight pairs of hex digits: "0E0E" gives two bytes, while "F" (odd length) or nine
        // bytes fail. The expression is static, so it is compiled once.
        static const QRegularExpression kHexBytes(QStringLiteral("^([0-9A-Fa-f]{2}){1,8}$"));
        if (kHexBytes.match(text).hasMatch()) {
            f.endBytes = QByteArray::fromHex(text.toLatin1());
        } else {
            p.fail(QStringLiteral("--end-byte: bad value \"%1\"").arg(text));
        }
    }

    // Any recorded failure turns the result into Error; the options filled so far stay in it.
    if (!p.error.isEmpty()) {
        result.outcome = ParsedArguments::Outcome::Error;
        result.text = p.error;
    }
    return result;
}

}  // namespace automatsim
