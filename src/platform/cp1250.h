#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// Windows-1250, the code page of every file and text the old workstation wrote.
// Inside the program all text is QString; conversion happens only at the file and line boundary.
namespace cp1250 {

// Characters without a Windows-1250 byte become '?'.
QByteArray encode(QStringView text);
// Every byte maps to a character; the five bytes the code page leaves undefined map to U+0081,
// U+0083, U+0088, U+0090 and U+0098, so any byte string survives a round trip.
QString decode(QByteArrayView bytes);

// The byte for one character, or nothing when the code page has none.
std::optional<char> encodeChar(QChar c);

}  // namespace cp1250
