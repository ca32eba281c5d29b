#include "core/service_mode.h"

#include "core/program.h"
#include "platform/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString withoutTrailingBlanks(QString text) {
    while (text.endsWith(QLatin1Char(' '))) {
        text.chop(1);
    }
    return text;
}

}  // namespace

std::optional<QString> ConfiguredServiceCode() {
    const QString fromEnvironment = qEnvironmentVariable(kServiceCodeVariable).trimmed();
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    const QString path =
        QDir(program().dataFolder).filePath(QString::fromLatin1(kServiceCodeFileName));
    const QFileInfo info(path);
    if (!info.isFile()) {
        return std::nullopt;
    }
    // A code others can read or change unlocks nothing.
    constexpr QFile::Permissions kShared =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    if (info.permissions() & kShared) {
        qCWarning(lcFiles) << path << "is ignored: group or others may access it (chmod 600)";
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcFiles) << "cannot read" << path << ":" << file.errorString();
        return std::nullopt;
    }
    const QString code = QString::fromUtf8(file.readLine()).trimmed();
    if (code.isEmpty()) {
        return std::nullopt;
    }
    return code;
}

bool IsServiceMode() {
    const std::optional<QString> code = ConfiguredServiceCode();
    // The field is blank-padded to its five characters.
    return code && withoutTrailingBlanks(program().config.ServiceCodeField) == *code;
}
