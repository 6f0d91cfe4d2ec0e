// The one rule of what a failed insertion means: a connection that is gone ends the run, any other
// failure of the insertion is the refusal of that row, whatever its text says.

#include <gtest/gtest.h>
#include <ibase.h>

#include <stdexcept>

#include "app/station/RowRefusal.h"
#include "platform/db/IBError.h"

namespace {

using TKind = TIBStatusCode::TKind;

EIBError Failure(std::vector<TIBStatusCode> status) {
    // A text that would mislead a reader of words: only the codes count.
    return EIBError("connection refused; row rejected", std::move(status));
}

}  // namespace

TEST(RowRefusalTest, AConnectionThatIsGoneEndsTheRunAndAnyOtherFailureRefusesTheRow) {
    struct TCase {
        const char* name;
        EIBError failure;
        bool refusal;
    };
    const TCase cases[] = {
        {"the attachment shut down", Failure({{TKind::Error, isc_att_shutdown}}), false},
        {"a network read", Failure({{TKind::Error, isc_net_read_err}}), false},
        {"a network write after a network error",
         Failure({{TKind::Error, isc_network_error}, {TKind::Error, isc_net_write_err}}), false},
        {"the connection lost", Failure({{TKind::Error, isc_conn_lost}}), false},
        {"the database shut down", Failure({{TKind::Error, isc_shutdown}}), false},
        {"the connection cancelled", Failure({{TKind::Error, isc_cancelled}}), false},
        {"a check constraint", Failure({{TKind::Error, isc_check_constraint}}), true},
        {"a unique key", Failure({{TKind::Error, isc_unique_key_violation}}), true},
        {"a trigger's exception", Failure({{TKind::Error, isc_except}, {TKind::Error, isc_random}}), true},
        {"a lock conflict", Failure({{TKind::Error, isc_lock_conflict}}), true},
        {"a value the server cannot convert", Failure({{TKind::Error, isc_convert_error}}), true},
        {"no code at all", Failure({}), true},
    };
    for (const TCase& c : cases) EXPECT_EQ(IsRowRefusal(c.failure), c.refusal) << c.name;
}

TEST(RowRefusalTest, TheProgramsOwnFailuresRefuseTheRowAndOthersEndTheRun) {
    EXPECT_TRUE(IsRowRefusal(Exception("a parameter out of range")));
    EXPECT_FALSE(IsRowRefusal(std::runtime_error("anything else")));
}
