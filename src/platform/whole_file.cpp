/*
 * Reads and writes whole files and reports each failure as a FileFault carrying the device's error
 * text. Writing goes through QSaveFile, so the target is replaced only when commit succeeds after
 * every byte has been written. RestrictToOwner removes the group and other permission bits from an
 * existing file.
 */
#include "platform/whole_file.h"

#include <QFile>
#include <QSaveFile>

std::variant<QByteArray, FileFault> ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return FileFault{file.errorString()};
    }
    QByteArray bytes = file.readAll();
    // readAll itself cannot tell a failed read from an empty file; the device's error state tells
    // them apart.
    if (file.error() != QFileDevice::NoError) {
        return FileFault{file.errorString()};
    }
    return bytes;
}

std::optional<FileFault> WriteWholeFile(const QString& path, QByteArrayView bytes,
                                        FileAccess access) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return FileFault{file.errorString()};
    }
    // The temporary file takes the old file's mode; the rename gives it to the file.
    if (access == FileAccess::OwnerOnly &&
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return FileFault{file.errorString()};
    }
    // Returning before commit leaves the temporary file uncommitted, so the target keeps its old
    // content.
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.commit()) {
        return FileFault{file.errorString()};
    }
    return std::nullopt;
}

std::optional<FileFault> RestrictToOwner(const QString& path) {
    constexpr QFileDevice::Permissions kOwner =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                 QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                 QFileDevice::WriteOther | QFileDevice::ExeOther;
    QFile file(path);
    const QFileDevice::Permissions now = file.permissions();
    // With no group or other bits set there is nothing to change, and the file is not touched.
    if ((now & kOthers) == 0) {
        return std::nullopt;
    }
    // The owner's bits alone: the "user" flags say what this process may do, not the owner.
    if (!file.setPermissions(now & kOwner)) {
        return FileFault{file.errorString()};
    }
    return std::nullopt;
}
