#pragma once

#include <stdexcept>
#include <string>

// A failure the application reports to the user in an error box.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// Abandons the current action without a word.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};
