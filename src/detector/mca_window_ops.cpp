/*
 * Carries out the spectrum window's non-drawing work: cursor moves from keys, integral ranges from
 * typed text, per-curve sums and the .DAT export. IntegralRange turns the typed limits into
 * channels, and SpectrumIntegrals sums each curve of a plot over that range. ExportSpectrum asks
 * for a name, checks for overwriting and writes the bytes built by SpectrumExportBytes.
 */
#include "detector/mca_window_ops.h"

#include "core/numbers.h"
#include "core/program.h"
#include "core/program_end.h"
#include "core/sanitize_name.h"
#include "detector/mca_drawing.h"
#include "platform/cp1250.h"
#include "platform/whole_file.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kCursorStep = 1;
constexpr int kCursorCtrlStep = 100;

// A channel number typed by the operator; beyond any channel it stays beyond (no overflow).
int typedChannel(QStringView text, int channels) {
    // A non-finite value goes beyond the channels when positive; a negative infinity or NaN gives
    // 0.
    const double value = RoundHalfEven(LeadingNumber(text));
    if (!std::isfinite(value)) {
        return value > 0 ? channels + 1 : 0;
    }
    // The clamp to -1..channels + 1 comes before the cast, so "99999999999" with 1024 channels
    // becomes 1025, not an int overflow.
    return static_cast<int>(std::clamp(value, -1.0, static_cast<double>(channels) + 1.0));
}

}  // namespace

qint16 CursorAfterKey(qint16 cursor, int keyCode, int modifiers, int channels) {
    int step = 0;
    // Any other modifier state leaves step at 0, so the key leaves the cursor where it is.
    if (modifiers == 0) {
        step = kCursorStep;
    } else if (modifiers == kModifierCtrl) {
        step = kCursorCtrlStep;
    }
    int moved = cursor;
    if (keyCode == kKeyLeft) {
        // Cursor 50 with Ctrl+Left gives max(-50, 0) = 0.
        moved = std::max(cursor - step, 0);
    } else if (keyCode == kKeyRight) {
        moved = cursor + step;
    }
    // With 1024 channels, cursor 1000 with Ctrl+Right gives 1100, which wraps to 1.
    if (moved > channels) {
        moved = 1;
    }
    return static_cast<qint16>(moved);
}

IntegralChannels IntegralRange(QStringView from, QStringView to, int channels) {
    IntegralChannels range{typedChannel(from, channels), typedChannel(to, channels)};
    // "0" to "5000" over 1024 channels gives 1..1024; "10" to "3" gives 3..3 after the step below.
    range.first = std::max(range.first, 1);
    range.last = std::min(range.last, channels);
    if (range.last < range.first) {
        // When last is 0 or less, first becomes that same value, and the sum loop starting at
        // max(first, 1) runs no channel.
        range.first = range.last;
    }
    return range;
}

std::array<QString, 5> SpectrumIntegrals(const SpectrumPlot& plot, IntegralChannels range) {
    std::array<QString, 5> labels;
    for (int k = 1; k <= kSpectrumCurves; ++k) {
        qint64 sum = 0;
        bool overflow = false;
        for (int c = std::max(range.first, 1); c <= range.last && !overflow; ++c) {
            sum += plot.count(k, c);
            // The sum is kept in 64 bits so that leaving the 32-bit range can be seen; summing
            // stops at the first channel that does so.
            overflow = sum > std::numeric_limits<qint32>::max() ||
                       sum < std::numeric_limits<qint32>::min();
        }
        labels[static_cast<std::size_t>(k - 1)] =
            overflow ? QStringLiteral("OVERFLOW") : FormatNumber(sum, u"########0");
    }
    return labels;
}

QByteArray SpectrumExportBytes(const SpectrumCopy& spectrum, const QString& path) {
    const auto n = [](double value) { return PrintNumberText(value); };
    // A value the copy does not have leaves its line without a number, as its label is empty.
    const auto& beside = spectrum.beside;
    // The member pointer selects one of Beside's values; without Beside the line gets an empty
    // string.
    const auto b = [&](auto SpectrumCopy::Beside::*value) {
        return beside ? n((*beside).*value) : QString();
    };
    const QString crlf = QStringLiteral("\r\n");
    QString text = path + crlf;
    text += QStringLiteral("Cas mereni:") + n(spectrum.measuringTime) + crlf;
    text += QStringLiteral("VN hlavni [V]:") + b(&SpectrumCopy::Beside::mainHv) + crlf;
    text += QStringLiteral("VN vedlejsi [V]:") + b(&SpectrumCopy::Beside::secondaryHv) + crlf;
    text += QStringLiteral("Imp ACO:") + b(&SpectrumCopy::Beside::impAco) + crlf;
    text += QStringLiteral("Imp PRO:") + b(&SpectrumCopy::Beside::impHlav) + crlf;
    text += QStringLiteral("Imp BEN:") + b(&SpectrumCopy::Beside::impVedl) + crlf;
    // A default view is used only for counts; plot.channels is the held count, at most 1024 lines.
    const SpectrumPlot plot = SpectrumPlotOf(spectrum, SpectrumViewState{});
    for (int c = 1; c <= plot.channels; ++c) {
        text += n(c);
        for (int k = 1; k <= kSpectrumCurves; ++k) {
            text += u'\t' + n(plot.count(k, c));
        }
        text += crlf;
    }
    return cp1250::encode(text);
}

std::optional<QString> ExportSpectrum(const SpectrumCopy& spectrum) {
    if (RefusedAsProgramEnds()) {
        return std::nullopt;
    }
    const Program& p = program();
    OperatorDialogs& dialogs = appDialogs();
    // The name cannot leave the program folder nor break the header line; "." becomes "_" too,
    // as the old program did.
    const QString name = SanitizedName(
        dialogs.inputBox(QStringLiteral("Zadejte jméno souboru bez přípony (Přípona je .DAT)"),
                         QStringLiteral("Jméno souboru"), QStringLiteral("AUTOMAT")));
    // The program may have begun to end while the name was asked: no question and no file.
    if (name.isEmpty() || RefusedAsProgramEnds()) {
        return std::nullopt;
    }
    const QString path =
        QFileInfo(p.dataFolder + u'/' + name + QStringLiteral(".DAT")).absoluteFilePath();
    // For an existing file, any answer but Yes cancels without writing.
    if (QFileInfo::exists(path) &&
        dialogs.message(QStringLiteral("Soubor s tímto jménem již existuje. Chcete jej přepsat ?"),
                        QStringLiteral("Pozor ..."), MsgIcon::Question,
                        MsgButtons::YesNo) != MsgAnswer::Yes) {
        return std::nullopt;
    }
    // On a write fault the operator sees the path and the fault's description, and no path is
    // returned.
    if (const auto fault = WriteWholeFile(path, SpectrumExportBytes(spectrum, path))) {
        dialogs.message(QStringLiteral("Soubor %1 nelze zapsat: %2").arg(path, fault->description),
                        QStringLiteral("Chyba"), MsgIcon::Critical);
        return std::nullopt;
    }
    return path;
}
