#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// What the restoration run needs of a progress viewer: its step lines, its bar, the user's
// cancel and its end. The program gives it the real viewer (ViewerProgress.h).
class TRunProgress {
public:
    virtual ~TRunProgress() = default;

    // Adds or replaces a line (arguments as TProgressViewer::SetString takes them).
    virtual void SetString(std::int32_t id, const std::string& text, std::uint8_t alignment, bool wordWrap,
                           std::uint32_t fontColor, std::uint8_t fontStyle, std::int32_t fontSize,
                           const std::string& fontName) = 0;
    // Sets the bar, in percent.
    virtual void SetPosition(double percent) = 0;
    // The rows checked so far of all rows read; a viewer that shows the bar alone ignores it.
    virtual void SetChecked(std::int32_t checked, std::int32_t total) {}
    // Throws EProgressCancelByUser once the user has cancelled.
    virtual void CheckCancel() = 0;
    // True once the user has cancelled. Thread-safe, never throws: the run's cancel watcher asks
    // it from its own thread while the run waits on the server. A viewer without a cancel of its
    // own never has one.
    virtual bool CancelRequested() const noexcept { return false; }
    // Closes the window; nothing else may be called afterwards.
    virtual void Finish() = 0;
};

// Makes the run's viewer with a caption, percent mode on and the cancel button shown.
using TViewerFactory = std::function<std::unique_ptr<TRunProgress>(const std::string& caption)>;
