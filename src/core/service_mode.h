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
std::optional<QString> ConfiguredServiceCode();

bool IsServiceMode();
