#pragma once

#include <string>

#include "app/console/ConsoleCommand.h"
#include "app/framework/MessageBoxes.h"

class TFoundRows;
class TProgressLine;

// The run's boxes on the console. The box that asks to save is answered by the policy: `check`
// never saves; `restore` saves with --yes, asks on a terminal ("Сохранить? [y/N]") and saves
// nothing otherwise; Ctrl+C answers no. With printing on, the table of the rows found and the
// boxes' messages go to standard output.
class TConsoleBoxes : public TMessageBoxes {
public:
    TConsoleBoxes(const TConsolePolicy& policy, const TFoundRows& rows, TProgressLine& line);

    TModalResult MessageBox(const std::string& text, const std::string& caption, TMsgButtons buttons,
                            TMsgIcon icon) override;

    // True when the box that asks to save was answered OK (the run then commits).
    bool SaveConfirmed() const { return FSaveConfirmed; }

    // With printing on, prints the table of the rows found, their count and, when the server
    // refused some of them while it took others, the confirmation's line about those. Every box
    // prints it first; a run that ends because the server refused every row shows no box, and
    // its caller prints it.
    void PrintFound() const;

protected:
    std::string ApplicationTitle() const override { return "raruduz"; }

private:
    bool Confirm() const;
    bool AskOnTerminal() const;

    TConsolePolicy FPolicy;
    const TFoundRows& FRows;
    TProgressLine& FLine;
    bool FSaveConfirmed = false;
};
