#include "logger/QLXLogger.h"

void TQLXLogger::LimitSize(std::unique_ptr<TFileStream>& File) {}

void TQLXLogger::RotateFiles(std::unique_ptr<TFileStream>& File) {}
