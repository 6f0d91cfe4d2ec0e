#pragma once

#include <chrono>
#include <functional>
#include <string>

class TRunProgress;

// Line 20 while the select's rows arrive: "2) Загрузка выбранных записей: %d" as soon as the
// select is open, then at most every kShowPeriod, and once more with the last count. The user's
// cancel is checked at every row, so that a long fetch stops at the next row it reads.
class TFetchProgress {
public:
    static constexpr std::chrono::milliseconds kShowPeriod{200};

    // `show` puts a text on line 20.
    TFetchProgress(TRunProgress& viewer, std::function<void(const std::string&)> show);

    // The select is open and `rowsRead` rows are read.
    void Started(int rowsRead);
    // One more row is read. Throws EProgressCancelByUser once the user has cancelled.
    void RowRead(int rowsRead);
    // Every row is read.
    void Finished(int rowsRead);

private:
    using TClock = std::chrono::steady_clock;
    void Show(int rowsRead);

    TRunProgress& FViewer;
    const std::function<void(const std::string&)> FShow;
    TClock::time_point FShown;
};
