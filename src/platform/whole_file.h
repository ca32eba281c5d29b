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

// Who may read the written file. OwnerOnly (mode 600) for a file holding a secret: the
// temporary file is made owner-only before any byte goes in, so the file never shows its bytes
// to others, and a file that was readable by others is so no longer. KeepMode leaves an existing
// file's mode as it was (a new file gets the usual one).
enum class FileAccess { KeepMode, OwnerOnly };

// Replaces the file with `bytes` through a temporary file beside it, renamed over the old one
// only once complete: a crash, a full disk or a power failure never leaves half a file. Nothing
// when written, else why not; the old file then stays as it was.
std::optional<FileFault> WriteWholeFile(const QString& path, QByteArrayView bytes,
                                        FileAccess access = FileAccess::KeepMode);

// Takes the group's and others' rights away from an existing file; the owner's stay as they are.
// Nothing when the file is its owner's alone (also when it already was), else why not.
std::optional<FileFault> RestrictToOwner(const QString& path);
