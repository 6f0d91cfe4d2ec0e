/*
 * Times text conversions, one call per iteration: Format with sequential and indexed arguments, a
 * date stamp written and parsed, and UTF-8 turned into CP1251. Named strings and settings are
 * prepared before the loops; argument lists and Now() are evaluated inside and count in the time.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/datetime/DateTime.h"
#include "platform/format/Format.h"
#include "platform/text/Cp1251.h"

namespace {

void BM_FormatRowDescription(benchmark::State& state) {
    const std::string time = "14.11.2011 13:16:56";
    const std::string operatorName = "Иванов И.И.";
    const std::string car = "А123ВС";
    for (auto _ : state) {
        std::string text = Format(
            "TULVO=%d; Запись=%d; OfcID=%d; OpID=%d; CarID=%d; Время=%s; Литры=%.2f; Оператор=%s (№%d); "
            "Авто=%s (№%d)",
            {3, 42, 1, 7, 15, time, 12.3, operatorName, 7, car, 15});
        // Makes the result count as used, so the compiler cannot drop the work being timed.
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_FormatRowDescription);

void BM_FormatIndexedReport(benchmark::State& state) {
    const std::string line(120, 'x');
    for (auto _ : state) {
        std::string text = Format(
            "Ошибка при попытке записи (%0:s) в лог \"%1:s\" строки [%2:s]: %3:s <%4:s>",
            {"fmOpenReadWrite", "/opt/prog/RaruduzUZ.log", line, "Log file open timeout", "Exception"});
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_FormatIndexedReport);

void BM_TimeStamp(benchmark::State& state) {
    TFormatSettings settings;
    // The slashes in the pattern stand for this separator, so a stamp starts like 14.11.2011.
    settings.DateSeparator = '.';
    for (auto _ : state) {
        std::string stamp = FormatDateTime("dd/mm/yyyy hh:nn:ss.zzz", Now(), settings);
        benchmark::DoNotOptimize(stamp);
    }
}
BENCHMARK(BM_TimeStamp);

void BM_ParseTimeStamp(benchmark::State& state) {
    TFormatSettings settings;
    settings.DateSeparator = '.';
    // Puts the day first for the parser: 14.11.2011 is 14 November.
    settings.ShortDateFormat = "dd/mm/yyyy";
    TDateTime value = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(TryStrToDateTime("14.11.2011 13:16:56.123", value, settings));
}
BENCHMARK(BM_ParseTimeStamp);

void BM_Utf8ToCp1251Line(benchmark::State& state) {
    // Cyrillic letters take two bytes in UTF-8 but one in CP1251, so the result is shorter than
    // the input.
    const std::string line =
        "05.03.2012 10:15:30.250 [инф] Запись добавлена: TULVO=3; Запись=42; Литры=12.30";
    for (auto _ : state) {
        std::string bytes = Utf8ToCp1251(line);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_Utf8ToCp1251Line);

}  // namespace
