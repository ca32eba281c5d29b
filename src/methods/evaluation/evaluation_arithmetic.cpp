/*
 * Wraps each arithmetic step so that a zero divisor, a negative root, a non-finite result or an
 * overflow of the integer or single-precision width throws EvaluationError with a Slovak
 * description, instead of returning inf or NaN. Callers therefore catch one exception type for
 * every failure.
 */
#include "methods/evaluation/evaluation_arithmetic.h"

#include "core/numbers.h"

#include <QtNumeric>

#include <cmath>
#include <limits>

namespace {

EvaluationError divisionByZero() {
    return EvaluationError(QStringLiteral("Delenie nulou."));
}
EvaluationError overflow() {
    return EvaluationError(QStringLiteral("Pretečenie."));
}

template <std::integral T>
T wholeNumber(double value) {
    const auto whole = ToWholeNumber<T>(value);
    // An empty result from ToWholeNumber means the value did not fit the target type.
    if (!whole) {
        throw overflow();
    }
    return *whole;
}

}  // namespace

double Divide(double numerator, double denominator) {
    if (denominator == 0.0) {
        // 0/0 is reported as an overflow; any other value over 0 as a division by zero.
        throw numerator == 0.0 ? overflow() : divisionByZero();
    }
    const double result = numerator / denominator;
    // A finite but tiny divisor can still give infinity, for example 1e300 / 1e-10.
    if (!std::isfinite(result)) {
        throw overflow();
    }
    return result;
}

double SquareRoot(double value) {
    // NaN compares false with everything, so it needs its own test; −0.0 passes.
    if (value < 0.0 || std::isnan(value)) {
        throw EvaluationError(QStringLiteral("Neplatný argument odmocniny."));
    }
    return std::sqrt(value);
}

float ToSingle(double value) {
    // Catches finite doubles beyond the largest float, such as 1e39.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        throw overflow();
    }
    return static_cast<float>(value);
}

qint32 WholeNumber32(double value) {
    return wholeNumber<qint32>(value);
}

qint16 WholeNumber16(double value) {
    return wholeNumber<qint16>(value);
}

qint32 Multiply32(qint32 a, qint32 b) {
    qint32 result = 0;
    if (qMulOverflow(a, b, &result)) {
        throw overflow();
    }
    return result;
}

qint32 Add32(qint32 a, qint32 b) {
    qint32 result = 0;
    if (qAddOverflow(a, b, &result)) {
        throw overflow();
    }
    return result;
}
