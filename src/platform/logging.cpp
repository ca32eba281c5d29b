/*
 * Defines the four diagnostic categories; their debug messages stay off by default.
 */
#include "platform/logging.h"

Q_LOGGING_CATEGORY(lcSerial, "qrv3.serial", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLink, "qrv3.link", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFiles, "qrv3.files", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUi, "qrv3.ui", QtInfoMsg)
