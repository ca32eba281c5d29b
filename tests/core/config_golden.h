/*
 * Builds reference AUTOMAT.CFG images by writing each field low byte first at its 1-based position
 * from the layout table, without using the program's own reader or writer, and builds the
 * AutomatConfig record that holds the same values. Image wraps a QByteArray that grows with zero
 * bytes whenever a write reaches past its end. knownConfig gives the record, writeKnownFields lays
 * the same values into an image, and knownFile joins the two. Every field after the settings text
 * moves by that text's length L, except MeasureInterval, which stays at 4096. kNames and kDates
 * keep each text next to its hand-written bytes, so the record and the image use identical values.
 */
#pragma once

// AUTOMAT.CFG images built by hand from the file's layout table (1-based positions, as the
// table gives them), independent of the program's reader and writer, and the record with the
// same known values.

#include "core/automat_config.h"

#include <QByteArray>
#include <QString>

#include <bit>
#include <cstdint>

namespace golden {

// Positions are 1-based, and each write subtracts 1 to get the offset. Writes only overwrite or
// extend, so bytes that no field names keep whatever the image started with.
class Image {
public:
    // 4097 zero bytes by default, so the last field at positions 4096-4097 fits exactly. A fill
    // byte such as 0xAA marks the bytes that no write touches.
    explicit Image(qsizetype size = 4097, char fill = '\0') : bytes(size, fill) {}
    // Starts from an existing file, so later writes lay fields over its bytes and model writing
    // over a previous file.
    explicit Image(QByteArray start) : bytes(std::move(start)) {}

    // The cast to unsigned keeps the two's-complement bits for the shifts in put. For example, -1
    // is written as FF FF.
    void i16(int position, qint16 v) { put(position, static_cast<quint16>(v), 2); }
    void i32(int position, qint32 v) { put(position, static_cast<quint32>(v), 4); }
    // Writes the float's four-byte object representation, low byte first.
    void f32(int position, float v) { put(position, std::bit_cast<quint32>(v), 4); }
    // grow runs first so the whole span already exists, and replace then swaps a range of the same
    // size without changing the array's length.
    void raw(int position, const QByteArray& b) {
        grow(position - 1 + b.size());
        bytes.replace(position - 1, b.size(), b);
    }

