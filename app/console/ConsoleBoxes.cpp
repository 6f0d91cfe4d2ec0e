/*
 * Answers the run's message boxes without a window: a box with a lone OK button is printed and
 * acknowledged, while one with other buttons is taken as the question whether to save. MessageBox
 * first clears the progress line and prints the rows found, so that they stand above the question.
 * The answer stays in FSaveConfirmed, where the run's caller reads it afterwards.
 */
#include "app/console/ConsoleBoxes.h"

#include "app/console/ConsoleOutput.h"
#include "app/console/FoundRows.h"
#include "app/console/InterruptFlag.h"
#include "app/console/ProgressLine.h"
#include "app/console/TerminalInput.h"
#include "app/run/RefusedRows.h"
#include "platform/format/Format.h"

namespace {

void Print(const std::string& text) {
    WriteStandardOutput(text);
}

}  // namespace

TConsoleBoxes::TConsoleBoxes(const TConsolePolicy& policy, const TFoundRows& rows, TProgressLine& line)
    : FPolicy(policy), FRows(rows), FLine(line) {}

TModalResult TConsoleBoxes::MessageBox(const std::string& text, const std::string& caption,
                                       TMsgButtons buttons, TMsgIcon) {
    FLine.Clear();
    PrintFound();
    if (buttons == TMsgButtons::Ok) {
        if (FPolicy.Print) Print(text + "\n");
        return TModalResult::Ok;
    }
    // The text of this box is not printed: AskOnTerminal words its own question. A later question
    // overwrites the answer kept here.
    FSaveConfirmed = Confirm();
    return FSaveConfirmed ? TModalResult::Ok : TModalResult::Cancel;
}

void TConsoleBoxes::PrintFound() const {
    if (!FPolicy.Print || FRows.Found() == 0) return;
    std::string summary = FRows.Table() + Format("Найдено записей: %d\n", {FRows.Found()});
    // As the confirmation says it; a run whose every row was refused says so as its failure.
    if (FRows.Refused() > 0 && FRows.Taken() > 0) summary += RefusedRowsLine(FRows.Refused()) + "\n";
    Print(summary);
}

bool TConsoleBoxes::Confirm() const {
    // Tested ahead of --yes, so that neither an interrupted run nor `check` can be made to save by
    // it.
    if (TInterruptFlag::Raised() || FPolicy.Command == TConsoleCommand::Check) return false;
    if (FPolicy.Yes) return true;
    if (!FPolicy.Terminal) {
        if (FPolicy.Print) Print("Без --yes изменения не сохранены.\n");
        return false;
    }
    return AskOnTerminal();
}

bool TConsoleBoxes::AskOnTerminal() const {
    // The question goes to standard error, so it is seen even when standard output is redirected
    // or printing is off.
    WriteStandardError(
        Format("Будет вставлено %d записей в таблицу отливов. Сохранить? [y/N] ", {FRows.Taken()}));
    std::string answer;
    const bool answered = ReadInputLine(answer);
    if (!answered) WriteStandardError("\n");
    // The interrupt is tested again because it may come while the program waits for the line; a
    // "y" read by then no longer saves.
    if (!answered || TInterruptFlag::Raised()) return false;
    // The comparison is exact, so an empty line, "Yes" or "ДА" counts as no.
    return answer == "y" || answer == "Y" || answer == "д" || answer == "Д" || answer == "yes" ||
           answer == "да";
}
