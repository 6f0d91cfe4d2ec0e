/*
 * Keeps a viewer's text lines sorted by id and fills in font values the caller left open. Changes
 * are made under the recursive FLinesLock, which lets SetCaption call the other setters while
 * holding it. They end by clearing FLayoutValid, which tells the window thread to lay the text out
 * again.
 */
#include "progress/detail/ProgressLineTable.h"

#include <utility>

#include "progress/detail/StringParam.h"

namespace detail {
namespace {

constexpr std::uint32_t kDefaultColor = 0x20000000;  // clDefault: no colour given
constexpr std::uint32_t kBlack = 0;
constexpr std::uint8_t kBold = 1;
constexpr std::uint8_t kStyleNotGiven = 15;
constexpr std::uint8_t kCentred = 2;

}  // namespace

ProgressLineTable::ProgressLineTable(const std::string& ACaption) {
    // The ids fix the order on screen: title -1, caption 0, then the notice from 1000 on, so a
    // line with an id from 1 to 999 lands between them.
    SetCaption(ACaption.empty() ? " " : ACaption);
    SetString(-1, ProgressTitleText, kCentred, false, kBlack, kBold, 12, ProgressDefaultFontName);
    SetString(1000, " ", kCentred, false, kBlack, kBold, 8, "");
    SetString(1001, ProgressWaitText1, kCentred, false, kBlack, kBold, 10, ProgressDefaultFontName);
    SetString(1002, ProgressWaitText2, kCentred, false, kBlack, kBold, 10, ProgressDefaultFontName);
}

// An index holds only until the next SetString, which may reorder the table.
int ProgressLineTable::IndexOfLine(std::int32_t AId) const {
    for (std::size_t i = 0; i < FLines.size(); ++i)
        if (FLines[i].Id == AId) return static_cast<int>(i);
    return -1;
}

void ProgressLineTable::SortLines() {
    const int count = static_cast<int>(FLines.size());
    // Exchange sort: a new id 5 behind -1, 0, 1000, 1001, 1002 first swaps with 1000, and the next
    // two rounds put 1000 to 1002 back in order.
    for (int i = 0; i < count - 1; ++i)
        for (int j = count - 1; j > i; --j)
            if (FLines[i].Id > FLines[j].Id) std::swap(FLines[i], FLines[j]);
}

// Adds line AId or overwrites all its settings when it exists, so SetString creates no second line
// with the same id.
void ProgressLineTable::SetString(std::int32_t AId, const std::string& AText, std::uint8_t AAlignment,
                                  bool AWordWrap, std::uint32_t AFontColor, std::uint8_t AFontStyle,
                                  std::int32_t AFontSize, const std::string& AFontName) {
    std::lock_guard guard(FLinesLock);
    int index = IndexOfLine(AId);
    if (index < 0) {
        FLines.emplace_back();
        index = static_cast<int>(FLines.size()) - 1;
    }
    if (AFontColor == kDefaultColor)
        AFontColor = FDefaultFontColor != kDefaultColor ? FDefaultFontColor : ProgressDefaultFontColor;
    // The argument wins, then the viewer's default, then the program's: -1 with a viewer default
    // of 9 gives 9. Colour, style and name follow the same order.
    if (AFontSize == -1) AFontSize = FDefaultFontSize != -1 ? FDefaultFontSize : ProgressDefaultFontSize;
    if (AFontStyle == kStyleNotGiven)
        AFontStyle = FDefaultFontStyle != kStyleNotGiven ? FDefaultFontStyle : ProgressDefaultFontStyle;
    // This reference names a position, not a line; after SortLines it may show another line, so
    // all fields are filled before.
    TStringInfo& line = FLines[index];
    line.Id = AId;
    line.Text = AText;
    line.Alignment = AAlignment;
    line.WordWrap = AWordWrap;
    line.FontName = !AFontName.empty()          ? AFontName
                    : !FDefaultFontName.empty() ? FDefaultFontName
                                                : ProgressDefaultFontName;
    line.FontSize = AFontSize;
    line.FontStyle = AFontStyle;
    line.FontColor = AFontColor;
    SortLines();
    FLayoutValid = false;
}

void ProgressLineTable::ChangeStringParams(std::int32_t AId, const std::vector<std::uint8_t>& AParams,
                                           const std::vector<TProgressValue>& AValues) {
    std::lock_guard guard(FLinesLock);
    try {
        const int index = IndexOfLine(AId);
        // Thrown inside the try, so this message also gets the method prefix added below.
        if (index < 0) throw EProgressException("Строка с номером " + std::to_string(AId) + " не найдена!");
        // Changes go to a copy, so that a value that does not convert leaves the line as it was.
        TStringInfo line = FLines[index];
        if (AParams.size() != AValues.size())
            throw EProgressException("Количество параметров и соответствующих им значений не совпадают!");
        for (std::size_t k = 0; k < AParams.size(); ++k) ApplyStringParam(line, AParams[k], AValues[k]);
        FLines[index] = std::move(line);
        FLayoutValid = false;
    } catch (const Exception& failure) {
        throw EProgressException("TProgressViewer.ChangeStringParams -> " + failure.Message());
    }
}

void ProgressLineTable::SetCaption(const std::string& ACaption) {
    std::lock_guard guard(FLinesLock);
    FCaption = ACaption;
    // The first call creates the line in bold at size 14; later calls pass only spText, so a font
    // changed since then is kept.
    if (IndexOfLine(0) < 0)
        SetString(0, ACaption, kCentred, false, kBlack, kBold, 14, "");
    else
        ChangeStringParams(0, {spText}, {TProgressValue(ACaption)});
}

void ProgressLineTable::SetTextBackground(std::uint32_t color) {
    std::lock_guard guard(FLinesLock);
    FTextBackground = color;
    // The colour is painted into the text image during layout, so it shows only after a new one.
    FLayoutValid = false;
}

}  // namespace detail
