#pragma once

#include "results/grid_file.h"

#include <QByteArrayView>
#include <QtGlobal>

// The older binary result files ("record files") that a method's window still loads: a file
// that does not start with a positive dish count goes to the decoder of the window's method.
// A decoder is pure, from the file's bytes to the image the grid load takes over (the same as
// a result grid file gives) or a fault; it touches no grid, file or dialog.
using RecordFileDecoder = GridFileRead (*)(QByteArrayView bytes);

// The decoder of a method's record files; nothing while it is not built, or for a method that
// never had record files (MethodRow::hasRecordFiles).
RecordFileDecoder RecordFileDecoderOf(qint16 methodId);
