#pragma once

#include <QString>

#include <stdexcept>

// The arithmetic of the evaluations fails where the old run time raised an error (a division by
// zero, the root of a negative number, a value beyond a single or beyond a whole number's
// width), so each evaluation can route it to its error variant instead of writing inf or NaN
// into the grid. Terms are doubles; results are stored as singles.

class EvaluationError : public std::runtime_error {
public:
    explicit EvaluationError(const QString& description)
        : std::runtime_error(description.toStdString()), description_(description) {}
    const QString& description() const { return description_; }

private:
    QString description_;
};

double Divide(double numerator, double denominator);
double SquareRoot(double value);
// A value stored into a single: beyond its range, or not a number, is an overflow.
float ToSingle(double value);
// The nearest whole number, halves to even, within the target's width.
qint32 WholeNumber32(double value);
qint16 WholeNumber16(double value);
// n × t of the counting time [s] in 32 bits.
qint32 Multiply32(qint32 a, qint32 b);
qint32 Add32(qint32 a, qint32 b);
