/*
 * Turns a measured plateau curve into a working point. Least-squares lines are fitted over sliding
 * windows of rows, and the flattest rising window that passes the method's HV bound is chosen. The
 * plateau is then widened to the farthest rows within 10 % of that line, and the working row is
 * taken a third of the way along it. The standard's activity is decayed to today by the slot's
 * half-life to give an efficiency, and beta methods also search the secondary cells for the row
 * before their counts reach a threshold. Each failure returns early with its outcome and the
 * fields filled so far.
 */
#include "detector/plateau_evaluation.h"

#include "core/numbers.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Beyond this HV an alpha plateau is taken as the discharge region, not the plateau [V].
constexpr float kAlphaHvBound = 2700.0F;
// A row lies on the chosen line when its counts differ from the line's value by at most this
// percentage of that value.
constexpr float kOnLinePercent = 10.0F;
// Starting value for the smallest slope, so any candidate slope at or below it replaces it; when
// no candidate is eligible, the centre stays 0.
constexpr float kNoSlope = 1000000.0F;

bool onLine(const PlateauEvaluation& r, float hv, float counts) {
    const float line = r.lineAt(hv);
    // A zero line value would divide by zero, so such a row never counts as on the line.
    if (line == 0.0F) {
        return false;
    }
    // With the line at 1000, counts of 1090 deviate 9 % and lie on it; counts of 1110 deviate 11 %
    // and do not.
    return std::fabs((counts - line) / line) * 100.0F <= kOnLinePercent;
}

}  // namespace

void LinearFit(const std::array<float, 101>& x, const std::array<float, 101>& y, float& intercept,
               float& slope, int first, int last) {
    const int n = last - first + 1;
    if (n <= 0) {
        return;
    }
    // The outputs are cleared only once at least one row is fitted, so a degenerate fit below
    // reports 0 and 0.
    intercept = 0;
    slope = 0;
    float sx = 0, sxx = 0, sy = 0, sxy = 0;
    for (int i = first; i <= last; ++i) {
        sx += x.at(i);
        sxx += x.at(i) * x.at(i);
        sy += y.at(i);
        sxy += x.at(i) * y.at(i);
    }
    // d is n·Σx² − (Σx)², zero for a single row or for equal x values; for x of 100, 110 and 120
    // it is 3·36500 − 330² = 600.
    const float d = static_cast<float>(n) * sxx - sx * sx;
    if (d == 0.0F) {
        return;
    }
    intercept = (sxx * sy - sx * sxy) / d;
    slope = (static_cast<float>(n) * sxy - sx * sy) / d;
}

double StandardHalfLifeDays(int slot) {
    switch (slot) {
        case 1:
        case 2:
        case 4:
            return 432.2 * 365;  // Am-241
        case 3:
            return 28.6 * 365;  // Sr-90
        case 5:
            return 3.779 * 365;  // Tl-204
        default:
            return 0;
    }
}

int MinimumPlateauWidth(int detectorType, int methodId) {
    if (detectorType == 1) {
        return 120;
    }
    if (detectorType == 2) {
        const bool beta = methodId == 5 || methodId == 7 || methodId == 15 || methodId == 17;
        return beta ? 300 : 250;
    }
    return 150;
}

bool IsBetaPlateauMethod(int methodId) {
    return methodId == 5 || methodId == 7 || methodId == 12 || methodId == 15 || methodId == 17;
}

std::optional<QDate> ReadStandardDate(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{1,2})[./](\d{1,2})[./](\d{4})\s*$)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // QDate takes year, month, day, the reverse of the typed order; an impossible date, such as
    // the 31st of a 30-day month, is invalid and gives nothing.
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(),
                     match.captured(1).toInt());
    if (!date.isValid()) {
        return std::nullopt;
    }
    return date;
}

