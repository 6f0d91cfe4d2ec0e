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
    // when the insertion is refused. Throws Exception when the controller's last record already
    // has the largest number a record can carry: there is no next one to give.
    std::int32_t NextMissing(std::int32_t controller);

private:
    std::int32_t FController = 0;
    std::int32_t FRecordNumber = 0;
};
