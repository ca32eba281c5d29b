#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What each command of the log read: its own echo (the start: its echo, then the end byte;
// the data record: a record; STOP: at most the end byte of the count it met), never another
// exchange's bytes. Returns the lines that break it.
inline QStringList foreignAnswers(const QByteArray& log) {
    static const QRegularExpression number(QStringLiteral("\\d+"));
    static const QRegularExpression stamp(
        QStringLiteral("\\s*\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d\\s*$"));
    QStringList wrong;
    int code = -1;
    int answers = 0;
    for (const QByteArray& raw : log.split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        const bool out = line.startsWith(QLatin1String("PC -> AUTOMAT :"));
        const bool in = line.startsWith(QLatin1String("AUTOMAT -> PC :"));
        if (!out && !in) {
            continue;
        }
        const QString bytes = line.mid(15).remove(stamp);
        const int first = number.match(bytes).captured().toInt();
        if (out) {
            code = first;
            answers = 0;
            continue;
        }
        ++answers;
        bool own = false;
        if (code == 7) {
            own = answers == 1 && bytes.contains(QLatin1String(" ... "));
        } else if (code == 5) {
            own = answers == 1 ? first == 5 : answers == 2 && bytes == QLatin1String("15");
        } else if (code == 112 || code == 113) {
            // The mechanics' echo, then their status byte (no fault here: 0).
            own = answers == 1 ? first == code : answers == 2 && bytes == QLatin1String("0");
        } else if (code == 6) {
            // STOP's answer is not logged; a count's end byte that came ahead of it is.
            own = answers == 1 && (bytes == QLatin1String("15") || bytes == QLatin1String("14"));
        } else {
            own = answers == 1 && bytes == QString::number(code);
        }
        if (!own) {
            wrong << QStringLiteral("after %1: %2").arg(code).arg(line);
        }
    }
    return wrong;
}