PlateauEvaluation ComputePlateauEvaluation(const PlateauEvaluationInput& in) {
    PlateauEvaluation r;
    if (in.methodId == 8) {
        r.outcome = PlateauOutcome::Refused;
        return r;
    }
    const auto& hv = in.hv;
    const auto& counts = in.counts;
    // On an early failure, slope and intercept keep the caller's values unless the window fits
    // below have already overwritten them.
    r.slope = in.slopeOnEntry;
    r.intercept = in.interceptOnEntry;

    r.minimumWidth = MinimumPlateauWidth(in.detectorType, in.methodId);
    // A zero step was a division fault the old program skipped, leaving the half-width 0; a
    // negative step (a plateau file with its limits reversed) is treated the same.
    const int b = in.hvStep > 0 ? (r.minimumWidth / in.hvStep) / 2 : 0;
    r.halfWidth = b;

    // e is the last row with any counts, or 100 when every row is empty.
    int e = 100;
    for (int i = 100; i >= 1; --i) {
        if (counts[i] > 0) {
            e = i;
            break;
        }
    }
    // a is the first row that, together with its successor, has more than 5 counts, or 1 when no
    // row does; if it lies at or after e, the range is reset to b + 1 to 99 − b.
    int a = 1;
    for (int i = 1; i <= 99; ++i) {
        if (counts[i] > 5 && counts[i + 1] > 5) {
            a = i;
            if (a >= e) {
                a = b + 1;
                e = 99 - b;
            }
            break;
        }
    }

    struct Candidate {
        float slope, intercept;
        int centre;
    };
    std::vector<Candidate> candidates;
    // Centres run so that each window stays within a to e. Each fit overwrites r.slope and
    // r.intercept, and every slope is recorded in windowSlopes, but only rising slopes become
    // candidates.
    for (int c = a + b; c <= e - b; ++c) {
        LinearFit(hv, counts, r.intercept, r.slope, c - b + 1, c + b - 1);
        r.windowSlopes.emplace_back(c, r.slope);
        if (r.slope > 0) {
            candidates.push_back({r.slope, r.intercept, c});
        }
    }
    if (candidates.empty()) {
        r.outcome = PlateauOutcome::NoWorkingPoint;
        return r;
    }

    float m = kNoSlope, q = 0;
    int d = 0;
    // The flattest candidate wins, and because of <= a later window of equal slope replaces an
    // earlier one. Non-beta methods skip centres above 2700 V.
    for (const auto& cand : candidates) {
        if (cand.slope <= m &&
            (IsBetaPlateauMethod(in.methodId) || hv[cand.centre] <= kAlphaHvBound)) {
            m = cand.slope;
            q = cand.intercept;
            d = cand.centre;
        }
    }
    r.slope = m;
    r.intercept = q;
    r.centre = d;
    int s = d - b;
    // With b = 0 the window is a single row, so s equals t and no plateau can be determined.
    int t = std::min(d + b, 100);
    if (s >= t) {
        r.outcome = PlateauOutcome::CannotDetermine;
        return r;
    }
    // No window passed the selection (every centre above the alpha bound): the old evaluation
    // went on from centre 0 and could widen that to rows before the first, so it stops here.
    if (d == 0) {
        r.outcome = PlateauOutcome::NoWorkingPoint;
        return r;
    }
    // From here 1 <= s <= t <= 100: d - b >= a >= 1 and d + b <= e <= 100.

    // Widen to the farthest rows still on the line; the rows between need not lie on it.
    for (int row = 1; row <= s; ++row) {
        // The first on-line row counting up from row 1 becomes the start, even far below the
        // window; when no row is on the line, s stays as it is.
        if (onLine(r, hv[row], counts[row])) {
            s = std::min(s, row);
            break;
        }
    }
    for (int row = 100; row >= std::max(t, 1); --row) {
        // Likewise, the last on-line row counting down from row 100 becomes the end.
        if (onLine(r, hv[row], counts[row])) {
            t = std::max(t, row);
            break;
        }
    }
    r.start = s;
    r.end = t;
    // For s = 10 and t = 40, w = 10 + 30 / 3 = 20.
    const int w = s + (t - s) / 3;
    r.workingRow = w;
    if (w <= 0) {
        r.outcome = PlateauOutcome::NoWorkingPoint;
        return r;
    }

    r.lineDrawn = true;
    r.fitCounts = r.lineAt(hv[w]);
    // A fitted value at or below 0 becomes 1 so the percentage stays finite. For example, a slope
    // of 0.5 counts per volt over 1000 fitted counts gives 0.05 %.
    if (r.fitCounts <= 0) {
        r.fitCounts = 1.0F;
    }
    r.slopePercent = m / r.fitCounts * 100.0F;

    const auto refDate = ReadStandardDate(in.refDate);
    if (!refDate) {
        r.outcome = PlateauOutcome::UnreadableDate;
        return r;
    }
    const double halfLife = StandardHalfLifeDays(in.slot);
    if (halfLife > 0) {
        const double days = static_cast<double>(refDate->daysTo(in.today));
        // After as many days as the half-life, the activity is halved. A slot whose half-life is 0
        // leaves r.activity at 0, which the next check reports as NoActivity.
        r.activity = static_cast<float>(in.activity * std::exp(-std::log(2.0) * days / halfLife));
    }
    if (r.activity <= 0) {
        r.outcome = PlateauOutcome::NoActivity;
        return r;
    }

    const float perSecond = counts[w] / static_cast<float>(in.measuringTime);
    // Counts per second are divided by the activity times 1000, which turns the input's kBq into
    // Bq; slot 3 doubles the divisor.
    const float divisor = (in.slot == 3 ? 2.0F : 1.0F) * r.activity * 1000.0F;
    r.efficiency = perSecond / divisor;
    // An HV beyond 16 bits (a damaged plateau file) is no working point.
    const auto workingHv = ToWholeNumber<qint16>(hv[w]);
    if (!workingHv) {
        r.outcome = PlateauOutcome::NoWorkingPoint;
        return r;
    }
    r.workingHv = *workingHv;
    r.workingCounts = counts[w];
    r.length = hv[t] - hv[s];
    // A length exactly equal to W already counts as too short.
    r.tooShort = r.length <= static_cast<float>(r.minimumWidth);

    if (IsBetaPlateauMethod(in.methodId) && in.secondaryTime > 0) {
        r.secondaryChecked = true;
        // For example, 600 Imp/min over 30 s gives a threshold of 300 counts.
        const double threshold =
            static_cast<double>(in.secondaryThreshold) / 60.0 * in.secondaryTime;
        const auto hvOf = [&](int row) {
            return ToWholeNumber<qint16>(LeadingNumber(in.secondaryCells[row].first));
        };
        int row = 1;
        // A threshold reached at row 1 has no row before it, so the search goes on. Each row below
        // the threshold resets secondaryHv to 0, so when no row reaches it the result is 0 and
        // secondaryRow is 100.
        for (; row <= 100; ++row) {
            const auto rowHv = hvOf(row);
            const auto rowCounts =
                ToWholeNumber<qint32>(LeadingNumber(in.secondaryCells[row].second));
            // A value beyond its width (a damaged plateau file) ends the search without a
            // secondary working point, as if no row had reached the threshold.
            if (!rowHv || !rowCounts) {
                r.secondaryHv = 0;
                // Setting row to 101 makes secondaryRow read 100, the same as when no row reached
                // the threshold.
                row = 101;
                break;
            }
            r.secondaryHv = *rowHv;
            r.lastSecondaryCounts = *rowCounts;
            if (r.lastSecondaryCounts >= threshold && row > 1) {
                // The working point is the HV of the row just before the first row at or above the
                // threshold.
                r.secondaryHv = hvOf(row - 1).value_or(0);
                break;
            }
            r.secondaryHv = 0;
        }
        r.secondaryRow = row - 1;
    }
    r.outcome = PlateauOutcome::Found;
    return r;
}

