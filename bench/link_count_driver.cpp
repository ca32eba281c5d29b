// Drives the program's link against a simulated automat in another process (scripts/bench and
// scripts/bench-link start it and set QRV3_COM1) and reports what the program itself costs: the
// time a short command exchange takes beyond its time on the line and the CPU time it costs, the
// CPU time it uses while it waits out a count, and the time a data record takes beyond its time
// on the line. Not a test: the targets are a few milliseconds beyond the line time (at most 5 ms
// an exchange), under 0.5 ms of CPU an exchange and under 0.5 % of one core during a count.
// Each figure is also printed as "FIGURE|name|value|unit|target" for scripts/bench.
#include "core/program.h"
#include "driver_support.h"
#include "link/command_executor.h"
#include "link/measured_data.h"
#include "platform/platform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The simulator's own delay from a request's last byte to its answer [s] (automat-sim's
// Timing::answerDelay): the automat's time, not the program's.
constexpr double kSimAnswerDelay = 0.005;

void figure(const char* name, double value, const char* unit, double target) {
    std::printf("FIGURE|%s|%.4g|%s|%g\n", name, value, unit, target);
}

struct Measured {
    CommandEnd end;
    double wall = 0;  // [s]
    double cpu = 0;   // [s]
};

template <typename F>
Measured measure(F&& call) {
    QElapsedTimer timer;
    const double cpuBefore = cpuSeconds();
    timer.start();
    const CommandEnd end = call();
    const double wall = timer.nsecsElapsed() / 1e9;
    return {end, wall, cpuSeconds() - cpuBefore};
}

const char* endText(CommandEnd end) {
    switch (end) {
        case CommandEnd::Success:
            return "success";
        case CommandEnd::Refused:
            return "refused";
        case CommandEnd::ProbeFailed:
            return "probe failed";
        case CommandEnd::NoAnswer:
            return "no answer";
        case CommandEnd::FailureExit:
            return "failure exit";
        case CommandEnd::Stopped:
            return "stopped";
        case CommandEnd::EndedByAnswer:
            return "ended by the automat";
        case CommandEnd::CountOverrun:
            return "overrun";
        case CommandEnd::LineLost:
            return "line lost";
        case CommandEnd::Demonstration:
            return "demonstration";
        case CommandEnd::OtherChannelCount:
            return "record of another channel count";
        case CommandEnd::CountNotStopped:
            return "a count left running not stopped";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The link's cost during a count and a long record, against automat-sim on QRV3_COM1."));
    parser.addHelpOption();
    const QCommandLineOption seconds(QStringLiteral("seconds"),
                                     QStringLiteral("Counting time [s] (default 20)."),
                                     QStringLiteral("S"), QStringLiteral("20"));
    const QCommandLineOption baud(QStringLiteral("sim-baud"),
                                  QStringLiteral("The simulator's pacing [baud] (default 9600)."),
                                  QStringLiteral("N"), QStringLiteral("9600"));
    const QCommandLineOption bits(
        QStringLiteral("sim-bits"),
        QStringLiteral("Bits a byte takes on the simulator's line (default 11: 9600,O,8,1)."),
        QStringLiteral("N"), QStringLiteral("11"));
    const QCommandLineOption exchanges(
        QStringLiteral("exchanges"),
        QStringLiteral("Short command exchanges to time (default 40)."), QStringLiteral("N"),
        QStringLiteral("40"));
    parser.addOptions({seconds, baud, bits, exchanges});
    parser.process(app);
    const int countSeconds = parser.value(seconds).toInt();
    const double simBaud = parser.value(baud).toDouble();
    const double byteSeconds = parser.value(bits).toDouble() / simBaud;  // [s]
    const int exchangeCount = std::max(1, parser.value(exchanges).toInt());

    QTemporaryDir folder;
    Platform platform = makeSystemPlatform();
    platform.dialogs = std::make_unique<PrintedDialogs>();
    Program program(std::move(platform), folder.path());
    program.platform.serial->setPortNumber(1);
    program.config.CommPortNumber = 1;
    program.config.ChannelCount = 1024;  // the simulator runs with --channels 1024
    program.config.DetectorType = 1;
    program.config.MethodId = 5;
    program.config.RoiBounds[3] = {20, 120};
    program.counts.MeasuringTime = static_cast<qint16>(countSeconds);

    const auto value = commandValueBytes(static_cast<qint16>(countSeconds));
    if (SendAutomatCommand(3, value.high, value.low) != CommandEnd::Success) {
        std::fprintf(stderr, "the automat did not take the counting time\n");
        return 1;
    }

    // A sequence of short commands after the first: each is the probe's "U" and its echo, then
    // 03 hi lo and its echo. On the pseudo-terminal the program's bytes arrive at once; the line
    // time is the simulator's two answer delays and two paced answer bytes.
    CommandEnd exchangeEnd = CommandEnd::Success;
    const Measured series = measure([&] {
        for (int i = 0; i < exchangeCount && exchangeEnd == CommandEnd::Success; ++i) {
            exchangeEnd = SendAutomatCommand(3, value.high, value.low);
        }
        return exchangeEnd;
    });
    const double exchangeLine = 2 * (kSimAnswerDelay + byteSeconds);
    const double exchangeWall = series.wall / exchangeCount;
    std::printf(
        "%d short exchanges (probe and 03): %s, %.2f ms each, %.2f ms on the line, %.2f ms "
        "beyond it, %.2f ms CPU each\n",
        exchangeCount, endText(series.end), 1000 * exchangeWall, 1000 * exchangeLine,
        1000 * (exchangeWall - exchangeLine), 1000 * series.cpu / exchangeCount);
    figure("exchange beyond the line time", 1000 * (exchangeWall - exchangeLine), "ms", 5);
    figure("CPU per short exchange", 1000 * series.cpu / exchangeCount, "ms", 0.5);

    const Measured count = measure([] { return SendAutomatCommand(5, 0, 0); });
    std::printf("count of %d s: %s, %.3f s wall, %.3f s CPU = %.3f %% of one core\n", countSeconds,
                endText(count.end), count.wall, count.cpu, 100.0 * count.cpu / count.wall);
    figure("CPU of a counting wait, no window", 100.0 * count.cpu / count.wall, "%", 0.5);

    const Measured transfer = measure([] { return SendAutomatCommand(7, 0, 0); });
    // On the line: the probe's echo and the record as the simulator paces them, each after its
    // answer delay.
    const double lineSeconds =
        (1 + measured_record::kLongLength) * byteSeconds + 2 * kSimAnswerDelay;
    std::printf(
        "record of %d bytes: %s, %.3f s wall, %.3f s on the line, %.1f ms beyond it, "
        "%.3f s CPU\n",
        static_cast<int>(program.link.AnswerBuffer.size()), endText(transfer.end), transfer.wall,
        lineSeconds, 1000.0 * (transfer.wall - lineSeconds), transfer.cpu);

    QElapsedTimer decodeTimer;
    decodeTimer.start();
    const MeasuredDataEnd decoded = DecodeMeasuredData();
    std::printf("decode with SPEKTRUM.spk: %s, %.2f ms\n",
                decoded == MeasuredDataEnd::Decoded ? "decoded" : "not decoded",
                decodeTimer.nsecsElapsed() / 1e6);
    std::printf("%s\n", qPrintable(program.statusBar.text(1)));
    return series.end == CommandEnd::Success && count.end == CommandEnd::Success &&
                   transfer.end == CommandEnd::Success
               ? 0
               : 1;
}
