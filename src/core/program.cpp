/*
 * Keeps a pointer to the one live Program so that free functions reach the shared state through
 * program(). The constructor registers the instance and the destructor clears it, so each test's
 * fresh Program can register in turn. The run queries read only RunVariables. HandledDishRefusal
 * names the row by its grid label and falls back to the number. resolveDataFolder picks the
 * program folder from the arguments, then the environment, then the home folder.
 */
#include "core/program.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>

#include <cassert>

namespace {
Program* current = nullptr;
}

Program::Program(Platform p, QString folder)
    : platform(std::move(p)),
      dataFolder(std::move(folder)),
      UPS(*platform.clock),
      powerSupervision(*platform.clock) {
    // A second Program while one still exists trips this assert.
    assert(current == nullptr && "one Program at a time");
    current = this;
}

Program::~Program() {
    current = nullptr;
}

Program& program() {
    assert(current != nullptr && "no Program exists");
    return *current;
}

bool SeriesBeingMeasured() {
    const RunVariables& run = program().run;
    return run.RunActive || run.StartActive;
}

bool IsSeriesWindow(const QString& window) {
    // An empty name never matches, even while SeriesWindow is empty.
    return SeriesBeingMeasured() && !window.isEmpty() && window == program().run.SeriesWindow;
}

std::optional<int> HandledRowOf(const QString& window) {
    const RunVariables& run = program().run;
    // HandledRow below 1 means the run has not placed its dish yet, so no row is reported.
    if (!run.RunActive || run.HandledRow < 1 || window != run.SeriesWindow) {
        return std::nullopt;
    }
    return run.HandledRow;
}

QString HandledDishRefusal(int row) {
    // The row as the series' grid labels it: in the BETA-ALFA window row 7 of three dishes is
    // "3 beta".
    Program& p = program();
    QString label;
    // The label comes from column 0 only while the series' window is loaded; otherwise, or when
    // that cell is empty, row 7 reads "7".
    if (p.methodWindows.isLoaded(p.run.SeriesWindow)) {
        label = p.methodWindows.get(p.run.SeriesWindow).grid().cell(row, 0);
    }
    if (label.isEmpty()) {
        label = QString::number(row);
    }
    return QStringLiteral(
               "Miska z riadku %1 sa práve meria: jej riadok nie je možné meniť, kým "
               "sa jej meranie neskončí.")
        .arg(label);
}

QString resolveDataFolder(const QStringList& arguments) {
    const qsizetype i = arguments.indexOf(QStringLiteral("--data-dir"));
    // A trailing "--data-dir" with no value after it is ignored and the search goes on.
    if (i >= 0 && i + 1 < arguments.size()) {
        return QDir(arguments[i + 1]).absolutePath();
    }
    for (const QString& a : arguments) {
        if (a.startsWith(QStringLiteral("--data-dir="))) {
            // mid(11) skips the 11 characters of "--data-dir=". A relative path is resolved
            // against the working directory.
            return QDir(a.mid(11)).absolutePath();
        }
    }
    const QByteArray env = qgetenv("QRV3_DATA");
    if (!env.isEmpty()) {
        return QDir(QString::fromLocal8Bit(env)).absolutePath();
    }
    return QDir::homePath() + QStringLiteral("/.local/share/qrv3");
}
