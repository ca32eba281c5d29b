#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <optional>

struct SpectrumCopy;
struct SpectrumPlot;

// What the spectrum window "mca01" does besides drawing, without widgets: the cursor keys, the
// channel-range integral and the .DAT export.

// The old key codes the cursor follows, and the modifier state (1 Shift, 2 Ctrl, 4 Alt).
constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;
constexpr int kModifierCtrl = 2;

// The cursor after a key: Left and Right move it by 1 (no modifier) or 100 (Ctrl alone), not
// below 0; past the last of `channels` it goes round to channel 1, also when a mouse had left it
// at channels + 1. Any other key or modifier leaves it.
qint16 CursorAfterKey(qint16 cursor, int keyCode, int modifiers, int channels);

// The channels of "Integrál" from the texts of "Od:" and "Do:" (leading numbers, halves to even):
// the first at least 1, the last at most the held `channels`, a last below the first makes one
// channel of it. A last of 0 or less sums nothing.
struct IntegralChannels {
    int first = 1;
    int last = 0;
};
IntegralChannels IntegralRange(QStringView from, QStringView to, int channels);

// The integral of each curve over the range, as its label shows it ("########0"), or "OVERFLOW"
// for a sum beyond the 32-bit counts.
std::array<QString, 5> SpectrumIntegrals(const SpectrumPlot& plot, IntegralChannels range);

// The export file's bytes (Windows-1250, CR LF): its own path, the counting time, both HVs and
// the three counts of the copy shown (without a number where the copy has none), then one line
// per held channel with the five curves' counts.
QByteArray SpectrumExportBytes(const SpectrumCopy& spectrum, const QString& path);

// "Export" of the copy shown: asks for a name (kept inside the program folder), confirms
// overwriting, writes the file. The path written, or nothing when the operator cancelled,
// declined or the write failed (then a message says why). Refused once the program is ending
// (RefusedAsProgramEnds), before the name is asked and again after it.
std::optional<QString> ExportSpectrum(const SpectrumCopy& spectrum);
