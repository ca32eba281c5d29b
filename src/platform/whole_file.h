#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <variant>

// Whole-file reads and writes with every step checked, for the program's own files.

struct FileFault {
    QString description;  // the system's reason, for the operator
};

// The file's bytes, or why they could not be read (also a read that fails after the open).
std::variant<QByteArray, FileFault> ReadWholeFile(const QString& path);

// Replaces the file with `bytes` through a temporary file beside it, renamed over the old one
// only once complete: a crash, a full disk or a power failure never leaves half a file. Nothing
// when written, else why not; the old file then stays as it was.
std::optional<FileFault> WriteWholeFile(const QString& path, QByteArrayView bytes);
