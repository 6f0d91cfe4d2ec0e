// The console's progress line while the select's rows arrive: the counts of line 2 show as they
// come, at the line's own rate.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/console/ConsoleProgress.h"
#include "app/console/ProgressLine.h"

namespace {

// Standard error goes to a file while it lives.
class TCapturedStandardError {
public:
    TCapturedStandardError()
        : FFile(std::filesystem::temp_directory_path() / ("raruduz-stderr-" + std::to_string(getpid()))) {
        std::fflush(stderr);
        FSaved = dup(STDERR_FILENO);
        std::FILE* file = std::fopen(FFile.c_str(), "wb");
        dup2(fileno(file), STDERR_FILENO);
        std::fclose(file);
    }
    ~TCapturedStandardError() {
        Restore();
        std::filesystem::remove(FFile);
    }
    // Gives standard error back and returns what was written to it.
    std::string Text() {
        Restore();
        std::ifstream in(FFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    void Restore() {
        if (FSaved < 0) return;
        std::fflush(stderr);
        dup2(FSaved, STDERR_FILENO);
        close(FSaved);
        FSaved = -1;
    }

    std::filesystem::path FFile;
    int FSaved = -1;
};

void ShowLine(TConsoleProgress& progress, std::int32_t id, const std::string& text) {
    progress.SetString(id, text, 1, true, 0x8000, 1, 12, "");
}

}  // namespace

TEST(ConsoleProgressTest, TheRowsLoadedShowAsTheirCountGrows) {
    TCapturedStandardError captured;
    TProgressLine line(TProgressLine::TMode::Terminal);
    TRunTally tally;
    TConsoleProgress progress(line, "", tally);
    ShowLine(progress, 10, "1) Запрос к базе данных");
    ShowLine(progress, 20, "2) Загрузка выбранных записей: 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ShowLine(progress, 20, "2) Загрузка выбранных записей: 500");
    const std::string shown = captured.Text();
    EXPECT_NE(shown.find("2) Загрузка выбранных записей: 1\r"), std::string::npos) << shown;
    EXPECT_NE(shown.find("2) Загрузка выбранных записей: 500"), std::string::npos) << shown;
}
