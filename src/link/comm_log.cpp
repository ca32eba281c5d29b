#include "link/comm_log.h"

#include "core/program.h"
#include "platform/appending_file.h"
#include "platform/cp1250.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kFullListBelow = 100;  // answers shorter than this are logged byte by byte
constexpr int kHeadBytes = 20;       // then the first 20 …
constexpr int kTailBytes = 21;       // … and the last 21 (the old program's off-by-one kept)

void appendValue(QString& list, unsigned char byte) {
    list += QString::number(byte);
    list += QLatin1Char(' ');
}

// The log's name from the result path, as asked for: KOMAUTO.KOM in the program folder, or the
// result file's name with its own extension replaced (a dot in a folder name stays).
QString askedLogPath(const QString& resultFilePath, const QString& programFolder) {
    if (resultFilePath.size() < 4) {
        return programFolder + QStringLiteral("/KOMAUTO.KOM");
    }
    const QFileInfo result(resultFilePath);
    const QString name = result.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    return result.path() + QLatin1Char('/') + base + QStringLiteral(".KOM");
}

// A file of the folder whose name matches `exact`'s without regard to case, else `exact`.
QString existingNameInFolder(const QString& exact) {
    if (QFileInfo::exists(exact)) {
        return exact;
    }
    // Only until the file exists: the first append creates it under the exact name.
    const QFileInfo asked(exact);
    const QDir dir(asked.path());
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& m : entries) {
        if (m.compare(asked.fileName(), Qt::CaseInsensitive) == 0) {
            return dir.filePath(m);
        }
    }
    return exact;
}

// Date mm-dd-yyyy, time hh:mm:ss on the 24-hour clock, a blank and a carriage return.
QString stamp(const QDateTime& when) {
    return when.toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char(' ') +
           when.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" \r");
}

}  // namespace

QString commDirectionText(CommDirection direction) {
    return direction == CommDirection::ToAutomat ? QStringLiteral("PC -> AUTOMAT :")
                                                 : QStringLiteral("AUTOMAT -> PC :");
}

QString commandByteList(QByteArrayView bytes) {
    QString list;
    list.reserve(bytes.size() * 4);
    for (char b : bytes) {
        appendValue(list, static_cast<unsigned char>(b));
    }
    return list;
}

QString answerByteList(QByteArrayView answer, qint16 code) {
    const qsizetype n = answer.size();
    if (n == 0) {
        return QStringLiteral("Nepřišla odpoveď na príkaz č.:") + QString::number(code);
    }
    if (n < kFullListBelow) {
        return commandByteList(answer);
    }
    return commandByteList(answer.first(kHeadBytes)) + QStringLiteral(" ... ") +
           commandByteList(answer.last(kTailBytes));
}

QString commLogLineText(CommDirection direction, const QString& byteList, const QDateTime& when) {
    return commDirectionText(direction) + byteList + QLatin1Char(' ') + stamp(when);
}

QString powerFailureLineText(const QDateTime& when) {
    return QStringLiteral("VÝPADOK NAPÁJANIA ! ") + stamp(when);
}

QByteArray commLogRecordBytes(const QString& lineText) {
    return cp1250::encode(lineText) + QByteArrayLiteral("\r\n");
}

QString commLogFilePath(const QString& resultFilePath, const QString& programFolder) {
    return existingNameInFolder(askedLogPath(resultFilePath, programFolder));
}

std::optional<QString> appendCommLogRecord(const QString& filePath, const QString& lineText) {
    AppendingFile file;
    return file.append(filePath, commLogRecordBytes(lineText));
}

std::optional<QString> appendCommLogLine(const QString& lineText) {
    Program& p = program();
    LinkState& link = p.link;
    // The file held stands for the name asked for while that name stays the same; the file
    // itself is looked at by the append (still there, not replaced).
    const QString asked = askedLogPath(p.run.ResultFilePath, p.dataFolder);
    QString path = link.CommLogFile.heldName();
    if (path.isEmpty() || link.CommLogAskedPath != asked) {
        path = existingNameInFolder(asked);
        link.CommLogAskedPath = asked;
    }
    return link.CommLogFile.append(path, commLogRecordBytes(lineText));
}

std::optional<QString> logCommExchange(CommDirection direction, QByteArrayView bytes, qint16 code) {
    Program& p = program();
    p.link.CommLogText = direction == CommDirection::ToAutomat ? commandByteList(bytes)
                                                               : answerByteList(bytes, code);
    return appendCommLogLine(
        commLogLineText(direction, p.link.CommLogText, p.platform.clock->now()));
}
