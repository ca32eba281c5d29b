#pragma once

#include "methods/evaluation/evaluation_arithmetic.h"

#include <QString>

#include <functional>
#include <utility>

// What an evaluation does with a run-time error (EvaluationError), by the variant its method has:
//   BoxAndEnd   message box (the method's text, a line break, the error), then the end;
//   BoxAndGoOn  the same box, then the step after the failing one;
//   Silent      no box; the failing step is skipped.
// A skipped step leaves the value it would have set as it was.
enum class ErrorVariant { BoxAndEnd, BoxAndGoOn, Silent };

class EvaluationSteps {
public:
    // `beforeBox` runs before the error box (an evaluation that hides its grid may show it).
    EvaluationSteps(ErrorVariant variant, QString boxText, std::function<void()> beforeBox = {})
        : variant_(variant), boxText_(std::move(boxText)), beforeBox_(std::move(beforeBox)) {}

    // One step that may fail. BoxAndEnd lets the error through to run(); the other variants
    // report it as they should and return false.
    template <typename Step>
    bool step(Step&& body) {
        if (variant_ == ErrorVariant::BoxAndEnd) {
            std::forward<Step>(body)();
            return true;
        }
        try {
            std::forward<Step>(body)();
            return true;
        } catch (const EvaluationError& error) {
            if (variant_ == ErrorVariant::BoxAndGoOn) {
                showBox(error);
            }
            return false;
        }
    }

    // The whole evaluation. An error that no step caught ends it with the box.
    template <typename Body>
    void run(Body&& body) {
        try {
            std::forward<Body>(body)();
        } catch (const EvaluationError& error) {
            if (variant_ != ErrorVariant::Silent) {
                showBox(error);
            }
        }
    }

    ErrorVariant variant() const { return variant_; }

private:
    void showBox(const EvaluationError& error) const;

    ErrorVariant variant_;
    QString boxText_;
    std::function<void()> beforeBox_;
};
