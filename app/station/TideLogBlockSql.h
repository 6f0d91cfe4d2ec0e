#pragma once

#include <string>

// The statement that inserts up to `slots` restored dispensings into TIDELOG in one execution: an
// executable block whose slot i (from 0) has the parameters U<i> (1 when the slot holds a row),
// TU<i>, REC<i>, OFC<i>, OP<i>, CAR<i>, TM<i> and LT<i>, typed as TIDELOG's columns, which it
// inserts as InsertTideLogSql does. Each slot's insert has a savepoint of its own: a row the
// server refuses is undone alone, the slots after it are skipped, and the block answers one row,
// REFUSED: the slot of that row, or -1 when every used slot was inserted. Rows before the refused
// one stay inserted.
std::string TideLogBlockSql(int slots);

// The parameter of `field` ("U", "TU", "REC", ...) of slot `slot`.
std::string TideLogSlotParam(const char* field, int slot);
