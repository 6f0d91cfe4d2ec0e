#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TFileStream;

// How OpenLogFile opens a file.
enum class TLogOpenMode {
    OpenShared,  // an existing file, read-write, others may read and write it meanwhile
    Create,      // a new empty file replacing any old one, read-write, nobody else may open it meanwhile
    CreateNew,   // a new empty file, failing with ERROR_FILE_EXISTS where any entry of that name is,
                 // read-write, others may read and write it meanwhile
};

// Opens the file in the given mode, retrying every 10 ms while another writer holds it, for Timeout
// milliseconds (below 0: LogOpenTimeout; 0: one attempt). Throws Exception "Log file open timeout: ..."
// when the file is still held at the deadline, and the file layer's own failure on any other error.
std::unique_ptr<TFileStream> OpenLogFile(const std::string& FileName, TLogOpenMode Mode,
                                         std::int32_t Timeout);
