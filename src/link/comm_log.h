#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>

// The communication log: one line per command sent and per answer read, appended
// to a Windows-1250 text file beside the result file, or to KOMAUTO.KOM in the program folder.
// The line building is pure; appendCommLogLine is the only part that touches a file.

enum class CommDirection { ToAutomat, FromAutomat };

// "PC -> AUTOMAT :" or "AUTOMAT -> PC :" (no blank after the colon).
QString commDirectionText(CommDirection direction);

// Every byte as its decimal value followed by one blank ("3 3 232 ").
QString commandByteList(QByteArrayView bytes);

// The byte list of an answer: the empty-answer text with the command code when nothing was
// read; every byte below 100 bytes; from 100 bytes on bytes 1 to 20, " ... " and the last 21.
QString answerByteList(QByteArrayView answer, qint16 code);

// The line text without its line end: direction, byte list, blank, date mm-dd-yyyy, blank,
// time hh:mm:ss, blank, carriage return.
QString commLogLineText(CommDirection direction, const QString& byteList, const QDateTime& when);

// The power-failure line without its line end: "VÝPADOK NAPÁJANIA ! ", then the date and time
// as in every other line.
QString powerFailureLineText(const QDateTime& when);

// A record as stored: the text in Windows-1250 followed by CR LF.
QByteArray commLogRecordBytes(const QString& lineText);

// The log file: the result file with its extension replaced by ".KOM" (a name without an
// extension gets ".KOM" appended); KOMAUTO.KOM in the program folder while the result path
// holds fewer than 4 characters. An existing file whose name differs only in letter case is
// taken as the same file, as the old workstation's file system did.
QString commLogFilePath(const QString& resultFilePath, const QString& programFolder);

// Appends one record (`lineText` + CR LF) to `filePath`, creating the file when missing.
// Returns the fault's description when the file cannot be opened or written; the record is
// then lost.
std::optional<QString> appendCommLogRecord(const QString& filePath, const QString& lineText);

// Appends `lineText` + CR LF to the log file that the current ResultFilePath chooses, through
// the file the program keeps open between lines (LinkState::CommLogFile). The executor's lines
// come this way too, and so do the writers with lines of their own (the power-failure shutdown,
// a run entered again).
std::optional<QString> appendCommLogLine(const QString& lineText);

// Builds and appends one executor line for `bytes` (a command, or an answer of `code` when the
// direction is FromAutomat), stamped with the program clock's time; keeps the byte list in
// CommLogText.
std::optional<QString> logCommExchange(CommDirection direction, QByteArrayView bytes, qint16 code);
