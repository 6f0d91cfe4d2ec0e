#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/Cp1251.h"

// The lines of a log file in UTF-8, each without its time stamp "dd.mm.yyyy hh:nn:ss.zzz " (an
// empty line stays empty); the kind tag, where a line has one, stays in front of the message.
inline std::vector<std::string> LogMessagesOf(const std::filesystem::path& logFile) {
    std::ifstream in(logFile, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::istringstream text(Cp1251ToUtf8(bytes.str()));
    std::vector<std::string> messages;
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        messages.push_back(line.size() > 24 ? line.substr(24) : "");
    }
    return messages;
}
