#pragma once

#include <QString>

// Makes a typed result-file name safe before its extension is appended and before the program
// asks whether it exists: each of < > . , / \ + - % ^ & @ # ! ? ; : * = | ' and every control
// character becomes "_". The length stays, so the name cannot leave its folder ("..", "/") and
// cannot hide a line break in the file's header. An empty name stays empty.
void SanitizeName(QString& name);
QString SanitizedName(QString name);
