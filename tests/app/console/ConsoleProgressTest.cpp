// The console's progress by a clock of the test's own: without a terminal every step is shown,
// the count at most once a second, and the time remaining only once the checking can tell it.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/console/ConsoleProgress.h"
#include "app/console/ProgressLine.h"

using namespace std::chrono_literals;

namespace {

class ConsoleProgressTest : public ::testing::Test {
protected:
    // What was written so far (the line writes each text whole).
    std::string Written() const { return FWritten; }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        const std::string text = Written();
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    void Step(TConsoleProgress& progress, std::int32_t id, const std::string& text) {
        progress.SetString(id, text, 0, true, 0, 0, 0, "");
    }
    // Row `row` of `total` checked, as the run reports it.
    void Checked(TConsoleProgress& progress, std::int32_t row, std::int32_t total) {
        Step(progress, 30, "3) Проверено записей " + std::to_string(row) + " из " + std::to_string(total));
        progress.SetChecked(row, total);
    }

private:
    // Before Out, which writes it.
    std::string FWritten;

protected:
    const TProgressLine::TWrite Out = [this](std::string_view text) { FWritten += text; };
    TProgressLine::TClock::time_point Now{};
    TProgressLine Line{TProgressLine::TMode::Plain, Out, [this] { return Now; }};
    TRunTally Tally;
};

}  // namespace

TEST_F(ConsoleProgressTest, PlainLinesShowEveryStepAndTheCountAtMostOnceASecond) {
    TConsoleProgress progress(Line, "", Tally);
    Step(progress, 10, "1) Запрос к базе данных");
    Step(progress, 20, "2) Загрузка выбранных записей");
    for (int row = 1; row <= 300; ++row) {
        Checked(progress, row, 300);
        Now += 5ms;
    }
    Step(progress, 20, "4) Проверка базы завершена!");
    progress.Finish();
    // 1.5 s of checking: its first row, once 1 s later, and the end at once.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1) Запрос к базе данных", "2) Загрузка выбранных записей",
                                                 "3) Проверено записей 1 из 300",
                                                 "3) Проверено записей 201 из 300 · 67% · прошло 0:00:01",
                                                 "4) Проверка базы завершена! · 100% · прошло 0:00:01"}));
    EXPECT_EQ(Tally.EventsRead, 300);
}

TEST_F(ConsoleProgressTest, TheTimeRemainingIsShownOnlyOnceTheCheckingCanTellIt) {
    TConsoleProgress progress(Line, "", Tally);
    Step(progress, 10, "1) Запрос к базе данных");
    Now += 30s;  // a slow query: the checking's rate starts after it
    Step(progress, 20, "2) Загрузка выбранных записей");
    Checked(progress, 1, 100001);
    Now += 1s;
    Checked(progress, 801, 100001);  // too soon to tell
    Now += 2s;
    Checked(progress, 901, 100001);  // 3 s, but less than one row in a hundred
    Now += 1s;
    Checked(progress, 4001, 100001);  // 4,000 rows in 4 s
    EXPECT_EQ(
        Lines(),
        (std::vector<std::string>{
            "1) Запрос к базе данных", "2) Загрузка выбранных записей", "3) Проверено записей 1 из 100001",
            "3) Проверено записей 801 из 100001 · 0% · прошло 0:00:31",
            "3) Проверено записей 901 из 100001 · 0% · прошло 0:00:33",
            "3) Проверено записей 4001 из 100001 · 4% · 1000 зап/с · прошло 0:00:34 · осталось 0:01:36"}));
}

TEST_F(ConsoleProgressTest, ATerminalLineIsRewrittenInPlace) {
    TProgressLine terminal(TProgressLine::TMode::Terminal, Out, [this] { return Now; });
    TConsoleProgress progress(terminal, "A", Tally);
    Step(progress, 10, "1) Запрос к базе данных");
    Step(progress, 20, "2) Загрузка выбранных записей");
    progress.Finish();
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Written(),
              "\r\x1b[KA: 1) Запрос к базе данных\r\x1b[KA: 2) Загрузка выбранных записей\r\x1b[K");
}

TEST_F(ConsoleProgressTest, TheRowsLoadedShowAsTheirCountGrows) {
    TProgressLine terminal{TProgressLine::TMode::Terminal, Out, [this] { return Now; }};
    TConsoleProgress progress(terminal, "", Tally);
    Step(progress, 10, "1) Запрос к базе данных");
    Step(progress, 20, "2) Загрузка выбранных записей: 1");
    Now += 150ms;
    Step(progress, 20, "2) Загрузка выбранных записей: 500");
    const std::string shown = Written();
    EXPECT_NE(shown.find("2) Загрузка выбранных записей: 1\r"), std::string::npos) << shown;
    EXPECT_NE(shown.find("2) Загрузка выбранных записей: 500"), std::string::npos) << shown;
}
