#include "logger/QLXLogger.h"

void TQLXLogger::TrimByAge(std::unique_ptr<TFileStream>& File) {}
