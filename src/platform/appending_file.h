#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// A file that records are appended to one at a time and that is kept open between them. Each
// record is handed to the system as it is written, so a crash of the program loses none. The
// file is opened again when a record is for another name, or when the file at the name is no
// longer the one held (removed or replaced meanwhile), so no record goes to a file nobody sees.
class AppendingFile {
public:
    // Appends `bytes` to `filePath`, creating the file when missing. Returns the fault's
    // description ("path: reason") when it cannot be opened or written; the file is then let go
    // and the next append opens it again.
    std::optional<QString> append(const QString& filePath, const QByteArray& bytes);
    void close();
    // The name of the file held open; empty while none is.
    QString heldName() const;

private:
    bool holds(const QString& filePath) const;

    QFile file_;
    // The file held, as the system knows it (device, inode): what is at its name must be it.
    quint64 device_ = 0;
    quint64 inode_ = 0;
};