    QByteArray bytes;

private:
    // Only pads the end with zero bytes and never truncates, so a previous file longer than the
    // layout keeps its length.
    void grow(qsizetype size) {
        if (bytes.size() < size) {
            bytes.append(QByteArray(size - bytes.size(), '\0'));
        }
    }
    // Stores the `width` low-order bytes of v, least significant first. For example, i16(7, 150)
    // puts 0x96 at offset 6 and 0x00 at offset 7.
    void put(int position, quint32 v, int width) {
        grow(position - 1 + width);
        for (int i = 0; i < width; ++i) {
            bytes[position - 1 + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    }
};

// Texts with their Windows-1250 bytes written out by hand, blank-padded to the field's width.
struct KnownText {
    // Already padded with blanks to the field's full width, so it matches what a reader returns
    // without trimming.
    QString text;
    QByteArray cp1250;
};
// Each entry is exactly 20 bytes, the width of a name field. For example, "Sr-90" is 5 bytes plus
// 15 blanks. The fourth entry is all blanks.
inline const KnownText kNames[5] = {
    {QStringLiteral(u"Čierny štandard     "),
     QByteArray::fromHex("C8696572 6E79209A 74616E64 617264") + QByteArray(5, ' ')},
    {QStringLiteral(u"Am-241 žiarič       "),
     QByteArray::fromHex("416D2D32 3431209E 69617269 E8") + QByteArray(7, ' ')},
    {QStringLiteral("Sr-90               "), QByteArray("Sr-90") + QByteArray(15, ' ')},
    {QStringLiteral("                    "), QByteArray(20, ' ')},
    {QStringLiteral(u"Ra-226 ôľ           "),
     QByteArray::fromHex("52612D32 323620F4 BE") + QByteArray(11, ' ')},
};
// Each entry is 10 bytes, the width of a date field. The second entry carries trailing blanks and
// the fourth is all blanks.
inline const KnownText kDates[5] = {
    {QStringLiteral("01.02.2020"), QByteArray("01.02.2020")},
    {QStringLiteral("3.4.2021  "), QByteArray("3.4.2021  ")},
    {QStringLiteral("15.12.2019"), QByteArray("15.12.2019")},
    {QStringLiteral("          "), QByteArray(10, ' ')},
    {QStringLiteral("31.12.1999"), QByteArray("31.12.1999")},
};

// Every field a distinct value as the file holds it (no read rule applied).
inline AutomatConfig knownConfig(const QString& settings) {
    // Each value is derived from its field or its index, so a field read from the wrong position
    // shows up as a mismatch.
    AutomatConfig c;
    c.CommPortNumber = 3;
    c.DetectorType = 2;
    c.DishCount = 24;
    c.SecondaryThreshold = 150;
    c.SecondaryTime = 45;
    for (int i = 0; i < 5; ++i) {
        // Example for i = 2: activity 12.5, efficiency 0.75, plateau length 120, slope 3.5, main
        // HV 1200, secondary HV 620.
        c.StandardActivity[i] = 10.5f + static_cast<float>(i);
        c.StandardNames[i] = kNames[i].text;
        c.StandardRefDate[i] = kDates[i].text;
        c.EfficiencyTable[i] = 0.25f * static_cast<float>(i + 1);
        c.PlateauLengthTable[i] = 100.0f + 10.0f * static_cast<float>(i);
        c.PlateauSlopeTable[i] = 1.5f + static_cast<float>(i);
        c.MainHvTable[i] = static_cast<qint16>(1100 + 50 * i);
        c.SecondaryHvTable[i] = static_cast<qint16>(600 + 10 * i);
    }
    c.ServiceCodeField = QStringLiteral("SERV1");
    c.HvSettleSeconds = 30;
    for (int w = 0; w < 8; ++w) {  // window w+1 covers channels 10(w+1) to 100(w+1)
        c.RoiBounds[w] = {static_cast<qint16>(10 * (w + 1)), static_cast<qint16>(100 * (w + 1))};
    }
    c.MethodId = 6;
    c.ProposedHv = 1200;
    c.SecondaryHv = 700;
    c.CombinedAlphaBetaFlag = 1;
    c.RowEfficiency = 0.125f;
    c.MeasuredEfficiency = 0.375f;
    c.UraniumAdditionVolume = 0.5f;
    c.UraniumMassPar4 = 1.25f;
    c.UraniumSpecificActivity = 25.2f;
    c.ConfiguredAlphaPar5Efficiency = 0.21f;
    c.AlphaPar5Spare = -7.5f;
    c.ConfiguredBetaEfficiency = 0.33f;
    c.KclMass = 0.2f;
    c.KclSpecificActivity = 16.3f;
    // The reserved blocks hold distinct patterns, including 00, FF, 7F and 80, so the codec must
    // carry them as raw bytes and not as text.
    c.Reserved340 = QByteArray::fromHex("4142434445");  // "ABCDE"
    c.Reserved345 = QByteArray::fromHex("00FF7F80") + QByteArray(16, 'r');
    c.Reserved365 = QByteArray(19, 's') + QByteArray::fromHex("01");
    c.SlotHvProportional = 1650;
    c.SlotHvScintillation = 850;
    c.SecondaryChannelOn = 1;
    c.ChamberPumpSeconds = 20;
    c.ChamberFillSeconds = 25;
    c.GeamBackgroundTime = 36000.0f;
    c.GeamEfficiency = 28.5f;
    c.GeamBackgroundCounts = 412.0f;
    c.QuantileAlpha = 1.645f;
    c.QuantileBeta = 2.326f;
    c.ChemicalYield = 0.85f;
    c.EfficiencyNoticeMode = -1;
    c.HvLimits.scintAlfa4 = {100, 1200};
    c.HvLimits.propAlfa5 = {600, 2000};
    c.HvLimits.propBeta = {700, 2100};
    c.HvLimits.secondary = {350, 900};
    c.HvLimits.scintGean = {200, 1300};
    c.UraniumStandardMass = 0.75f;
    c.UraniumStandardSpecificActivity = 25.4f;
    c.GeamEnabled = -1;
    c.EfficiencyNoticeModePar5 = 0;
    c.ShowBelowLimit = -1;
    c.ChannelCount = 1024;
    // 70000 is 0x11170 and does not fit in 16 bits, so a two-byte write fails the golden
    // comparison. The read rules bound it to 9999, as BoundsUpsMinutes shows.
    c.UpsMinutes = 70000;  // needs all four bytes
    c.Pb210Enabled = -1;
    c.UpsModeOn = -1;
    c.Pb210Constants[0] = 0.31f;
    // Passed in so that tests can vary the settings length, which moves every later field.
    c.CommSettings = settings;
    c.MagazineSize = 32;
    c.MethodUncertainty = {0.1f, 0.0f, 0.3f, 0.4f, 0.0f, 0.6f};
    c.BetaAlfaEnabled = -1;
    c.Po210Enabled = 0;
    c.Po210SpikeActivity = 12.5f;
    c.AerosolEnabled = -1;
    c.SaveSpectraFlag = -1;
    c.ServiceMeasuringTime = 100;
    c.Beta7613Enabled = -1;
    c.Ra226Enabled = 0;
    c.Ra226Efficiency = 0.29f;
    c.Ra226BackgroundRate = 0.02f;
    c.Ra226BackgroundTime = 60000.0f;
    c.MeasureInterval = 600;
    return c;
}

// knownConfig(settings) laid into `image` at the positions of the layout table; `settings` is
// plain ASCII, so its bytes are its characters.
inline void writeKnownFields(Image& f, const QString& settings) {
    // L is the settings text's length and the shift for every field stored after it.
    const int L = static_cast<int>(settings.size());
    f.i16(1, 3);
    f.i16(3, 2);
    f.i16(5, 24);
    f.i16(7, 150);
    f.i16(9, 45);
    // Each standard takes a 46-byte record from position 11: activity 4, name 20, date 10,
    // efficiency 4, plateau length 4 and slope 4. Record 5 ends at 240, so positions 241-249 are a
    // gap.
    for (int i = 0; i < 5; ++i) {
        const int base = 46 * i;
        f.f32(base + 11, 10.5f + static_cast<float>(i));
        f.raw(base + 15, kNames[i].cp1250);
        f.raw(base + 35, kDates[i].cp1250);
        f.f32(base + 45, 0.25f * static_cast<float>(i + 1));
        f.f32(base + 49, 100.0f + 10.0f * static_cast<float>(i));
        f.f32(base + 53, 1.5f + static_cast<float>(i));
    }
    // The service code fills positions 250-254. Positions 255-257 are a gap before HvSettleSeconds
    // at 258.
    f.raw(250, "SERV1");
    f.i16(258, 30);
    // Channel windows in file order 1, 5, 2, 6, 3, 7, 4, 8.
    const int fileOrder[8] = {1, 5, 2, 6, 3, 7, 4, 8};
    // The k-th pair stores window fileOrder[k], lower bound at 260+4k and upper at 262+4k. For k =
    // 1 that is window 5 at positions 264-267, holding {50, 500} from RoiBounds[4].
    for (int k = 0; k < 8; ++k) {
        f.i16(260 + 4 * k, static_cast<qint16>(10 * fileOrder[k]));
        f.i16(262 + 4 * k, static_cast<qint16>(100 * fileOrder[k]));
    }
    f.i16(292, 6);
    f.i16(294, 1200);
    f.i16(296, 700);
    f.i16(298, 1);
    f.f32(300, 0.125f);
    f.f32(304, 0.375f);
    f.f32(308, 0.5f);
    f.f32(312, 1.25f);
    f.f32(316, 25.2f);
    f.f32(320, 0.21f);
    f.f32(324, -7.5f);
    f.f32(328, 0.33f);
    f.f32(332, 0.2f);
    f.f32(336, 16.3f);
    // Three reserved blocks: 340-344, 345-364 and 365-384. Position 385 is left as a gap.
    f.raw(340, QByteArray::fromHex("4142434445"));
    f.raw(345, QByteArray::fromHex("00FF7F80") + QByteArray(16, 'r'));
    f.raw(365, QByteArray(19, 's') + QByteArray::fromHex("01"));
    // SlotHvProportional is at 386 and SlotHvScintillation at 388. Positions 390-391 are a gap
    // before SecondaryChannelOn at 392.
    f.i16(386, 1650);
    f.i16(388, 850);
    f.i16(392, 1);
    f.i16(394, 20);
    f.i16(396, 25);
    f.f32(398, 36000.0f);
    f.f32(402, 28.5f);
    f.f32(406, 412.0f);
    f.f32(410, 1.645f);
    f.f32(414, 2.326f);
    f.f32(418, 0.85f);
    f.i16(422, -1);
    // Four HV limit pairs as (min, max) at 424-438, in the order scintAlfa4, propAlfa5, propBeta,
    // secondary. The fifth pair, scintGean, sits after the settings text at 524+L.
    f.i16(424, 100);
    f.i16(426, 1200);
    f.i16(428, 600);
    f.i16(430, 2000);
    f.i16(432, 700);
    f.i16(434, 2100);
    f.i16(436, 350);
    f.i16(438, 900);
    f.f32(440, 0.75f);
    f.f32(444, 25.4f);
    f.i16(448, -1);
    f.i16(450, 0);
    // The main HV table fills 452-461 and the secondary HV table 462-471, both as five 16-bit
    // values.
    for (int i = 0; i < 5; ++i) {
        f.i16(452 + 2 * i, static_cast<qint16>(1100 + 50 * i));
        f.i16(462 + 2 * i, static_cast<qint16>(600 + 10 * i));
    }
    f.i16(472, -1);
    f.i16(474, 1024);
    // The only 32-bit integer, at positions 476-479.
    f.i32(476, 70000);
    f.i16(480, -1);
    f.i16(482, -1);
    f.f32(484, 0.31f);
    // A 16-bit length at 488 is followed by L text bytes from 490, and MagazineSize comes right
    // after. With kSettings10, L is 10 and the magazine size is at 500-501.
    f.i16(488, static_cast<qint16>(L));
    f.raw(490, settings.toLatin1());
    f.i16(490 + L, 32);
    // Six floats fill positions 492+L to 515+L.
    const float uncertainty[6] = {0.1f, 0.0f, 0.3f, 0.4f, 0.0f, 0.6f};
    for (int i = 0; i < 6; ++i) {
        f.f32(492 + L + 4 * i, uncertainty[i]);
    }
    // The tail runs from 516+L to the Ra-226 background time at 546+L..549+L. With L = 10 the tail
    // ends at position 559.
    f.i16(516 + L, -1);
    f.i16(518 + L, 0);
    f.f32(520 + L, 12.5f);
    f.i16(524 + L, 200);
    f.i16(526 + L, 1300);
    f.i16(528 + L, -1);
    f.i16(530 + L, -1);
    f.i16(532 + L, 100);
    f.i16(534 + L, -1);
    f.i16(536 + L, 0);
    f.f32(538 + L, 0.29f);
    f.f32(542 + L, 0.02f);
    f.f32(546 + L, 60000.0f);
    // MeasureInterval has a fixed place at 4096-4097 whatever L is. Bytes between the end of the
    // tail and 4095 are never written.
    f.i16(4096, 600);
}

// The image is taken by value, so a caller's starting image, for example one filled with 0xAA, has
// the fields laid over it, and its own bytes come back.
inline QByteArray knownFile(const QString& settings, Image image = Image()) {
    writeKnownFields(image, settings);
    return image.bytes;
}

// ASCII texts of lengths 10 and 20. Their tails therefore differ by 10 bytes.
inline const QString kSettings10 = QStringLiteral("9600,O,8,1");
inline const QString kSettings20 = QStringLiteral("19200,E,7,2,XON/XOFF");

}  // namespace golden
