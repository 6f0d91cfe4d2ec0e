#include "logger/detail/LogAgeTrimScan.h"

#include <cmath>

#include "logger/QLXLogger.h"

namespace detail {

namespace {

bool IsMarker(char c) {
    for (char marker : std::string_view(LogKindMarkers)) {
        if (c == marker) return true;
    }
    return false;
}

}  // namespace

TLogAgeScan::TLogAgeScan(double keepDays, std::size_t stampLength, const TFormatSettings& settings)
    : keepDays_(keepDays), stampLength_(stampLength), settings_(settings) {}

TLogAgeScan::TState TLogAgeScan::Scan(std::string_view data, std::int64_t base, std::size_t breakLimit) {
    // An empty stamp pattern gives nothing to read (and no way to move past a field).
    if (stampLength_ == 0) return state_;
    std::size_t i = 0;
    while (state_ == TState::Searching && i < breakLimit && i < data.size()) {
        if (data[i] != '\n') {
            ++i;
            continue;
        }
        const std::size_t lineStart = i + 1;
        std::size_t fieldStart = lineStart;
        if (lineStart + 1 < data.size() && IsMarker(data[lineStart]) && data[lineStart + 1] == ' ') {
            fieldStart += 2;
        }
        if (fieldStart + stampLength_ > data.size()) break;
        // The search for the next break goes on from the last byte of the field.
        i = fieldStart + stampLength_ - 1;
        Examine(data.substr(fieldStart, stampLength_), base + static_cast<std::int64_t>(lineStart),
                base + static_cast<std::int64_t>(fieldStart + stampLength_));
    }
    return state_;
}

bool TLogAgeScan::ReadStamp(std::string_view field, TDateTime& stamp) const {
    if (!TryStrToDateTime(field, stamp, settings_)) return false;
    // A stamp holding only a time of day is taken as that time today.
    if (std::trunc(stamp) == 0) stamp += std::trunc(Now());
    return true;
}

void TLogAgeScan::Examine(std::string_view field, std::int64_t lineStart, std::int64_t fieldEnd) {
    TDateTime stamp = 0;
    if (!ReadStamp(field, stamp)) return;
    lastStampEnd_ = fieldEnd;
    if (!accepted_) {
        accepted_ = true;
        // A head younger than four thirds of the limit is left alone, so that trims stay rare.
        if (stamp + keepDays_ + keepDays_ / 3 > Now()) {
            state_ = TState::HeadYoung;
            return;
        }
        previous_ = stamp;
        return;
    }
    const bool lineOld = stamp + keepDays_ <= Now();
    const bool previousYoung = previous_ + keepDays_ >= Now();
    if (lineOld || previousYoung) {
        previous_ = stamp;
        return;
    }
    cut_ = lineStart;
    state_ = TState::CutFound;
}

}  // namespace detail
