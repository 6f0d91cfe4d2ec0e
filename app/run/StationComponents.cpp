/*
 * Wires database, transaction and data sets together, so that reads and inserts run in one
 * transaction.
 */
#include "app/run/StationComponents.h"

TStationComponents::TStationComponents() {
    Database.SetSQLDialect(3);
    Database.SetDefaultTransaction(&TranWrite);
    TranWrite.SetDefaultDatabase(&Database);
    TranWrite.SetDefaultAction(TTransactionAction::TARollback);
    TranWrite.Params().Add("read_committed");
    TranWrite.Params().Add("rec_version");
    // A lock conflict fails at once instead of waiting.
    TranWrite.Params().Add("nowait");
    for (TIBDataSet* dataSet : {&dsTideLogW, &dsRead}) {
        dataSet->SetDatabase(&Database);
        dataSet->SetTransaction(&TranWrite);
    }
}
