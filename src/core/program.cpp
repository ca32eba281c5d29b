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

QString resolveDataFolder(const QStringList& arguments) {
    const qsizetype i = arguments.indexOf(QStringLiteral("--data-dir"));
    if (i >= 0 && i + 1 < arguments.size()) {
        return QDir(arguments[i + 1]).absolutePath();
    }
    for (const QString& a : arguments) {
        if (a.startsWith(QStringLiteral("--data-dir="))) {
            return QDir(a.mid(11)).absolutePath();
        }
    }
    const QByteArray env = qgetenv("QRV3_DATA");
    if (!env.isEmpty()) {
        return QDir(QString::fromLocal8Bit(env)).absolutePath();
    }
    return QDir::homePath() + QStringLiteral("/.local/share/qrv3");
}
