#pragma once

#include "core/automat_config.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// AUTOMAT.CFG, the binary configuration file in the program folder: positioned little-endian
// fields, a sequential tail whose positions follow the length of the serial settings text, and
// MeasureInterval at byte 4095. Files from the old workstation load unchanged and files written
// here load there.

inline constexpr qint16 kConfigWrite = 1;
inline constexpr qint16 kConfigRead = 2;
inline constexpr qsizetype kConfigMinimumSize = 4097;  // MeasureInterval ends the file

// The fields as the file holds them, no rule applied. Bytes beyond the end of a short file read
// as zero; a text field reads only the bytes that lie within the file. The fields the file does
// not hold (PreviousDetectorType, the second Pb-210 constant) keep the values of `base`.
AutomatConfig decodeConfig(QByteArrayView bytes, const AutomatConfig& base = {});

// The file for `config`, laid over `previous` (the file as it was): every byte the layout does
// not name keeps its old value, and the result is at least kConfigMinimumSize bytes long, new
// bytes zero. Texts are Windows-1250, blank-padded or cut to their width.
QByteArray encodeConfig(const AutomatConfig& config, QByteArrayView previous = {});

// The repairs of values out of range that every read applies (a NaN counts as out of range).
void applyReadRules(AutomatConfig& config);

// The longest interval between measurements and wait after the HV [s] that a read keeps.
inline constexpr qint16 kLongestInterval = 1000;
// The interval between measurements and the wait after the HV: above 1000 s each becomes 10 s.
// Part of every read; the interval dialog applies it too when it opens.
void LimitIntervals(AutomatConfig& config);

// The most minutes on battery that start-up lets stand (more become these).
inline constexpr qint32 kMostUpsMinutesAtStart = 300;

// What every read keeps of an HV limit pair as it is [V]: MIN from minLow to minHigh, MAX from
// 0 (and not below MIN) to maxHigh. "GEAN" as "Alfa 4", the other pair of the same detector.
struct KeptHvLimits {
    qint16 minLow, minHigh, maxHigh;
};
KeptHvLimits KeptHvLimitsOf(AutomatConfig::HvRange AutomatConfig::HvLimitSet::*pair);

// What the supplies deliver [V]: the main HV up to 4500 V, the secondary up to 1500 V.
inline constexpr qint16 kHighestMainHv = 4500;
inline constexpr qint16 kHighestSecondaryHv = 1500;
// High voltages of the standards table outside what the supplies deliver become 0 before a write.
void clampHvTablesForWrite(AutomatConfig& config);

// The highest channel a window may reach: the long record is held as 1024 channels.
inline constexpr qint16 kHighestRoiChannel = 1024;
// The channel windows into 1 <= lower <= upper <= 1024, pair by pair: a lower level below 1
// becomes 1, an upper level below the lower becomes equal to it, then an upper level below 2 or
// above 1024 makes the pair 1 to 1024. Part of normaliseConfig.
void CorrectRoiBounds(AutomatConfig& config);

// The corrections that follow every file access, the magazine size excepted: channel count,
// secondary time, port, dish count, channel windows, UPS minutes. Returns the maximum of the
// transfer progress bar (the data record length for the channel count, plus one).
int normaliseConfig(AutomatConfig& config);

// The uncertainty column of the six method windows that have one: "KSN …" when the method's
// MethodUncertainty is not 0, else "NMP …". A window not made yet is made for it.
void SetUncertaintyHeaders(const AutomatConfig& config);

// Moves program().config between memory and AUTOMAT.CFG: kConfigRead reads (asking for the file
// when it is missing, and ending the program when none is given) and makes the program folder's
// file its owner's alone, as every write leaves it, kConfigWrite writes; any other
// mode touches no file. Then asks for a valid magazine size and applies normaliseConfig. A
// failed access shows the error box and skips the rest: a failed read leaves the configuration
// as it was, a failed write leaves the old file whole.
void ConfigFileIO(qint16 mode);
