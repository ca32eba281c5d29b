#pragma once

#include <QString>

#include <optional>

// Service mode unlocks the fields and actions meant for service staff. It is on while the
// configuration's ServiceCodeField equals the service code, which lives outside AUTOMAT.CFG and
// outside the program: $QRV3_SERVICE_CODE, else the first line of "service.code" in the program
// folder, a file only its owner may read. With neither set, service mode stays off.

inline constexpr char kServiceCodeVariable[] = "QRV3_SERVICE_CODE";
inline constexpr char kServiceCodeFileName[] = "service.code";

// The code from the environment or the file; nothing when none is set or the file is refused.
// Silent: start-up reports a problem once through ServiceCodeProblem.
std::optional<QString> ConfiguredServiceCode();

// Why the code kept outside the program does not turn service mode on, for the operator: a
// service.code that group or others may read or change, or that cannot be read, or a code
// longer than the five characters ServiceCodeField holds (it can never match). Nothing when no
// code is set or the code can match.
std::optional<QString> ServiceCodeProblem();

bool IsServiceMode();
