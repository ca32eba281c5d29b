#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// Data records for the tests, laid out from the record's byte table (bytes numbered from 1 in
// the order received), independently of the decoder's own offsets.
struct RecordBytes {
    // 1-based byte numbers of the fields, short record (256 channels) and long (4096).
    struct Table {
        int length;
        int channels;
        int secondary;  // 4 bytes
        int main;       // 4 bytes
        int time;       // 2 bytes, quarter seconds
    };
    static constexpr Table kShort{1036, 256, 1026, 1030, 1034};
    static constexpr Table kLong{16396, 4096, 16386, 16390, 16394};

    static void put(QByteArray& bytes, int byteNo, quint64 value, int width) {
        for (int i = 0; i < width; ++i) {
            bytes[byteNo - 1 + i] = static_cast<char>((value >> (8 * (width - 1 - i))) & 0xFF);
        }
    }

    // Channel k (from 1) occupies bytes 4k-2 to 4k+1.
    static QByteArray build(const Table& t, quint8 detector, const std::vector<quint32>& channels,
                            quint32 secondary, quint32 main, quint16 quarterSeconds) {
        QByteArray bytes(t.length, '\0');
        bytes[0] = static_cast<char>(detector);
        for (int k = 1; k <= t.channels && k <= static_cast<int>(channels.size()); ++k) {
            put(bytes, 4 * k - 2, channels[static_cast<std::size_t>(k - 1)], 4);
        }
        put(bytes, t.secondary, secondary, 4);
        put(bytes, t.main, main, 4);
        put(bytes, t.time, quarterSeconds, 2);
        bytes[t.length - 1] = '\x5A';  // the byte that is not read
        return bytes;
    }

    // Channel k holds k (mod 1000) pulses.
    static std::vector<quint32> ramp(int channels) {
        std::vector<quint32> v(static_cast<std::size_t>(channels));
        for (int k = 1; k <= channels; ++k) {
            v[static_cast<std::size_t>(k - 1)] = static_cast<quint32>(k % 1000);
        }
        return v;
    }
};
