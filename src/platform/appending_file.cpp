#include "platform/appending_file.h"

#include <sys/stat.h>

bool AppendingFile::holds(const QString& filePath) const {
    if (!file_.isOpen() || file_.fileName() != filePath) {
        return false;
    }
    struct stat atName {};
    struct stat held {};
    return ::stat(QFile::encodeName(filePath).constData(), &atName) == 0 &&
           ::fstat(file_.handle(), &held) == 0 && atName.st_dev == held.st_dev &&
           atName.st_ino == held.st_ino;
}

std::optional<QString> AppendingFile::append(const QString& filePath, const QByteArray& bytes) {
    if (!holds(filePath)) {
        close();
        file_.setFileName(filePath);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            const QString fault = QStringLiteral("%1: %2").arg(filePath, file_.errorString());
            close();
            return fault;
        }
    }
    if (file_.write(bytes) != bytes.size() || !file_.flush()) {
        const QString fault = QStringLiteral("%1: %2").arg(filePath, file_.errorString());
        close();
        return fault;
    }
    return std::nullopt;
}

void AppendingFile::close() {
    if (file_.isOpen()) {
        file_.close();
    }
    file_.unsetError();
}

QString AppendingFile::heldName() const {
    return file_.isOpen() ? file_.fileName() : QString();
}
