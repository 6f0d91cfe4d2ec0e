#pragma once

#include <cstdint>

// The record numbers of a run, along the events in order of controller and time: every known
// dispensing record sets its controller's running number; every restored one takes the running
// number plus one, restarting at 1 when the controller changes at it.
class TRecordNumbering {
public:
    // A known record (matched or recognised) of `controller` with number `recordNumber`.
    void Known(std::int32_t controller, std::int32_t recordNumber) {
        FController = controller;
        FRecordNumber = recordNumber;
    }

    // The number for an event of `controller` without a record. The number counts as used even
    // when the insertion is refused.
    std::int32_t NextMissing(std::int32_t controller) {
        if (controller != FController) {
            FController = controller;
            FRecordNumber = 0;
        }
        return ++FRecordNumber;
    }

private:
    std::int32_t FController = 0;
    std::int32_t FRecordNumber = 0;
};
