#pragma once

#include <exception>

class TQLXLogger;

// The line that follows a cancel in the log (and a failure after rows were logged as added):
// the rows of the run's "Запись добавлена: " lines were rolled back.
inline constexpr const char* kAddedRowsNotSaved = "Добавленные записи не сохранены: изменения отменены.";

// Writes how a run that ended with `failure` ended, once everything is rolled back and closed, so
// that the log, the one lasting trace of a run, tells what became of every run:
// - a cancel (EProgressCancelByUser: Esc, the cancel button, Ctrl+C, a signal) gives its own text
//   ("Прервано пользователем!", or the signal's) and kAddedRowsNotSaved;
// - any other failure gives an error line with the message the error box and the console show
//   (ExplainedMessage), and kAddedRowsNotSaved when `addedRowsRolledBack`: rows were logged as
//   added and the run ended before it began to commit them.
void LogRunEnd(TQLXLogger& log, const std::exception& failure, bool addedRowsRolledBack);
