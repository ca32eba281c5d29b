#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

// The plateau evaluation as a pure computation: from the measured curve to the working point,
// the plateau's length and slope, the standard's decay-corrected activity and the efficiency.
// Curve arithmetic is in single precision as the old workstation did it; the decay factor in
// double. Rows count from 1 (index 0 unused).

// y = intercept + slope x by least squares over rows first..last. Fewer than one row leaves
// the outputs as they are; all x equal (or one row) gives 0 and 0.
void LinearFit(const std::array<float, 101>& x, const std::array<float, 101>& y, float& intercept,
               float& slope, int first, int last);

// Half-life of the standard of a slot [days]; 0 for a slot outside 1-5.
double StandardHalfLifeDays(int slot);

// The minimum plateau width W [V] for a detector and method.
int MinimumPlateauWidth(int detectorType, int methodId);

// Beta methods and their plateau phases: no 2700 V bound, a secondary channel.
bool IsBetaPlateauMethod(int methodId);

// A reference date as the configuration dialog types it, "dd.mm.yyyy", or with slashes as the
// old evaluation left it, "dd/mm/yyyy"; nothing when it is no date.
std::optional<QDate> ReadStandardDate(const QString& text);

struct PlateauEvaluationInput {
    std::array<float, 101> hv{};      // [V], rows 1-100
    std::array<float, 101> counts{};  // rows 1-100
    int hvStep = 0;                   // [V]
    int methodId = 0;
    int detectorType = 0;
    int measuringTime = 1;  // [s], at least 1
    int slot = 1;
    float activity = 0;  // [kBq] on the reference date
    QString refDate;
    QDate today;
    // Secondary channel: the grid's column 3 (HV) and 4 (counts) texts of rows 1-100.
    std::array<std::pair<QString, QString>, 101> secondaryCells{};
    int secondaryTime = 0;       // [s]
    int secondaryThreshold = 0;  // [Imp/min]
    float slopeOnEntry = 0;      // argument 3 as the caller passed it
    float interceptOnEntry = 0;  // argument 4
};

enum class PlateauOutcome {
    Refused,          // method 8 evaluates no plateau
    NoWorkingPoint,   // "Pracovní bod nebyl stanoven !"
    CannotDetermine,  // "Pracovní bod nelze stanovit !"
    UnreadableDate,   // the standard's reference date is no date
    NoActivity,       // "Aktivita etalonu neni zadána !"
    Found,
};

struct PlateauEvaluation {
    PlateauOutcome outcome = PlateauOutcome::NoWorkingPoint;
    int halfWidth = 0;                                // b [rows]
    int minimumWidth = 0;                             // W [V]
    std::vector<std::pair<int, float>> windowSlopes;  // (centre row, slope) of every fit window
    float slope = 0;      // argument 3 on a failure; the chosen line's slope otherwise
    float intercept = 0;  // argument 4
    int centre = 0;       // d: the centre row of the chosen window
    int start = 0, end = 0, workingRow = 0;  // s, t, w
    bool lineDrawn = false;  // the chart's line and marker were set (step 14 reached)
    float fitCounts = 0;     // WorkingPointFitCounts
    float slopePercent = 0;  // plateau slope [%]
    float activity = 0;      // decayed activity [kBq]
    float efficiency = 0;    // [1/(Bq.s)]
    float workingCounts = 0;
    int workingHv = 0;  // [V]
    float length = 0;   // [V]
    bool tooShort = false;
    bool secondaryChecked = false;  // a beta method: the secondary search ran
    int secondaryHv = 0;            // [V]
    int secondaryRow = 0;           // r - 1 of the search (the row shown in the title)
    int lastSecondaryCounts = 0;    // Imp_VEDL as the search left it

    float lineAt(float x) const { return slope * x + intercept; }
};

PlateauEvaluation ComputePlateauEvaluation(const PlateauEvaluationInput& in);

// The results text shown in the store question, lines ending in CR alone.
QString PlateauResultsText(const PlateauEvaluationInput& in, const PlateauEvaluation& result);
