#pragma once

#include <exception>
#include <string>

// The general exception of the system: every failure carries a message text.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    // The message text, UTF-8.
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

    // The name of the exception's most derived class, such as "Exception" or "EFOpenError".
    std::string ClassName() const;

private:
    std::string message_;
};

// The class name of any exception: ClassName() for ours, the demangled type name otherwise.
std::string ExceptionClassName(const std::exception& error);

// A text that does not convert to the value asked for (a number, a date-time).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
