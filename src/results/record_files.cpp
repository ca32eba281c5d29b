/*
 * Holds the field primitives and record codec that every record file shares, the checks and faults
 * of its readers, and the table that maps a method to its member. Values go through little-endian
 * get and put helpers. EncodeRecord and DecodeRecord drive these helpers from RecordField tables.
 * DecodePositionalSeries chains the count limit, the length check, DecodePositionalRecords and the
 * ResumeDish cap for the positional layouts.
 */
#include "results/record_files.h"

#include "core/dish_grid.h"
#include "core/numbers.h"
#include "platform/cp1250.h"
#include "results/alpha_beta_record_file.h"
#include "results/alpha_par4_record_file.h"
#include "results/alpha_par5_record_file.h"
#include "results/beta_record_file.h"
#include "results/geam_record_file.h"
#include "results/pb210_record_file.h"
#include "results/po210_record_file.h"
#include "results/positional_record_file.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// There is one member per method, and RecordFileMemberOf looks them up by methodId. Only method 8
// has an encoder. The trailing booleans, where given, are remembersLastFile and setsCaption: Po210
// does not remember its last file, and Par4, Pb210 and BETA pass false for setsCaption.
constexpr std::array kMembers{
    RecordFileMember{8, DecodeAlphaBetaRecordFile, EncodeAlphaBetaRecordFile, u"Metoda BETA-ALFA ",
                     u"  Zápis: ", u"Došlo k chybě při čtení/zápisu souboru "},
    // The load action sets the caption of these windows itself once the file is read.
    RecordFileMember{1, DecodeAlphaPar4RecordFile, nullptr, u"", u"",
                     u"Došlo k chybe pri čítaní/zápise súboru ", true, false},
    RecordFileMember{7, DecodePb210RecordFile, nullptr, u"Měření metodou Pb210 ", u" Zápis: ",
                     u"Došlo k chybě při čtení/zápisu souboru ", true, false},
    RecordFileMember{5, DecodeBetaRecordFile, nullptr, u"Měření metodou BETA ", u" Zápis: ",
                     u"Došlo k chybě při čtení/zápisu souboru ", true, false},
    RecordFileMember{3, DecodeAlphaPar5RecordFile, nullptr,
                     u"Metoda ALFA ČSN 75 7611 (odstavec č.5) ", u"  Zápis: ",
                     u"Došlo k chybě při čtení/zápisu souboru "},
    RecordFileMember{6, DecodeGeamRecordFile, nullptr, u"Metoda ALFA - DIAMO GEAM ", u"  Zápis: ",
                     u"Došlo k chybě při čtení/zápisu souboru "},
    RecordFileMember{9, DecodePo210RecordFile, nullptr, u"Metoda ALFA - ČSN 75 7626 (Po210) ",
                     u"  Zápis: ", u"Došlo k chybě při čtení/zápisu souboru ", false},
};

// Pads with zero bytes up to `end` and keeps the bytes already there, so a field can be written
// after a later one.
void grow(QByteArray& bytes, int end) {
    if (bytes.size() < end) {
        bytes.append(end - bytes.size(), '\0');
    }
}

// The array is grown first, so a write may land beyond its current end.
template <typename T>
void put(QByteArray& bytes, int offset, T value) {
    grow(bytes, offset + static_cast<int>(sizeof(T)));
    qToLittleEndian(value, bytes.data() + offset);
}

template <typename T>
T get(QByteArrayView bytes, int offset) {
    return qFromLittleEndian<T>(bytes.data() + offset);
}

QString misfit(const DishGrid& grid, int row, int col) {
    return QStringLiteral("Hodnota „") + grid.cell(row, col) + QStringLiteral("“ v riadku ") +
           QString::number(row) + QStringLiteral(", stĺpci ") + QString::number(col) +
           QStringLiteral(" sa do súboru nezmestí.");
}

}  // namespace

void PutI16(QByteArray& bytes, int offset, qint16 value) {
    put(bytes, offset, value);
}

