#pragma once

#include <exception>

// What a failed insertion of one row means, decided here for every way the program inserts rows,
// by the client's error codes (IBErrorCauses.h), never by the text:
// - the connection is gone (a network read or write failed, the server shut the attachment or
//   the database down, the connection was cancelled): the run ends, and nothing is committed;
// - any other failure of the platform's general class (a constraint, a key, a lock conflict, a
//   value the server cannot convert, a trigger's exception): the server refused that row alone,
//   which the run logs and skips, and it goes on with the next;
// - any other exception: the run ends.
// True for the refusal of the row; false for a failure that ends the run, which the caller throws
// again.
bool IsRowRefusal(const std::exception& failure);
