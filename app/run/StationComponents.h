#pragma once

#include "platform/db/IBDataSet.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBTransaction.h"

// The main window's database components, wired as the window holds them: one database, its
// read-write transaction, the data set that reads the candidate events and the one that inserts
// a restored dispensing. The run sets the connection and the statement texts before each use.
class TStationComponents {
public:
    TStationComponents();
    TStationComponents(const TStationComponents&) = delete;
    TStationComponents& operator=(const TStationComponents&) = delete;

    TIBDatabase Database;
    TIBTransaction TranWrite;
    TIBDataSet dsTideLogW;
    TIBDataSet dsRead;
};
