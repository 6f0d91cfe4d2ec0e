#pragma once

// The report tests' rows and scratch folder, shared by the tests of both systems and their twins.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/station/TideLogRow.h"
#include "platform/datetime/DateTime.h"
#include "platform/files/FileSystem.h"
#include "tests/support/system/FileBytes.h"
#include "tests/support/system/ScratchFolder.h"

inline std::string ReadFile(const std::string& fileName) {
    return ReadBytes(fileName);
}

inline TTideLogRow Row(int controller, int record, const std::string& opName = "", TLitres litres = 123000) {
    TTideLogRow row;
    row.Controller = controller;
    row.RecordNumber = record;
    row.Time = EncodeDate(2024, 5, 1) + EncodeTime(8, 0, 5, 0);
    row.OpShortName = opName;
    row.OpNumber = 1001;
    row.Litres = litres;
    return row;
}

// A private folder of its own, removed with everything in it.
class CsvReportTest : public ::testing::Test {
protected:
    // The names in the folder, hidden ones included, sorted.
    std::vector<std::string> Entries() const { return FindFiles(Folder / "*", true); }

    const TScratchFolder Folder{"csv"};
};
