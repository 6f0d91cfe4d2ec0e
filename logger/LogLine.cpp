#include "logger/QLXLogger.h"
#include "platform/sysutils/System.h"

namespace {

// The ids of the writing process and thread, as the settings ask for them; empty for none.
std::string IdsText(bool process, bool thread) {
    if (process && thread) return Format("<P:%d;T:%d>", {GetCurrentProcessId(), GetCurrentThreadId()});
    if (process) return Format("<P:%d>", {GetCurrentProcessId()});
    if (thread) return Format("<T:%d>", {GetCurrentThreadId()});
    return {};
}

// The text without the characters of code 32 or less at either end, as Trim gives it, without a copy.
std::string_view TrimmedView(std::string_view text) {
    const auto kept = [](char c) { return static_cast<unsigned char>(c) > 32; };
    while (!text.empty() && !kept(text.front())) text.remove_prefix(1);
    while (!text.empty() && !kept(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// [marker, blank] time stamp [kind tag] [blank, line tag] [blank, ids] blank, message; or nothing at all
// for a message that is empty once trimmed.
std::string TQLXLogger::ComposeLine(const std::string& Msg, TLogKind Kind) const {
    const std::string_view message = TrimmedView(Msg);
    if (message.empty()) return {};
    const TFormatSettings& settings = LogUseLocaleFormat ? DefaultFormatSettings() : LogFormatSettings;
    const std::string stamp = FormatDateTime(FTimeFormat, Now(), settings);
    const std::string ids = IdsText(FShowProcessId, FShowThreadId);
    std::string line;
    line.reserve(2 + stamp.size() + LogKindTags[Kind].size() + 1 + FLineTag.size() + 1 + ids.size() + 1 +
                 message.size());
    if (FShowMarker) {
        line += LogKindMarkers[Kind];
        line += ' ';
    }
    line += stamp;
    if (FShowKindTag) line += LogKindTags[Kind];
    if (!FLineTag.empty()) {
        line += ' ';
        line += FLineTag;
    }
    if (!ids.empty()) {
        line += ' ';
        line += ids;
    }
    line += ' ';
    line += message;
    return line;
}
