// Drives the program's link against a simulated automat in another process (scripts/bench-link
// starts it and sets QRV3_COM1) and reports what the program itself costs: the CPU time it uses
// while it waits out a count, and the time a data record takes beyond its time on the line.
// Not a test: DESIGN.md's targets are under 1 % of one core during a count and a few
// milliseconds (here: under 50 ms for the 16396-byte record) beyond the line time.
#include "core/program.h"
#include "driver_support.h"
#include "link/command_executor.h"
#include "link/measured_data.h"
#include "platform/platform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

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
    parser.addOptions({seconds, baud});
    parser.process(app);
    const int countSeconds = parser.value(seconds).toInt();
    const double simBaud = parser.value(baud).toDouble();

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

    const Measured count = measure([] { return SendAutomatCommand(5, 0, 0); });
    std::printf("count of %d s: %s, %.3f s wall, %.3f s CPU = %.3f %% of one core\n", countSeconds,
                endText(count.end), count.wall, count.cpu, 100.0 * count.cpu / count.wall);

    const Measured transfer = measure([] { return SendAutomatCommand(7, 0, 0); });
    // On the line: the probe's echo and the record, 10 bits a byte as the simulator paces them,
    // each after the simulator's answer delay of 5 ms.
    const double lineSeconds = (1 + measured_record::kLongLength) * 10.0 / simBaud + 2 * 0.005;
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
    return count.end == CommandEnd::Success && transfer.end == CommandEnd::Success ? 0 : 1;
}
