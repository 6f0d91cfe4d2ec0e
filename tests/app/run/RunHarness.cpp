/*
 * Runs the restoration in a test with its window replaced by recorders: viewer calls go into a
 * TViewerRecord and boxes into a list, while the database and the log file are real. Each Run
 * builds a new TRestorationRun over the harness's own components, boxes, log and record, so what
 * they hold adds up over several runs unless the test clears it. Hooks set before Run let a test
 * act or cancel in the middle of it.
 */
#include "tests/app/run/RunHarness.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "progress/ProgressViewer.h"
#include "tests/app/support/LogMessages.h"

namespace {

// Writes into a record owned by the test, so the lines and flags can still be read after the run
// has destroyed its viewer. The record must outlive the viewer.
class TRecordingViewer : public TRunProgress {
public:
    explicit TRecordingViewer(TViewerRecord& record) : FRecord(record) { FRecord.Created = true; }

    void SetString(std::int32_t id, const std::string& text, std::uint8_t, bool, std::uint32_t, std::uint8_t,
                   std::int32_t, const std::string&) override {
        FRecord.Lines.emplace_back(id, text);
        if (FRecord.OnLine) FRecord.OnLine(id, text);
    }
    void SetPosition(double percent) override { FRecord.Positions.push_back(percent); }
    // The order matters: the call is counted first, so counting starts at 1 and a setting of 0
    // never matches; then Act runs; then the cancel is set and met in the same call. With
    // CancelAtCheck = 6 the sixth call throws. The flag is not reset here, so a later run with the
    // same record is cancelled too.
    void CheckCancel() override {
        ++FRecord.Checks;
        if (FRecord.Checks == FRecord.ActAtCheck && FRecord.Act) FRecord.Act();
        if (FRecord.Checks == FRecord.CancelAtCheck) FRecord.UserCancel->store(true);
        if (CancelRequested()) throw EProgressCancelByUser("Прервано пользователем!");
    }
    bool CancelRequested() const noexcept override { return FRecord.UserCancel->load(); }
    void Finish() override { FRecord.Finished = true; }

private:
    TViewerRecord& FRecord;
};

}  // namespace

// The box is recorded before the hook runs, so WhileAsking can already look at it. A box with only
// OK returns Ok whatever Answer says, and does not call the hook.
TModalResult TScriptedBoxes::MessageBox(const std::string& text, const std::string& caption,
                                        TMsgButtons buttons, TMsgIcon icon) {
    Shown.push_back({text, caption, buttons, icon, {}});
    if (buttons == TMsgButtons::Ok) return TModalResult::Ok;
    if (WhileAsking) WhileAsking();
    return Answer;
}

TModalResult TScriptedBoxes::MessageBoxWithDetails(const std::string& text, const std::string& caption,
                                                   TMsgButtons buttons, TMsgIcon icon,
                                                   const std::string& details) {
    const TModalResult answer = MessageBox(text, caption, buttons, icon);
    // The details are added once the answer is there, so they are still empty while WhileAsking
    // runs. The hook must not show another box, or they would go to that one.
    Shown.back().Details = details;
    return answer;
}

void TScriptedBoxes::InformationBox(const std::string& text, const std::string& caption) {
    Shown.push_back({text, caption, TMsgButtons::Ok, TMsgIcon::Information, {}});
    if (WhileTelling) WhileTelling();
}

TViewerFactory RecordingViewers(TViewerRecord& record) {
    return [&record](const std::string&) { return std::make_unique<TRecordingViewer>(record); };
}

TRunHarness::TRunHarness() : TRunHarness(TFbServerSettings::FromEnvironment()) {}

TRunHarness::TRunHarness(const TFbServerSettings& server) : Db(server, TTestSchema::Station, "run") {
    // Local and static, so it is made once per process, before the first logger, and shared by
    // every harness.
    static TQLXLoggerUnit loggerUnit;
    // The process id keeps test processes running side by side apart, the object's address keeps
    // harnesses alive at the same time apart.
    FFolder =
        std::filesystem::temp_directory_path() / ("raruduz-run-" + std::to_string(getpid()) + "-" +
                                                  std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(FFolder);
    FLog = std::make_unique<TQLXLogger>((FFolder / "RaruduzUZ.log").string());
}

TRunHarness::~TRunHarness() {
    // The logger goes first, so that it no longer uses the file when the folder is removed. A
    // failed removal is ignored, since a destructor must not throw.
    FLog.reset();
    std::error_code ignored;
    std::filesystem::remove_all(FFolder, ignored);
}

void TRunHarness::Run() {
    Run(Db.Password());
}

void TRunHarness::Run(const std::string& password) {
    TRunInputs inputs = InputsOf(Db);
    inputs.Password = password;
    Run(inputs);
}

TRunInputs TRunHarness::InputsOf(const TStationTestDatabase& database) {
    return {database.FilePath(), database.Host(), database.Port(), database.Password()};
}

void TRunHarness::Click(const TRunInputs& inputs) {
    try {
        Run(inputs);
    } catch (const std::exception& failure) {
        Boxes.ShowException(failure);
    }
}

void TRunHarness::Run(const TRunInputs& inputs) {
    TRestorationRun run(Components, Boxes, *FLog, RecordingViewers(Viewer));
    try {
        run.Execute(inputs);
    } catch (...) {
        // The count has to be taken before the exception leaves, because the run object is
        // destroyed with this scope; tests of cancelled runs check it.
        Inserted = run.InsertedCount();
        throw;
    }
    Inserted = run.InsertedCount();
}

std::string TRunHarness::LogText() const {
    // Binary mode keeps the CR LF line ends as written. A log that does not exist yet gives an
    // empty text.
    std::ifstream in(FFolder / "RaruduzUZ.log", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return Cp1251ToUtf8(bytes.str());
}

std::vector<std::string> TRunHarness::LogMessages() const {
    std::vector<std::string> messages = LogMessagesOf(FFolder / "RaruduzUZ.log");
    for (std::string& message : messages) {
        // Drops the kind tag: "[ошиб] text" becomes "text". Tests that care about the kind use
        // LogText.
        if (message.rfind("[", 0) == 0) message = message.substr(message.find("] ") + 2);
    }
    return messages;
}
