#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/sysutils/Exception.h"
#include "platform/windows/WinTypes.h"
#include "progress/ProgressSettings.h"

class TProgressViewer;

namespace detail {
class ProgressLineTable;
class ProgressRenderer;
class ProgressWindowThread;
}  // namespace detail

// Failure of the progress viewer.
class EProgressException : public Exception {
public:
    using Exception::Exception;
};

// Raised by CheckCancel once the user has cancelled.
class EProgressCancelByUser : public EProgressException {
public:
    using EProgressException::EProgressException;
};

// One text line of the progress window.
struct TStringInfo {
    std::int32_t Id = 0;
    std::string Text;
    std::uint8_t Alignment = 0;  // 0 left, 1 right, anything else centred
    bool WordWrap = false;
    std::string FontName;
    std::int32_t FontSize = 0;
    std::uint8_t FontStyle = 0;  // bold 1, italic 2, underline 4, strike-out 8
    std::uint32_t FontColor = 0;
    std::int32_t TextHeight = 0;  // height found by the last layout
};

// Attribute codes of ChangeStringParams.
enum TStringParam : std::uint8_t {
    spText = 0,
    spAlignment = 1,
    spWordWrap = 2,
    spFontName = 3,
    spFontSize = 4,
    spFontStyle = 5,
    spFontColor = 6,
};

// A value of ChangeStringParams: a text, an integer or a Boolean, converted to
// the attribute's type when it is applied.
class TProgressValue {
public:
    TProgressValue(const char* text) : value_(std::string(text)) {}
    TProgressValue(std::string text) : value_(std::move(text)) {}
    TProgressValue(int number) : value_(number) {}
    TProgressValue(std::int64_t number) : value_(number) {}
    TProgressValue(std::uint32_t number) : value_(std::int64_t{number}) {}
    TProgressValue(bool flag) : value_(flag) {}

    // The value as text, integer or Boolean; throws Exception when it does not convert.
    std::string AsText() const;
    std::int64_t AsInteger() const;
    bool AsBoolean() const;

private:
    std::variant<std::string, std::int64_t, bool> value_;
};

// Work procedure run by the worker thread once the window exists; empty = none.
// Kept for callers that hand their work to the viewer; the program itself does not use it.
using TWorkProc = std::function<void(TProgressViewer& viewer)>;
// Called in the window thread on every cancel by the user.
using TCancelEvent = std::function<void(TProgressViewer& sender)>;

// A small always-on-top progress window driven by a thread of its own: numbered
// text lines, a progress bar, the elapsed time and a cancel button. The caller
// fills the lines, polls CheckCancel and finishes the viewer; it never touches
// the window. Destroying the viewer finishes it.
class TProgressViewer {
public:
    // Makes a viewer and starts its window thread. Throws EProgressException when
    // the window class is not registered; nothing is created then.
    static std::unique_ptr<TProgressViewer> Create(const std::string& ACaption, bool APercentMode,
                                                   bool AShowCancelButton, TWorkProc AWorkProc = {});
    // Finishes the viewer (see Finish) and releases it.
    ~TProgressViewer();

    TProgressViewer(const TProgressViewer&) = delete;
    TProgressViewer& operator=(const TProgressViewer&) = delete;

    // Adds line AId or replaces all its attributes; clDefault colour, style 15,
    // size -1 and an empty name take the viewer's, else the unit's defaults.
    void SetString(std::int32_t AId, const std::string& AText, std::uint8_t AAlignment, bool AWordWrap,
                   std::uint32_t AFontColor, std::uint8_t AFontStyle, std::int32_t AFontSize,
                   const std::string& AFontName);
    // Changes the chosen attributes of line AId; throws EProgressException and
    // leaves the line untouched when the line is missing, the lengths differ or a
    // value does not convert. Kept for callers that restyle a line in place; the
    // program itself does not use it.
    void ChangeStringParams(std::int32_t AId, const std::vector<std::uint8_t>& AParams,
                            const std::vector<TProgressValue>& AValues);
    // Sets the text of line 0.
    void SetCaption(const std::string& ACaption);
    // Throws EProgressCancelByUser once the user has cancelled; returns at once otherwise.
    void CheckCancel() const;
    // Stops the window thread, removes the window and gives the foreground back to
    // the window that had it at Create. Further calls do nothing; only
    // destruction may follow.
    void Finish();
    // Asks the window thread to stop without finishing the viewer. Thread-safe.
    void Terminate();

    // Bar value: a percentage, or the block's left edge in block mode. Thread-safe.
    double Position() const { return FPosition.load(); }
    void SetPosition(double value) { FPosition.store(value); }
    // True once the user has cancelled. Thread-safe.
    bool Cancelled() const noexcept;
    // Called in the window thread on every cancel; assign right after Create. Thread-safe.
    // Kept for callers that react to a cancel at once; the program itself polls CheckCancel.
    void SetOnCancel(TCancelEvent handler);
    // Viewer-level defaults of the lines; set before the SetString calls that use them.
    void SetDefaultFontColor(std::uint32_t color);
    void SetDefaultFontSize(std::int32_t size);
    void SetDefaultFontStyle(std::uint8_t style);
    void SetDefaultFontName(std::string name);
    // Fill colour of the text block; the window lays its text out again.
    void SetTextBackground(std::uint32_t color);
    // Width and button visibility, applied by the window thread within one frame.
    void SetRequestedWidth(std::int32_t width);
    void SetRequestedButtonVisible(bool visible);
    // The progress window, 0 while there is none. For diagnostics and tests.
    HWND Window() const;

private:
    friend class ProgressViewerAccess;  // the tests' one way in

    TProgressViewer(const std::string& ACaption, bool APercentMode, bool AShowCancelButton,
                    TWorkProc AWorkProc);

    // The bar's value; the caller sets it, each frame reads it and may write it back.
    std::atomic<double> FPosition{0.0};
    // Its lines; the drawing of its window; the thread that shows the window.
    std::unique_ptr<detail::ProgressLineTable> FLineTable;
    std::unique_ptr<detail::ProgressRenderer> FRenderer;
    std::unique_ptr<detail::ProgressWindowThread> FWindowThread;
};

// Starts the unit: creates the registry of progress windows and registers the
// window class "ProgressViewerFormClass". Call on the main thread before any viewer.
void ProgressViewerUnitInitialize();
// Ends the unit: releases the registry. Call after the last viewer has finished.
void ProgressViewerUnitFinalize();
// True when the window class can be used; Create refuses to run otherwise.
bool ProgressWindowClassUsable();
