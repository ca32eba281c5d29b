/*
 * Each append asks holds whether the open file is still the one at the path, by name and by the
 * device and inode that fstat gave at opening; if not, it reopens. A failed open, fstat, write or
 * flush closes the file and returns the path with Qt's error text.
 */
#include "platform/appending_file.h"

#include <sys/stat.h>

// One look at the name per record: the file held keeps its identity while it is open.
bool AppendingFile::holds(const QString& filePath) const {
    if (!file_.isOpen() || file_.fileName() != filePath) {
        return false;
    }
    // A failing stat, as for a removed file, counts as not held.
    struct stat atName {};
    return ::stat(QFile::encodeName(filePath).constData(), &atName) == 0 &&
           atName.st_dev == device_ && atName.st_ino == inode_;
}

std::optional<QString> AppendingFile::append(const QString& filePath, const QByteArray& bytes) {
    if (!holds(filePath)) {
        close();
        file_.setFileName(filePath);
        struct stat held {};
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered) ||
            ::fstat(file_.handle(), &held) != 0) {
            // The text is taken before close, whose unsetError would clear it.
            const QString fault = QStringLiteral("%1: %2").arg(filePath, file_.errorString());
            close();
            return fault;
        }
        device_ = held.st_dev;
        inode_ = held.st_ino;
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
