#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/MessageBoxes.h"
#include "app/run/RestorationRun.h"
#include "app/run/RunProgress.h"
#include "app/run/StationComponents.h"
#include "logger/QLXLogger.h"
#include "tests/support/firebird/StationTestDatabase.h"

// Message boxes answered by the test: every box gets `Answer`; each shown box is kept.
class TScriptedBoxes : public TMessageBoxes {
public:
    struct TShown {
        std::string Text, Caption;
        TMsgButtons Buttons;
        TMsgIcon Icon;
        std::string Details;
    };
    TModalResult MessageBox(const std::string& text, const std::string& caption, TMsgButtons buttons,
                            TMsgIcon icon) override;
    TModalResult MessageBoxWithDetails(const std::string& text, const std::string& caption,
                                       TMsgButtons buttons, TMsgIcon icon,
                                       const std::string& details) override;
    void InformationBox(const std::string& text, const std::string& caption) override;

    TModalResult Answer = TModalResult::Ok;
    // What happens in the world while a box with OK and Cancel waits for the answer.
    std::function<void()> WhileAsking;
    // What happens while an information box is shown.
    std::function<void()> WhileTelling;
    std::vector<TShown> Shown;

protected:
    std::string ApplicationTitle() const override { return "Raruduzuz"; }
};

// What the run showed in its viewer; the viewer is cancelled by the user at a chosen row, at a
// chosen line or from another thread, and the test may do something to the world at a chosen row.
struct TViewerRecord {
    std::vector<std::pair<std::int32_t, std::string>> Lines;  // every SetString, in order
    std::vector<double> Positions;
    int CancelAtCheck = 0;  // the CheckCancel call (from 1) that meets a cancel; 0: never
    int ActAtCheck = 0;     // the CheckCancel call (from 1) that calls Act first; 0: never
    std::function<void()> Act;
    // Called with every line the run shows, right after it is recorded.
    std::function<void(std::int32_t id, const std::string& text)> OnLine;
    // The user's cancel, which any thread may give.
    std::shared_ptr<std::atomic<bool>> UserCancel = std::make_shared<std::atomic<bool>>(false);
    int Checks = 0;
    bool Created = false;
    bool Finished = false;
};

// A viewer factory whose viewers write into `record`.
TViewerFactory RecordingViewers(TViewerRecord& record);

// One run's surroundings: a fresh station database, the window's components, answered boxes,
// a private log file and a recorded viewer.
class TRunHarness {
public:
    TRunHarness();
    // The same with the database on another server than the shared one.
    explicit TRunHarness(const TFbServerSettings& server);
    ~TRunHarness();

    // Runs once with the database's inputs (or `password` instead of the right one).
    void Run();
    void Run(const std::string& password);
    void Run(const TRunInputs& inputs);
    // Runs once as the run button does: a failure that ends the run goes to the error box.
    void Click(const TRunInputs& inputs);
    // The inputs that reach `database`.
    static TRunInputs InputsOf(const TStationTestDatabase& database);

    // The log's lines in UTF-8, without time stamps.
    std::vector<std::string> LogMessages() const;
    // The whole log in UTF-8, time stamps, kind tags and CR LF included.
    std::string LogText() const;
    // The folder of the log, which stands for the program's folder; the log is made at the first line.
    const std::filesystem::path& Folder() const { return FFolder; }

    TStationTestDatabase Db;
    TStationComponents Components;
    TScriptedBoxes Boxes;
    TViewerRecord Viewer;
    std::int32_t Inserted = 0;

private:
    std::filesystem::path FFolder;
    std::unique_ptr<TQLXLogger> FLog;
};
