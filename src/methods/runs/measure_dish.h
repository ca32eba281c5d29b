#pragma once

#include "results/dish_mca_file.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

// MeasureDish: one repetition of the counting of dish CurrentDishNo. On repetition 1 the dish is
// moved into the measuring position and the conditions are left MeasureInterval seconds to
// settle; then RowMeasuringTime seconds are counted (in parts of at most 15000 s, added), the
// counts left in Imp_ACO, Imp_VEDL and Imp_HLAV and the spectrum in column `repetition` of
// ReceivedMatrix, and with SaveSpectraFlag the dish's spectrum file is rewritten.
//
// The caller has made the dish's row current in its window's grid, set CurrentDishNo,
// RowMeasuringTime and MethodId, and cleared ReceivedMatrix before repetition 1.
enum class DishOutcome {
    Counted,  // the repetition was counted; also when a stop came while its record came whole
              // (RunState 2 then ends the series before the next count)
    Overran,  // counted, but a count had no end byte by its time + 60 s and was stopped by the
              // program: it counted longer (MeasuringTime holds that count's seconds, also
              // when a later part of a long count ended normally)
    Skipped,  // nothing counted: the dish is marked "Er", or there is no detector
    Stopped,  // RunState 2: stopped by the operator or given up by the link; MeasuringTime
              // holds the seconds counted before the stop (0 when the count had not begun)
};
DishOutcome MeasureDish(qint16 repetition, const QString& spectrumPath);

inline constexpr qint32 kLongCountPart = 15000;  // [s] the longest single count
