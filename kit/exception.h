// The framework's exception class: what handlers raise and the application's
// dispatcher reports in a message box.
#pragma once

#include <stdexcept>
#include <string>

namespace kit {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A list read outside its lines.
class EListError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be opened, read or written.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace kit
