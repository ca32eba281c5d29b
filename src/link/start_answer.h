#pragma once

#include "link/executor_steps.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <span>

// What follows the answer wait of a start command (5 StartCount, 55 StartCountQuiet): the
// automat's start answer and the counting wait. Called by the executor with the answer in
// AnswerBuffer, already logged, and the stop keys enabled again, so the operator's stop ends the
// count.
//
// The start answers (classifyStartAnswer), and what they leave:
// - 05: "ŠTART - prišla odpověď.", the counting wait.
// - 05 03, detector removed: message box "Chyba!"; RunState 2.
// - 05 00/01/02, the detector report: the same detector as DetectorType sends the start again
//   (counted towards the limit: from the fourth send on the failure exit runs); another
//   detector is taken over (DetectorType := it), with a message box for 5 and a status text for
//   55; RunState 2.
// - 05 04, semiconductor detector in a chamber not evacuated: DetectorType 0, status text;
//   RunState 2 (the count was not started, so no caller may fetch its data).
// - 05 and DetectorType + 4, lid open: message box for 5, status text for 55; RunState 2.
// - 05 and the end byte (0F, 0E) in one read, or 05 and several bytes with an end byte among
//   them: the count is over already; no counting wait, the bytes after 05 judged at once as the
//   end read below.
// - anything else: the counting wait all the same on the first three sends, the failure exit
//   from the fourth.
//
// The counting wait runs on the time last sent with command 3 (the start takes it into
// MeasuringTime and CountSetTime, and goes by the latter, which nothing else writes), shows the
// remaining time, the repetition and the dish in panel 1 and ends
// - on the end read, judged by its first end byte (classifyCountEndByte): 0F RunState 0; 0E a
//   message box, STOP while the count still runs, RunState 2; bytes without an end byte a
//   message box, RunState 2. A count is never taken as completed without its 0F;
// - on RunState 2 (a stop key, the service menu's stop, the exit):
//   STOP, sent here also for a stop that asked for it inside this wait, "Meranie bolo ukončené
//   príkazom STOP !"; the port stays open. An end byte waiting at the stop ended the count
//   already: no STOP; a byte that ends no count is discarded. An end byte that STOP's exchange
//   reads ahead of its answer ended the count just as well. A 0F so read, or read before the
//   stop was seen, completed the count: the call ends as a completed count (SuccessEnd, the set
//   time kept) with the stop standing (RunState 2), and its record is owed;
// - 60 s after the set time without an end byte: STOP while the count still runs, RunState 4;
//   an end byte that STOP reads ahead of its answer ends the count as that end byte says; a stop
//   held through that STOP ends the count as a stop, with a STOP of its own when the program's
//   got no answer. A wait held past that moment (a box left open) ends as above by what it
//   finds when it resumes: an end byte, a stop, a lost line;
// - on a lost line: LostLineExit (no STOP).
// MeasuringTime keeps the set time only when the count completed (0F); every other end leaves
// the seconds counted there, for the count's record and texts: at most the set time, which the
// automat never counts beyond, except after the program's own STOP past it.
// At the power poll's own interval (PowerPollSchedule) the UPS timer follows the power source,
// and with UPS mode on the running dish row is checked (the CheckUpsDuringRun request). The wait
// wakes for a byte, a key or a timer, and otherwise only when the shown second changes.
AttemptVerdict StartAnswerContinuation(CommandCall& call);

// A stop that was not held (the exit, a power failure) ended the start's answer wait before its
// answer was read: the automat may be counting since the start went out at `sentAt` [s, monotonic
// clock]. The count is stopped as at a stop in the counting wait (STOP unless an end byte is
// waiting), and MeasuringTime keeps the seconds counted, not the set time; a 0F ends it as a
// completed count (SuccessEnd, RunState 2).
AttemptVerdict StartStoppedBeforeItsAnswer(CommandCall& call, double sentAt);

