#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/datetime/DateTime.h"

namespace detail {

// Reads the time stamps at the starts of log lines, oldest first, and finds where the
// head of a log ends: the start of the first examined line younger than the age limit.
// Not thread-safe; one scan per trimming.
class TLogAgeScan {
public:
    // Where the scan stands after a piece of the log.
    enum class TState {
        Searching,  // no decision yet: feed the next piece
        HeadYoung,  // the first stamp is younger than four thirds of the limit: keep everything
        CutFound,   // CutOffset() is the start of the first line to keep
    };

    // keepDays > 0; stampLength is the length of a formatted time stamp; settings read the stamps.
    TLogAgeScan(double keepDays, std::size_t stampLength, const TFormatSettings& settings);

    // Examines the lines that start after the line breaks of `data` at indices below
    // `breakLimit`; `data` begins at file offset `base`. A stamp field that would reach past
    // `data` ends the piece.
    TState Scan(std::string_view data, std::int64_t base, std::size_t breakLimit);

    TState State() const { return state_; }
    // True once a stamp was read.
    bool StampAccepted() const { return accepted_; }
    // Start of the first line to keep; valid in state CutFound.
    std::int64_t CutOffset() const { return cut_; }
    // File offset just past the stamp field of the last stamp read; valid once StampAccepted().
    std::int64_t LastStampEnd() const { return lastStampEnd_; }

private:
    void Examine(std::string_view field, std::int64_t lineStart, std::int64_t fieldEnd);
    bool ReadStamp(std::string_view field, TDateTime& stamp) const;

    double keepDays_;
    std::size_t stampLength_;
    const TFormatSettings& settings_;
    TState state_ = TState::Searching;
    bool accepted_ = false;
    TDateTime previous_ = 0;
    std::int64_t cut_ = 0;
    std::int64_t lastStampEnd_ = 0;
};

}  // namespace detail
