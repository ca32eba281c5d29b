#include "core/service_mode.h"

#include "core/program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr qsizetype kCodeFieldLength = 5;  // ServiceCodeField's characters in AUTOMAT.CFG

QString withoutTrailingBlanks(QString text) {
    while (text.endsWith(QLatin1Char(' '))) {
        text.chop(1);
    }
    return text;
}

struct CodeSource {
    std::optional<QString> code;     // what the field is compared with
    std::optional<QString> problem;  // why it is refused or can never match
};

// Reads the code without a word: service mode is asked for often, and start-up reports a
// problem once (ServiceCodeProblem).
CodeSource readServiceCode() {
    const QString fromEnvironment = qEnvironmentVariable(kServiceCodeVariable).trimmed();
    if (!fromEnvironment.isEmpty()) {
        return {fromEnvironment, std::nullopt};
    }
    const QString path =
        QDir(program().dataFolder).filePath(QString::fromLatin1(kServiceCodeFileName));
    const QFileInfo info(path);
    if (!info.isFile()) {
        return {};
    }
    // A code others can read or change unlocks nothing.
    constexpr QFile::Permissions kShared =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    if (info.permissions() & kShared) {
        return {std::nullopt, QStringLiteral("Súbor %1 sa nepoužije: môžu ho čítať alebo meniť aj "
                                             "iní používatelia (chmod 600).")
                                  .arg(path)};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {std::nullopt,
                QStringLiteral("Súbor %1 nie je možné prečítať: %2").arg(path, file.errorString())};
    }
    const QString code = QString::fromUtf8(file.readLine()).trimmed();
    if (code.isEmpty()) {
        return {};
    }
    return {code, std::nullopt};
}

}  // namespace

std::optional<QString> ConfiguredServiceCode() {
    return readServiceCode().code;
}

std::optional<QString> ServiceCodeProblem() {
    const CodeSource source = readServiceCode();
    if (source.problem) {
        return source.problem;
    }
    if (source.code && source.code->size() > kCodeFieldLength) {
        return QStringLiteral(
                   "Servisný kód má viac ako %1 znakov, ktoré pole „Heslo :“ uloží: "
                   "servisný režim sa nezapne.")
            .arg(kCodeFieldLength);
    }
    return std::nullopt;
}

bool IsServiceMode() {
    const std::optional<QString> code = ConfiguredServiceCode();
    // The field is blank-padded to its five characters.
    return code && withoutTrailingBlanks(program().config.ServiceCodeField) == *code;
}
