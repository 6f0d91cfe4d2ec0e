#pragma once

#include <exception>
#include <string>

#include "platform/db/IBError.h"

// What a database failure means to the person who reads it, as the codes of the client's status
// vector tell it (never its text, which depends on the server's system and language).
enum class TIBErrorCause {
    Other,               // nothing the program explains: the client's text alone
    WrongLogin,          // the server refused the user name or the password
    UnknownHost,         // no computer of that name
    ServerUnreachable,   // no connection to the server: refused, no route, timed out, not a Firebird server
    FileNotFound,        // the server's system has no such file or folder
    AccessDenied,        // the server may not open or write the file
    FileLocked,          // another program on the server holds the file
    FileNotOpened,       // the server could not open the file, and told why in words only
    NotADatabase,        // the file is no Firebird database
    WrongOds,            // a database of a Firebird version the server does not open
    FileNameCharacters,  // the server's code page lacks letters of the file name
    LockConflict,        // another transaction holds the rows
    DatabaseShutdown,    // the database is shut down on the server
    ConnectionLost,      // the connection broke, or the server ended it
    Cancelled,           // the client cancelled the operation
};

// The cause of a failure: the first rule of the program's table that the status codes meet.
TIBErrorCause IBErrorCause(const EIBError& error);

// Whether the connection is gone after this failure (lost, ended by the server, cancelled, or the
// network failed): the work on it ends. Any other failure of a statement concerns that statement
// alone, such as the server's refusal of one row.
bool IsConnectionLost(const EIBError& error);

// One Russian sentence saying what happened and what to check; empty for a cause without one.
std::string IBErrorAdvice(TIBErrorCause cause);

// The text a failure shows to the user: for a database failure with a cause the advice, then on
// the next line (CR LF) the client's own text; for any other failure its message alone.
std::string ExplainedMessage(const std::exception& failure);
