#include "app/console/CsvReport.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "app/run/RestoredRowsTable.h"
#include "platform/sysutils/Exception.h"

namespace {

// A field in quotes when it holds a separator, a quote or a line break; quotes doubled.
std::string CsvField(const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string CsvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += CsvField(fields[i]);
    }
    return line + "\r\n";
}

}  // namespace

TCsvReport::TCsvReport(const std::string& fileName, bool withStation)
    : FFileName(fileName), FWithStation(withStation), FFile(std::fopen(fileName.c_str(), "wb")) {
    if (!FFile) throw Exception("Не удалось создать отчёт " + fileName + ": " + std::strerror(errno));
    std::vector<std::string> header = RestoredRowsHeader();
    if (FWithStation) header.insert(header.begin(), "Станция");
    WriteLine(CsvLine(header));
}

void TCsvReport::Add(const std::string& station, const TTideLogRow& row) {
    std::vector<std::string> cells = RestoredRowCells(row);
    if (FWithStation) cells.insert(cells.begin(), station);
    const std::lock_guard lock(FLock);
    WriteLine(CsvLine(cells));
}

void TCsvReport::Close() {
    const std::lock_guard lock(FLock);
    if (!FFile) return;
    const bool failed = std::ferror(FFile.get()) != 0;
    const bool closeFailed = std::fclose(FFile.release()) != 0;
    if (failed || closeFailed) throw Exception("Не удалось записать отчёт " + FFileName);
}

void TCsvReport::WriteLine(const std::string& line) {
    if (FFile) std::fwrite(line.data(), 1, line.size(), FFile.get());
}
