#pragma once

#include <QLoggingCategory>

// The program's own diagnostic categories. Tests fail on warnings from any "qrv3.*" category
// that they do not expect.
Q_DECLARE_LOGGING_CATEGORY(lcSerial)
Q_DECLARE_LOGGING_CATEGORY(lcLink)
Q_DECLARE_LOGGING_CATEGORY(lcFiles)
Q_DECLARE_LOGGING_CATEGORY(lcUi)
