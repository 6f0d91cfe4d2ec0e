// A database whose folder and file name are Cyrillic, on the real server.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/db/IBClientLocale.h"
#include "platform/db/IBDataSet.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBTransaction.h"
#include "tests/support/firebird/ServerFolder.h"

namespace {

// As the programs do at their start, before the client library runs threads of its own.
[[maybe_unused]] const bool kUtf8CharacterType = (UseUtf8CharacterType(), true);

TEST(IBCyrillicPathTest, ADatabaseWhoseFolderAndFileNameAreCyrillicIsCreatedAndOpenedUnderItsOwnName) {
    const TFbServerSettings server = TFbServerSettings::FromEnvironment();
    const TServerFolder folder(server, "азс");
    const std::string file = folder.Path() + "/база.fdb";
    TIBDatabase db;
    db.SetDatabaseName(server.ConnectionString(file));
    db.Params().SetValue("user_name", "SYSDBA");
    db.Params().SetValue("password", server.password);
    db.CreateDatabase();
    db.Close();
    EXPECT_TRUE(std::filesystem::exists(file));
    db.Open();
    TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    tr.StartTransaction();
    TIBDataSet ds;
    ds.SetDatabase(&db);
    ds.SetTransaction(&tr);
    ds.SetSelectSQL(
        "SELECT MON$ATTACHMENT_NAME AS NAME FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = "
        "CURRENT_CONNECTION");
    ds.Open();
    // The server opened the file of that very name, not one whose letters were lost on the way.
    EXPECT_EQ(ds.FieldByName("NAME").AsString(), file);
    tr.Commit();
    db.DropDatabase();
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
