#pragma once

#include <QString>

// Characters no file name may carry, whatever else a name may hold: the controls, the format
// characters (among them the bidirectional overrides such as U+202E, which show a name other
// than it is) and the line and paragraph separators (U+2028, U+2029), which break a name shown
// or written on one line.
bool IsHiddenCharacter(QChar c);

// A text as a caption shows it: each hidden character becomes U+FFFD, so a file's date or name
// can neither break the line nor turn it around, and shows that something stood there.
QString ShownText(QString text);

// Makes a typed result-file name safe before its extension is appended and before the program
// asks whether it exists: each of < > . , / \ + - % ^ & @ # ! ? ; : * = | ' and every hidden
// character becomes "_". The length stays, so the name cannot leave its folder ("..", "/") and
// cannot hide a line break in the file's header. An empty name stays empty.
void SanitizeName(QString& name);
QString SanitizedName(QString name);
