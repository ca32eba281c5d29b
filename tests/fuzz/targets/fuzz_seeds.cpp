// The seed corpora: small valid files made with the program's own encoders, and the damaged
// shapes the tests use, one file each.
#include "fuzz_program.h"
#include "fuzz_targets.h"

#include "core/config_file.h"
#include "core/dish_grid.h"
#include "core/method_catalogue.h"
#include "core/method_windows.h"
#include "detector/plateau_file.h"
#include "link/measured_data.h"
#include "results/dish_mca_file.h"
#include "results/grid_file.h"
#include "results/mass_correction_file.h"
#include "results/record_files.h"

#include <QDir>
#include <QFile>

#include <cstring>

namespace {

// Writes one target's corpus folder, which the constructor creates with any missing parents; each
// call writes one named file over any earlier one and ends the process if the write fails.
class SeedWriter {
public:
    SeedWriter(const QString& root, const char* target)
        : dir_(QDir(root).filePath(QString::fromLatin1(target))) {
        QDir().mkpath(dir_);
    }
    void operator()(const QString& name, QByteArrayView bytes) const {
        QFile f(QDir(dir_).filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), bytes.size()) != bytes.size()) {
            qFatal("cannot write seed %s", qPrintable(f.fileName()));
        }
    }

private:
    QString dir_;
};

// Puts the selector byte that a target takes as byte 0 ahead of the file's bytes; prefixed(2,
// "ab") is three bytes.
QByteArray prefixed(quint8 select, QByteArrayView bytes) {
    return QByteArray(1, static_cast<char>(select)) + bytes.toByteArray();
}

// Most significant byte first: 3400 at width 4 writes 00 00 0D 48, and width 2 keeps only the low
// two bytes.
void putBigEndian(QByteArray& bytes, int offset, quint32 value, int width) {
    for (int k = 0; k < width; ++k) {
        bytes[offset + k] = static_cast<char>((value >> (8 * (width - 1 - k))) & 0xFF);
    }
}

// A zeroed record of the layout's length for `channels`, with byte 0 set to 1, channel c holding c
// % 7, and fixed values at the secondary, main and time offsets.
QByteArray measuredRecord(int channels) {
    QByteArray bytes(measured_record::length(channels), '\0');
    bytes[0] = 1;
    for (int c = 0; c < channels; ++c) {
        putBigEndian(bytes, measured_record::kChannels + 4 * c, static_cast<quint32>(c % 7), 4);
    }
    putBigEndian(bytes, measured_record::secondaryOffset(channels), 120, 4);
    putBigEndian(bytes, measured_record::mainOffset(channels), 3400, 4);
    putBigEndian(bytes, measured_record::timeOffset(channels), 400, 2);
    return bytes;
}

void filledGrid(DishGrid& grid) {
    // Row 0 is left as it is; cell (2, 1) becomes "21,5" and cell (2, 3) becomes "23", since every
    // column with col % 3 == 1 gets ",5".
    for (int row = 1; row < grid.rows(); ++row) {
        for (int col = 0; col < grid.cols(); ++col) {
            grid.setCell(
                row, col,
                QString::number(row * 10 + col) + QLatin1StringView(col % 3 == 1 ? ",5" : ""));
        }
    }
}

}  // namespace