// Indexes in.hv by the result's start, end and working rows, which the evaluation keeps within 1
// to 100 once it gets past its working-row check.
QString PlateauResultsText(const PlateauEvaluationInput& in, const PlateauEvaluation& r) {
    const QString cr(QChar(13));
    const QString tab(QChar(9));
    const auto volts = [](float v) { return FormatNumber(v, u"####0") + QStringLiteral("  [V] "); };
    QString text = QStringLiteral("Parametry plata:") + cr + cr;
    text +=
        QStringLiteral("Počátek plata") + tab + QStringLiteral(": ") + volts(in.hv[r.start]) + cr;
    text += QStringLiteral("Konec plata") + tab + QStringLiteral(": ") + volts(in.hv[r.end]) + cr;
    text += QStringLiteral("Délka plata") + tab + QStringLiteral(": ") + volts(r.length) + cr;
    text += QStringLiteral("VN  plata") + tab + tab + QStringLiteral(": ") +
            volts(in.hv[r.workingRow]) + cr;
    text += QStringLiteral("Stoupání plata") + tab + QStringLiteral(": ") +
            FormatNumber(r.slopePercent, u"#0.0000") + QStringLiteral("  [%]") + cr;
    text += QStringLiteral("Účinnost") + tab + tab + QStringLiteral(": ") +
            FormatNumber(r.efficiency, u"#0.0000") + QStringLiteral("  [1/(Bq.s)]");
    // Beta methods add the secondary working point as one more line before the question.
    if (IsBetaPlateauMethod(in.methodId)) {
        text += cr + QStringLiteral("VN ved.detektoru") + tab + QStringLiteral(": ") +
                FormatNumber(r.secondaryHv, u"####0") + QStringLiteral("  [V] ");
    }
    text += cr + cr + QStringLiteral("Chcete vypočítané parametry zapsat do CFG ?");
    return text;
}