// The text is encoded first, then cut in bytes and blank-filled: "AB" in a 3-byte field becomes
// "AB" and one blank.
void PutText(QByteArray& bytes, int offset, int width, QStringView text) {
    QByteArray field = cp1250::encode(text).left(width);
    field.append(width - field.size(), ' ');
    grow(bytes, offset + width);
    std::memcpy(bytes.data() + offset, field.constData(), static_cast<std::size_t>(width));
}

qint16 GetI16(QByteArrayView bytes, int offset) {
    return get<qint16>(bytes, offset);
}

float GetR4(QByteArrayView bytes, int offset) {
    return std::bit_cast<float>(get<quint32>(bytes, offset));
}

QString GetText(QByteArrayView bytes, int offset, int width) {
    return cp1250::decode(bytes.sliced(offset, width));
}

// Fields are written in table order. At the first value that does not fit, the reason is returned
// and the fields before it stay written.
std::optional<QString> EncodeRecord(QByteArray& bytes, int recordStart,
                                    std::span<const RecordField> fields, const DishGrid& grid,
                                    int row) {
    for (const RecordField& f : fields) {
        const int offset = recordStart + f.offset;
        QString text = grid.cell(row, f.column);
        if (f.type == FieldType::Text) {
            PutText(bytes, offset, f.width, text);
            continue;
        }
        // ParsedSingle fields go through a single first; the others are read as a double.
        const double value =
            f.from == FromCell::ParsedSingle ? double{ParseSingle(text)} : LeadingNumber(text);
        if (f.type == FieldType::R4) {
            // A value beyond a single would be stored as infinity.
            if (!std::isfinite(static_cast<float>(value))) {
                return misfit(grid, row, f.column);
            }
            put(bytes, offset, std::bit_cast<quint32>(static_cast<float>(value)));
        } else if (f.type == FieldType::I2) {
            // An empty result from ToWholeNumber means the value has no qint16 form.
            const auto whole = ToWholeNumber<qint16>(value);
            if (!whole) {
                return misfit(grid, row, f.column);
            }
            put(bytes, offset, *whole);
        } else {
            const auto whole = ToWholeNumber<qint32>(value);
            if (!whole) {
                return misfit(grid, row, f.column);
            }
            put(bytes, offset, *whole);
        }
    }
    return std::nullopt;
}

// Each field overwrites its own column, and columns that no field names keep what the caller put
// there.
void DecodeRecord(QByteArrayView bytes, int recordStart, std::span<const RecordField> fields,
                  QStringList& cells) {
    for (const RecordField& f : fields) {
        const int offset = recordStart + f.offset;
        QString& cell = cells[f.column];
        switch (f.type) {
            case FieldType::Text:
                cell = GetText(bytes, offset, f.width);
                continue;
            case FieldType::R4: {
                const float value = GetR4(bytes, offset);
                switch (f.to) {
                    case ToCell::Whole:
                        cell = FormatNumber(value, u"#####0");
                        break;
                    case ToCell::Thousandths:
                        cell = FormatNumber(value, u"##0.000");
                        break;
                    case ToCell::Fixed2:
                        cell = FormatNumber(value, u"###0.00");
                        break;
                    case ToCell::Exponent:
                        cell = FormatNumber(value, u"0.0000E+00");
                        break;
                    default:
                        cell = GeneralText(value);
                        break;
                }
                continue;
            }
            case FieldType::I2:
            case FieldType::I4: {
                // Both widths are widened to qint32, and an I2 keeps its sign.
                const qint32 value = f.type == FieldType::I2 ? get<qint16>(bytes, offset)
                                                             : get<qint32>(bytes, offset);
                // A sample number below 1, such as 0 or −3, leaves the cell empty; every other
                // target except Whole gives plain decimal digits.
                if (f.to == ToCell::SampleNumber && value < 1) {
                    cell.clear();
                } else if (f.to == ToCell::Whole) {
                    cell = FormatNumber(value, u"#####0");
                } else {
                    cell = QString::number(value);
                }
                continue;
            }
        }
    }
}