void WriteFuzzSeeds(const QString& root) {
    {
        const SeedWriter seed(root, "measured_record");
        // 256 channels with a port, MethodId 5; 4096 channels; a record one byte short.
        seed("short", prefixed(4 | 5 << 3, measuredRecord(256)));
        seed("long", prefixed(2 | 4 | 5 << 3, measuredRecord(4096)));
        seed("cut", prefixed(4, measuredRecord(256).chopped(1)));
        // Only the selector, with no record bytes after it.
        seed("demonstration", prefixed(5 << 3, {}));
    }
    {
        const SeedWriter seed(root, "answer_checks");
        seed("start", QByteArray::fromHex("050300000503"));
        // QByteArray::fromHex skips the space, so this is one run of hex digits.
        seed("lid", QByteArray::fromHex("05030000 0505"));
        seed("hv", QByteArray::fromHex("0103060e01"));
        seed("dish", QByteArray::fromHex("090303000d"));
        // The hex bytes followed by a whole 256-channel record.
        seed("record", QByteArray::fromHex("07030000") + measuredRecord(256));
        seed("service", QByteArray::fromHex("0b0000000b0b"));
    }
    // The grid and record seeds below need this Program's method windows; making it also empties
    // the process folder.
    FuzzProgram p;
    {
        const SeedWriter seed(root, "automat_cfg");
        AutomatConfig config;
        seed("defaults", encodeConfig(config));
        config.CommPortNumber = 1;
        config.CommSettings = QStringLiteral("19200,N,8,1");
        config.StandardNames[0] = QStringLiteral("KCl štandard");
        config.StandardRefDate[0] = QStringLiteral("12.12.2026");
        config.ChannelCount = 4096;
        config.MagazineSize = 32;
        seed("settings", encodeConfig(config));
        // The first 100 bytes of the settings encoding.
        seed("short", encodeConfig(config).first(100));
    }
    {
        const SeedWriter seed(root, "grid_file");
        const SeedWriter records(root, "record_files");
        const auto& catalogue = MethodCatalogue();
        for (std::size_t i = 0; i < catalogue.size(); ++i) {
            const MethodRow& row = catalogue[i];
            // The same filter as the targets' method list, so a row without a window or a layout
            // gets no seed.
            if (row.window.isEmpty() || row.layout == nullptr) {
                continue;
            }
            MethodWindow& window = p->methodWindows.get(row.window.toString());
            // Four rows, so filledGrid fills rows 1 to 3.
            window.grid().setRows(4);
            filledGrid(window.grid());
            const QString name = row.window.toString();
            // The grid seed's selector is the catalogue index i.
            seed(name,
                 prefixed(static_cast<quint8>(i),
                          EncodeGridFile(window.grid(), 3, 1, QStringLiteral("12.12.2026 10:00"))));
            const RecordFileMember* member = RecordFileMemberOf(row.id);
            if (member == nullptr) {
                continue;
            }
            // The record targets select among these methods in the catalogue's order.
            int index = 0;
            for (std::size_t j = 0; j < i; ++j) {
                index += catalogue[j].window.isEmpty() || catalogue[j].layout == nullptr ||
                                 RecordFileMemberOf(catalogue[j].id) == nullptr
                             ? 0
                             : 1;
            }
            // Only layouts with an encoder get an "-own" seed; an encode that gives no QByteArray
            // writes none.
            if (member->encode != nullptr) {
                const auto encoded =
                    member->encode(window.grid(), 1, QStringLiteral("12.12.2026 10:00"));
                if (const auto* bytes = std::get_if<QByteArray>(&encoded)) {
                    records(name + QStringLiteral("-own"),
                            prefixed(static_cast<quint8>(index), *bytes));
                }
            }
            // The older layouts by their count word: plain, a mark below zero, none.
            for (const qint16 count : {qint16{3}, qint16{-3}, qint16{0}, qint16{32}}) {
                // 5039 zero bytes, with the 16-character text taking the last 16, from offset 5023
                // to the end.
                QByteArray bytes(5039, '\0');
                PutI16(bytes, 0, count);
                PutI16(bytes, 2, 1);
                PutText(bytes, 5023, 16, u"12.12.2026 10:00");
                records(name + QLatin1Char('-') + QString::number(count),
                        prefixed(static_cast<quint8>(index), bytes));
            }
            // Three dishes with no byte alike nearby, plain and with each layout mark: a field
            // read from the wrong offset shows.
            for (const qint16 count : {qint16{3}, qint16{1027}, qint16{2051}}) {
                // From byte 4 on, each byte is 32 + (k * 7) % 95, a printable character that
                // repeats only every 95 bytes because 7 and 95 share no factor; k = 4 gives 60.
                QByteArray bytes(1200, '\0');
                for (qsizetype k = 4; k < bytes.size(); ++k) {
                    bytes[k] = static_cast<char>(32 + (k * 7) % 95);
                }
                // 1027 is 1024 + 3 and 2051 is 2048 + 3: the same three records under each layout
                // mark.
                PutI16(bytes, 0, count);
                PutI16(bytes, 2, 2);
                records(name + QStringLiteral("-p") + QString::number(count),
                        prefixed(static_cast<quint8>(index), bytes));
            }
        }
    }
    {
        const SeedWriter seed(root, "plateau_file");
        PlateauFileContent c;
        c.detectorType = 1;
        c.slot = 1;
        float counts = 100;
        for (int i = 0; i < plateau_file::kRows; ++i) {
            // The HV rises in steps of 30 from 100, the step the plateau target sets in HvStep.
            c.mainHv[i] = 100.0F + 30.0F * static_cast<float>(i);
            counts += i < 10 ? 100 : i < 20 ? 30 : 120;
            // Only rows 3 to 29 hold counts. They grow by 100 a row for the first ten rows, by 30
            // for the next ten and by 120 after that, so row 3 holds 500.
            c.mainCounts[i] = i >= 3 && i < 30 ? counts : 0;
            c.secondaryHv[i] = 200.0F + 13.0F * static_cast<float>(i);
            c.secondaryCounts[i] = static_cast<float>(i);
        }
        c.proposedHv = 460;
        c.countTime = 100;
        c.secondaryHvValue = 300;
        c.dateText = QByteArrayLiteral("12.12.2026 10.00.00");
        c.methodId = 11;
        seed("clear", EncodePlateauFile(c));
        seed("short", EncodePlateauFile(c).first(2000));
    }
    {
        const SeedWriter seed(root, "mass_correction");
        // Three pairs, so the mass-correction target expects 10 + 8 × 3 = 34 bytes written back;
        // std::get throws if the encoder refuses.
        const MassCorrectionCurve curve{
            {{1.0F, 90.0F}, {20.0F, 70.5F}, {55.0F, 40.0F}}, 4.5F, -0.01F};
        seed("three", std::get<QByteArray>(EncodeMassCorrectionFile(curve)));
        // No pairs: the shortest file, 10 bytes.
        seed("empty", std::get<QByteArray>(EncodeMassCorrectionFile({})));
    }
    {
        const SeedWriter seed(root, "dish_mca");
        RepetitionSpectra received(kSpectrumRepetitions);
        for (int channel = 0; channel < kSpectrumChannels; ++channel) {
            received[0][channel] = channel % 7;
            // Repetition 4 holds the int32 extremes 2147483647 below channel 100 and -1 from there
            // on.
            received[4][channel] = channel < 100 ? 2147483647 : -1;
        }
        const QByteArray whole = spectrumFileBytes(60, received);
        seed("whole", whole);
        // One byte short of kSpectrumFileSize, the size the spectrum target must refuse.
        seed("short", whole.first(kSpectrumFileSize - 1));
    }
    {
        const SeedWriter seed(root, "numbers");
        int n = 0;
        for (const char* text : {"12.5", " -3,25E+02x", "1e400", "1E-400", ".5", "+ 7", "0,000001",
                                 "32767.5", "-2147483648.5", "\xe8\x61s merania 60 [s]"}) {
            // The texts are saved as files 1 to 10 in the order listed.
            seed(QString::number(++n), QByteArrayView(text));
        }
        // A number longer than any field holds: the inputs may grow to its length.
        seed(QStringLiteral("long"), QByteArray(320, '9') + QByteArrayLiteral(".5E+3"));
    }
}
