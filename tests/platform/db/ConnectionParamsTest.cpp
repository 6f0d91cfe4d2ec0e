/*
 * Checks which tags BuildDpb puts into a connection's parameter block, and in what order, by
 * walking the finished block.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/db/detail/ConnectionParams.h"

namespace {

// The tags of a parameter block, in their order.
std::vector<unsigned char> Tags(detail::TXpbBuilder& dpb) {
    detail::TIBStatus status;
    std::vector<unsigned char> tags;
    for (dpb->rewind(&status); !dpb->isEof(&status); dpb->moveNext(&status))
        tags.push_back(dpb->getTag(&status));
    return tags;
}

TEST(BuildDpbTest, TellsTheClientThatTheFileNameIsUtf8) {
    detail::TXpbBuilder dpb(Firebird::IXpbBuilder::DPB);
    TIBParamList params;
    params.SetValue("user_name", "SYSDBA");
    detail::BuildDpb(dpb, 3, 0, params);
    // Only the user name was asked for: the dialect and the UTF-8 mark are added by BuildDpb
    // itself, ahead of the caller's parameters.
    EXPECT_EQ(Tags(dpb),
              (std::vector<unsigned char>{isc_dpb_sql_dialect, isc_dpb_utf8_filename, isc_dpb_user_name}));
}

}  // namespace
