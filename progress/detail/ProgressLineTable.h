#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "progress/ProgressViewer.h"

namespace detail {

// The numbered text lines of a viewer, kept sorted by id, with the viewer-level
// font defaults and the fill colour of the text block. The caller's thread
// changes the lines while the window thread lays them out; both hold Lock().
class ProgressLineTable {
public:
    // A table with the title, the caption (a blank when empty) and the waiting notice.
    explicit ProgressLineTable(const std::string& ACaption);
    ProgressLineTable(const ProgressLineTable&) = delete;
    ProgressLineTable& operator=(const ProgressLineTable&) = delete;

    // Holds the line lock; it is recursive, so a holder may call the methods below.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(FLinesLock); }
    // The lines, for a holder of Lock().
    std::vector<TStringInfo>& Lines() { return FLines; }

    // See TProgressViewer::SetString, ChangeStringParams and SetCaption.
    void SetString(std::int32_t AId, const std::string& AText, std::uint8_t AAlignment, bool AWordWrap,
                   std::uint32_t AFontColor, std::uint8_t AFontStyle, std::int32_t AFontSize,
                   const std::string& AFontName);
    void ChangeStringParams(std::int32_t AId, const std::vector<std::uint8_t>& AParams,
                            const std::vector<TProgressValue>& AValues);
    void SetCaption(const std::string& ACaption);
    // Index of line AId in the table, -1 when it is missing; for a holder of Lock().
    int IndexOfLine(std::int32_t AId) const;

    // Viewer-level defaults of the lines; set before the SetString calls that use them.
    void SetDefaultFontColor(std::uint32_t color) { FDefaultFontColor = color; }
    void SetDefaultFontSize(std::int32_t size) { FDefaultFontSize = size; }
    void SetDefaultFontStyle(std::uint8_t style) { FDefaultFontStyle = style; }
    void SetDefaultFontName(std::string name) { FDefaultFontName = std::move(name); }

    // Fill colour of the text block; read by the layout under Lock().
    void SetTextBackground(std::uint32_t color);
    std::uint32_t TextBackground() const { return FTextBackground; }

    // False once the lines, their background or the window size have changed
    // since the last layout. Thread-safe.
    bool LayoutValid() const { return FLayoutValid.load(); }
    void SetLayoutValid(bool valid) { FLayoutValid = valid; }

private:
    void SortLines();

    std::recursive_mutex FLinesLock;
    std::vector<TStringInfo> FLines;
    std::atomic<bool> FLayoutValid{false};
    std::uint32_t FTextBackground = 0xFF00000F;  // clBtnFace
    std::string FCaption;
    std::uint32_t FDefaultFontColor = 0x20000000;  // clDefault: not set
    std::int32_t FDefaultFontSize = -1;
    std::uint8_t FDefaultFontStyle = 15;
    std::string FDefaultFontName;
};

}  // namespace detail
