#include <limits>

#include "progress/ProgressViewer.h"

namespace {

std::int32_t AsInt32(const TProgressValue& value) {
    const std::int64_t number = value.AsInteger();
    if (number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
        throw Exception("Значение " + std::to_string(number) + " вне допустимого диапазона");
    return static_cast<std::int32_t>(number);
}

// Applies one attribute code to a line; codes above spFontColor are skipped.
void ApplyParam(TStringInfo& line, std::uint8_t code, const TProgressValue& value) {
    switch (code) {
        case spText:
            line.Text = value.AsText();
            break;
        case spAlignment:
            line.Alignment = static_cast<std::uint8_t>(value.AsInteger() & 0xFF);
            break;
        case spWordWrap:
            line.WordWrap = value.AsBoolean();
            break;
        case spFontName:
            line.FontName = value.AsText();
            break;
        case spFontSize:
            line.FontSize = AsInt32(value);
            break;
        case spFontStyle:
            line.FontStyle = static_cast<std::uint8_t>(value.AsInteger() & 0xFF);
            break;
        case spFontColor:
            line.FontColor = static_cast<std::uint32_t>(value.AsInteger());
            break;
        default:
            break;
    }
}

}  // namespace

void TProgressViewer::ChangeStringParams(std::int32_t AId, const std::vector<std::uint8_t>& AParams,
                                         const std::vector<TProgressValue>& AValues) {
    std::lock_guard guard(FLinesLock);
    try {
        const int index = IndexOfLine(AId);
        if (index < 0) throw EProgressException("Строка с номером " + std::to_string(AId) + " не найдена!");
        TStringInfo line = FLines[index];
        if (AParams.size() != AValues.size())
            throw EProgressException("Количество параметров и соответствующих им значений не совпадают!");
        for (std::size_t k = 0; k < AParams.size(); ++k) ApplyParam(line, AParams[k], AValues[k]);
        FLines[index] = std::move(line);
        FLayoutValid = false;
    } catch (const Exception& failure) {
        throw EProgressException("TProgressViewer.ChangeStringParams -> " + failure.Message());
    }
}