// Only values above 500 are replaced: 501 reads as 1, while 0 or a negative word is kept.
qint16 ReadResumeDish(QByteArrayView bytes) {
    constexpr qint16 kMostResumeDish = 500;
    const qint16 resume = GetI16(bytes, 2);
    return resume > kMostResumeDish ? qint16{1} : resume;
}

GridFileFault ShortRecordFile(qsizetype size, int dishes, qsizetype needed) {
    return {QStringLiteral("Súbor je kratší (") + QString::number(size) +
            QStringLiteral(" B), ako vyžaduje ") + QString::number(dishes) +
            QStringLiteral(" misiek (") + QString::number(needed) + QStringLiteral(" B).")};
}

GridFileFault ShortRecordHeader() {
    return {QStringLiteral("Súbor je kratší ako jeho hlavička.")};
}

GridFileFault BeyondLastOffset(int dishes, int mostDishes) {
    return {QStringLiteral("Počet misiek ") + QString::number(dishes) +
            QStringLiteral(" je väčší, ako súbor dovoľuje (najviac ") +
            QString::number(mostDishes) + QStringLiteral(").")};
}

// Row 1 starts at 6 and row 2 at 158.
int PositionalRecordStart(int row) {
    return 6 + kDishRecordSize * (row - 1);
}

// Two dishes put the date at 152 × 2 + 159 = 463.
int PositionalDateOffset(int dishes) {
    return kDishRecordSize * dishes + 159;
}

GridFileRead DecodePositionalSeries(QByteArrayView bytes, int dishes, int columns,
                                    qsizetype needed) {
    if (dishes > kMostPositionalDishes) {
        return BeyondLastOffset(dishes, kMostPositionalDishes);
    }
    // The caller's length may fall short of the date's end, so the larger one counts. For Po210
    // with n = 2, that is 158 × 2 + 175 = 491 bytes against 479 for the date.
    needed = std::max<qsizetype>(needed, PositionalDateOffset(dishes) + kRecordDateLength);
    if (bytes.size() < needed) {
        return ShortRecordFile(bytes.size(), dishes, needed);
    }
    // dateBase is the date offset for 0 dishes, 159, so the layout puts the date at 159 + 152n
    // just as PositionalDateOffset does; its own 214-row limit matches the check above.
    const PositionalLayout layout{.firstRecord = PositionalRecordStart(1),
                                  .recordSize = kDishRecordSize,
                                  .dateBase = PositionalDateOffset(0),
                                  .cols = columns,
                                  .fields = kDishRecordFields};
    GridFileRead read = DecodePositionalRecords(bytes, dishes, layout);
    if (auto* image = std::get_if<GridFileImage>(&read)) {
        // The positional reader took ResumeDish as stored; here it gets the 500 cap.
        image->resumeDish = ReadResumeDish(bytes);
    }
    return read;
}

GridFileFault NoSeriesCountWord(int word) {
    return {QStringLiteral("Počet misiek v hlavičke súboru (") + QString::number(word) +
                QStringLiteral(") nemá žiadna séria."),
            {},
            true};
}

std::optional<GridFileFault> RefusedCountWord(QByteArrayView bytes, int mostWord) {
    if (bytes.size() < 2) {
        return GridFileFault{QStringLiteral("Súbor končí pred počtom misiek."), {}, true};
    }
    // The word is read signed, so a high byte of 128 or more gives a negative word, which is
    // refused.
    const int word = GetI16(bytes, 0);
    if (word < 0 || word > mostWord) {
        return NoSeriesCountWord(word);
    }
    return std::nullopt;
}

// A linear search: the first member with the id wins, and no match gives null.
const RecordFileMember* RecordFileMemberOf(qint16 methodId) {
    for (const RecordFileMember& member : kMembers) {
        if (member.methodId == methodId) {
            return &member;
        }
    }
    return nullptr;
}
