#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// Ends the test's process with `message` on stderr, for a fault that would otherwise keep the
// test going forever (a program asking the same question or waiting in a loop). Each test runs
// in a process of its own; an exception thrown through Qt's event loop would not be safe. Free
// of GoogleTest, as the fuzz targets use the fakes too.
[[noreturn]] inline void FailTestAtOnce(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "\nTest failed at once: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}
