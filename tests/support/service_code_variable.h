/*
 * Saves whether kServiceCodeVariable was set and its value, then sets the given value or removes
 * the variable. The destructor restores the saved state the same way, so a variable that was unset
 * ends unset rather than empty.
 */
#pragma once

#include "core/service_mode.h"

#include <QByteArray>

#include <optional>

// Sets or clears the service code variable for one test and puts the old value back.
class ServiceCodeVariable {
public:
    explicit ServiceCodeVariable(std::optional<QByteArray> value)
        : saved_(qEnvironmentVariableIsSet(kServiceCodeVariable)
                     ? std::optional<QByteArray>(qgetenv(kServiceCodeVariable))
                     : std::nullopt) {
        set(value);
    }
    ~ServiceCodeVariable() { set(saved_); }
    ServiceCodeVariable(const ServiceCodeVariable&) = delete;
    ServiceCodeVariable& operator=(const ServiceCodeVariable&) = delete;

private:
    // nullopt means unset, as opposed to set to an empty value.
    static void set(const std::optional<QByteArray>& value) {
        if (value) {
            qputenv(kServiceCodeVariable, *value);
        } else {
            qunsetenv(kServiceCodeVariable);
        }
    }
    std::optional<QByteArray> saved_;
};
