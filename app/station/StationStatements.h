#pragma once

#include <string>

// The select that reads every dispensing event of the version-2 controllers,
// each with the dispensing record that matches it (or none), ordered by
// controller and event time. Lines joined by CR LF, none after the last.
std::string SelectEventsSql();

// The insert of one restored dispensing into TIDELOG, with the parameters
// TU_ID, TURECID, OFCID (in two places), OPID, CARID, TIME and LITERS.
std::string InsertTideLogSql();
