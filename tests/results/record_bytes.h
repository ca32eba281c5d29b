#pragma once

#include <QByteArray>

#include <utility>

// Writes `hex` (little-endian as the file holds it) over the bytes at `offset`.
inline void PlaceHex(QByteArray& bytes, int offset, const char* hex) {
    const QByteArray field = QByteArray::fromHex(hex);
    bytes.replace(offset, field.size(), field);
}

// Builds record-file fixtures byte by byte from their offset tables.
class RecordBytes {
public:
    explicit RecordBytes(int size) : bytes_(size, '\0') {}
    explicit RecordBytes(QByteArray bytes) : bytes_(std::move(bytes)) {}

    // `hex` little-endian as the file holds it, e.g. "0104" for the word 1025.
    RecordBytes& hex(int offset, const char* hex) {
        PlaceHex(bytes_, offset, hex);
        return *this;
    }
    RecordBytes& text(int offset, const QByteArray& text) { return raw(offset, text); }
    RecordBytes& blanks(int offset, int count) { return raw(offset, QByteArray(count, ' ')); }

    QByteArray bytes() const { return bytes_; }
    operator QByteArray() const { return bytes_; }

private:
    RecordBytes& raw(int offset, const QByteArray& field) {
        bytes_.replace(offset, field.size(), field);
        return *this;
    }
    QByteArray bytes_;
};
