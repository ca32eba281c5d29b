// automat-sim: the simulated automat on a pseudo-terminal. Prints the slave path on the first
// line of standard output and serves it until SIGINT, SIGTERM or SIGHUP, or until --drop-line
// closes the line.
#include "pty_transport.h"
#include "sim_options.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <sys/signalfd.h>
#include <csignal>
#include <cstdio>

using namespace automatsim;

namespace {

void printTo(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, bytes.size(), stream);
    std::fflush(stream);
}

// The signals that end the program, taken through a descriptor so the event loop can end
// cleanly (and remove the link) instead of dying inside a handler.
sigset_t endingSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

int main(int argc, char** argv) {
    const sigset_t signals = endingSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("automat-sim"));

    const ParsedArguments parsed = parseArguments(QCoreApplication::arguments());
    switch (parsed.outcome) {
        case ParsedArguments::Outcome::Help:
            printTo(stdout, parsed.text);
            return 0;
        case ParsedArguments::Outcome::Error:
            printTo(stderr,
                    QStringLiteral("automat-sim: %1\nTry automat-sim --help.\n").arg(parsed.text));
            return 2;
        case ParsedArguments::Outcome::Run:
            break;
    }
    const SimOptions& options = parsed.options;

    PtyTransport transport(
        options.scenario,
        PtyTransport::Options{options.baud, {}, options.bitsPerByte, options.delay});
    if (options.verbose) {
        transport.trace = [](const QString& line) { printTo(stderr, line + QLatin1Char('\n')); };
    }
    if (!transport.open()) {
        printTo(stderr, QStringLiteral("automat-sim: %1\n").arg(transport.errorString()));
        return 1;
    }

    const QString link = options.linkPath;
    if (!link.isEmpty()) {
        // Only an old link of ours is replaced, never a file that someone else put there.
        if (QFileInfo(link).isSymLink()) {
            QFile::remove(link);
        }
        if (!QFile::link(transport.slavePath(), link)) {
            printTo(stderr, QStringLiteral("automat-sim: cannot make the link %1\n").arg(link));
            return 1;
        }
    }

    UniqueFd signalFd(signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC));
    if (!signalFd.valid()) {
        printTo(stderr, QStringLiteral("automat-sim: signalfd failed\n"));
        return 1;
    }
    QSocketNotifier onSignal(signalFd.get(), QSocketNotifier::Read);
    QObject::connect(&onSignal, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    QObject::connect(&transport, &PtyTransport::lineDropped, &app, [] {
        printTo(stderr, QStringLiteral("automat-sim: the line was closed (--drop-line)\n"));
        QCoreApplication::quit();
    });

    printTo(stdout, transport.slavePath() + QLatin1Char('\n'));
    const int status = QCoreApplication::exec();
    onSignal.setEnabled(false);
    if (!link.isEmpty()) {
        QFile::remove(link);
    }
    return status;
}
