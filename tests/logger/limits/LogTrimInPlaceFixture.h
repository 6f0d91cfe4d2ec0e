#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "logger/QLXLogger.h"
#include "tests/logger/limits/LimitsTestSupport.h"

// A logger that trims in place, on a log of the scratch folder.
inline constexpr std::int64_t kMaxSize = 600;  // trigger above 800 bytes, cut above 855
inline constexpr std::size_t kFinalSize = 1000;
inline const std::string kMessage = "newest line";

class LogTrimInPlaceTest : public LoggerUnitTest {
protected:
    std::string logName_ = InFolder("trim.log");
    TQLXLogger logger_{logName_};

    void SetUp() override {
        LoggerUnitTest::SetUp();
        logger_.FMaxSize = kMaxSize;
        logger_.FShowKindTag = false;
    }
    std::size_t LineLen() { return LineLength(logger_, InFolder(""), kMessage); }
    // Writes `crafted`, logs one line and returns the log's content as it was before any trim.
    std::string CraftAndLog(const std::string& crafted) {
        WriteBytes(logName_, crafted);
        logger_.Log(kMessage, lkPlain);
        return crafted;
    }
};
