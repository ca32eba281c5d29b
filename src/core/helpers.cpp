/*
 * Shared helpers: text questions and timed notices go to callbacks in program().requests, which
 * fall back to an empty answer or a plain wait when none is set. File copies go through a partial
 * file beside the target and then a rename, and a message box shows the result.
 */
#include "core/helpers.h"

#include "core/conversions.h"
#include "core/program.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>

QString AskText(const QString& prompt, const QString& title, const QString& preset,
                int lengthLimit) {
    const auto& ask = program().requests.AskText;
    return ask ? ask(prompt, title, preset, lengthLimit) : QString();
}

void PadHex4(QString& text) {
    if (text.size() < 4) {
        // Example: "A3" has size 2, so "00" is prepended, giving "00A3".
        text.prepend(QString(4 - text.size(), QLatin1Char('0')));
    }
}

void ShowNoticeAndWait(const QString& text, float seconds) {
    if (const auto& notice = program().requests.ShowNoticeAndWait) {
        notice(text, seconds);
    } else {
        WaitSeconds(seconds);
    }
}

int CopyFileToPath(const QString& source, const QString& target) {
    const QString from = source.trimmed();
    const QString to = target.trimmed();
    bool ok = false;
    if (QFileInfo(from).isFile()) {
        // Copy beside the target first, so a failed copy never destroys the file it replaces.
        const QString partial = to + QStringLiteral(".copy-partial");
        // QFile::copy refuses to overwrite, so a partial file left by an earlier failed copy has
        // to go first.
        QFile::remove(partial);
        if (QFile::copy(from, partial)) {
            std::error_code ec;
            // The error_code overload reports failure instead of throwing, and rename replaces an
            // existing target in one step.
            std::filesystem::rename(QFile::encodeName(partial).toStdString(),
                                    QFile::encodeName(to).toStdString(), ec);
            ok = !ec;
            if (!ok) {
                QFile::remove(partial);
            }
        }
    }
    if (ok) {
        appDialogs().message(
            QStringLiteral("Súbor ") + source + QStringLiteral(" bol prekopírovaný do ") + target,
            QStringLiteral("Oznámenie"), MsgIcon::Information);
        return 1;
    }
    appDialogs().message(
        QStringLiteral("Súbor") + source + QStringLiteral(" nie je možné kopírovať."),
        QStringLiteral("Chyba"), MsgIcon::Critical);
    return 0;
}

QString DotsToSlashes(QString& text) {
    text.replace(QLatin1Char('.'), QLatin1Char('/'));
    return text;
}

void SendKeysToActive(const QString& keys, qint16 wait) {
    // Any non-zero wait is passed on as true.
    appDesktop().sendKeys(keys, wait != 0);
}
