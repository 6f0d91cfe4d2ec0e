#pragma once

#include <cstdint>
#include <string>

#include "platform/files/FileStream.h"
#include "platform/text/Cp1251.h"
#include "tests/logger/support/LogTestSupport.h"

// The logger unit started for each test of a failed write.
class LogFailureTest : public LoggerUnitTest {};

// The report text of a failed line, as the errors writer's file holds it after its time stamp.
inline std::string Report(const std::string& stage, const std::string& file, const std::string& text,
                          const std::string& message, const std::string& className) {
    return Utf8ToCp1251(" Ошибка при попытке записи (" + stage + ") в лог \"" + file + "\" строки [" + text +
                        "]: " + message + " <" + className + ">");
}

// The message with which the file layer refuses to open the file in this mode.
inline std::string OpenFailureOf(const std::string& file, std::uint16_t mode) {
    try {
        TFileStream stream(file, mode);
    } catch (const EFileStreamError& e) {
        return e.Message();
    }
    return "opened";
}
