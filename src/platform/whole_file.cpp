#include "platform/whole_file.h"

#include <QFile>
#include <QSaveFile>

std::variant<QByteArray, FileFault> ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return FileFault{file.errorString()};
    }
    QByteArray bytes = file.readAll();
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
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.commit()) {
        return FileFault{file.errorString()};
    }
    return std::nullopt;
}
