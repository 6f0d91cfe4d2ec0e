/*
 * Pairs stations with outcomes by index, so `outcomes` must follow the list's order and hold an
 * entry for each station; one with Restored above 0 has its name in the note.
 */
#include "app/console/InterruptionNote.h"

#include "app/console/InterruptFlag.h"

std::string InterruptionNote(const std::vector<TStationTarget>& stations,
                             const std::vector<TStationOutcome>& outcomes) {
    std::string saved;
    for (std::size_t i = 0; i < stations.size(); ++i) {
        if (outcomes[i].Restored <= 0) continue;
        if (!saved.empty()) saved += ", ";
        saved += stations[i].Name();
    }
    const std::string verdict =
        saved.empty() ? "До прерывания ничего не сохранено." : "До прерывания сохранены станции: " + saved;
    return TInterruptFlag::Reason() + "\n" + verdict + "\n";
}
