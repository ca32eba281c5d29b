#pragma once

#include <QByteArrayView>

#include <span>
#include <string_view>

// The fuzz targets: each feeds one input to a decoder of outside bytes through the entry the
// program itself uses, and stops the process (abort) where a property of the decoder fails.
// tests/fuzz/<name>/ holds a target's seed corpus and regressions/ the inputs that once failed.
struct FuzzTarget {
    std::string_view name;
    void (*run)(QByteArrayView input);
};

std::span<const FuzzTarget> FuzzTargets();
const FuzzTarget* FindFuzzTarget(std::string_view name);

// The input's first byte, a selector of the target's variants (0 when there is none); the rest
// stays in `input` as the payload.
quint8 TakeSelector(QByteArrayView& input);

// A property of a decoder that does not hold: reported with the target's words, then abort.
[[noreturn]] void FuzzPropertyFailed(const char* what);

// Each target's entry.
void FuzzMeasuredRecord(QByteArrayView input);
void FuzzAnswerChecks(QByteArrayView input);
void FuzzAutomatConfig(QByteArrayView input);
void FuzzGridFile(QByteArrayView input);
void FuzzRecordFiles(QByteArrayView input);
void FuzzPlateauFile(QByteArrayView input);
void FuzzMassCorrection(QByteArrayView input);
void FuzzNumbers(QByteArrayView input);
void FuzzDishSpectrum(QByteArrayView input);

// Writes each target's seeds, made with the program's own encoders, under `root`/<name>/.
void WriteFuzzSeeds(const QString& root);
