/*
 * Restyles one existing line while holding the lines lock, from the search by id to the store, so
 * its index stays valid. Codes and values are paired by position.
 */
#include "progress/ProgressViewer.h"
#include "progress/detail/StringParam.h"

void TProgressViewer::ChangeStringParams(std::int32_t AId, const std::vector<std::uint8_t>& AParams,
                                         const std::vector<TProgressValue>& AValues) {
    std::lock_guard guard(FLinesLock);
    try {
        const int index = IndexOfLine(AId);
        if (index < 0) throw EProgressException("Строка с номером " + std::to_string(AId) + " не найдена!");
        // Changes go to a copy, so that a value that does not convert leaves the line as it was.
        TStringInfo line = FLines[index];
        if (AParams.size() != AValues.size())
            throw EProgressException("Количество параметров и соответствующих им значений не совпадают!");
        for (std::size_t k = 0; k < AParams.size(); ++k)
            detail::ApplyStringParam(line, AParams[k], AValues[k]);
        FLines[index] = std::move(line);
        // Reached only after the store, so a failed change causes no new layout.
        FLayoutValid = false;
    } catch (const Exception& failure) {
        // The two throws above land here as well, since EProgressException derives from Exception.
        throw EProgressException("TProgressViewer.ChangeStringParams -> " + failure.Message());
    }
}