// The end of a count as the bytes read at its end tell it, wherever they are read (the counting
// wait's end read, the bytes waiting at a stop, STOP's exchange): the first end byte among them
// decides, whatever stands around it; bytes without one are a byte the program does not know.
enum class CountEndByte {
    Completed,    // the first end byte is 0F
    Interrupted,  // the first end byte is 0E: the automat broke the count off
    Unknown,      // bytes without an end byte
    Nothing,      // no byte at all
};
CountEndByte classifyCountEndByte(QByteArrayView bytes);

// The first end byte (0F, 0E) among `bytes`, if any.
std::optional<char> firstCountEndByte(QByteArrayView bytes);

// The automat's count has ended as `endRead` says, if it holds an end byte and the count may
// still run (LinkState::Count); the first end read wins.
void NoteCountEnd(QByteArrayView endRead);

// Whose end an end byte that an exchange reads can be.
enum class CountEndOf {
    // The count whose wait reads it (its end read, the bytes waiting at a stop in it and what its
    // STOP reads) or the operator's STOP stops: the first end byte, as every end read is judged.
    Count,
    // A count left running that nobody waits for (its STOP got no answer, its start's answer was
    // lost), read by another exchange: the guard before a time or a start and its STOP, a
    // probe's drain, the line parked since the last command. 0E whenever it came: the automat
    // breaks a count off at any moment. 0F only if it cannot have come before the count's set
    // time had run since its start's first send (LinkState::CountStartedAt,
    // CountResults::CountSetTime): an earlier 0F is no end of that count (a stray byte, a
    // mechanics status of 0x0F), however late it is read.
    LeftCount,
};

// The first byte among `bytes` that can end the count, as `of` judges. `arrivals` [s, monotonic
// clock]: for each byte the earliest moment it can have come (SerialLine::lastReadArrivals); a
// byte without one may have come at any time.
std::optional<char> countEndByteOf(CountEndOf of, QByteArrayView bytes,
                                   std::span<const double> arrivals);

// While the count may still run: its end byte among `bytes` an exchange has read
// (countEndByteOf) is its end, logged as the automat's, noted (NoteCountEnd) and returned. Once
// the count has ended nothing is judged, so an end is logged and noted once. `call`, when given,
// reports a log fault as its own. Empty when no end byte was found.
QByteArray NoteCountEndAmong(CountEndOf of, QByteArrayView bytes, std::span<const double> arrivals,
                             CommandCall* call = nullptr);

// The count's end byte, whichever exchange read it: logged as the automat's answer to the start
// (a log fault reported by `call` when given, else only in the program's own log) and noted
// (NoteCountEnd).
void LogCountEnd(QByteArrayView endByte, CommandCall* call = nullptr);

// NoteCountEndAmong for what is waiting on the open line or on the line parked since the last
// command (whose next open would discard it), read now; the other bytes belong to no exchange and
// go.
QByteArray TakeCountEndWaiting(CountEndOf of, CommandCall* call = nullptr);

// `read`, just read from the line and belonging to no exchange (late bytes a probe drains, an
// answer that was no echo, the line parked since the last command), judged for the end of a
// count left running (NoteCountEndAmong, CountEndOf::LeftCount); returned as it came.
QByteArray NoteLeftCountEnd(QByteArray read);

// Panel 1 during the counting wait: "Prebieha meranie, zostávajúci čas:" + remaining [s] +
// " s    Opakované meranie č.:" + repetition + "   Miska č." + dish. The remaining time is
// rounded to whole seconds and reads 0 once the set time has passed.
QString countingStatusText(double remainingSeconds, qint16 repetition, qint16 dish);

// [s] from `remainingSeconds` until the remaining time that countingStatusText shows changes as
// the count goes on (and a few milliseconds more): the waits sleep that long unless a byte, a
// key or a timer comes first.
double secondsToNextCountingText(double remainingSeconds);
