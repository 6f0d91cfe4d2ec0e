/*
 * Adapts the program's progress window to the interface a run uses, forwarding calls to a viewer
 * it owns. The factory makes a new adapter, and with it a new viewer, at each call.
 */
#include "app/run/ViewerProgress.h"

#include "progress/ProgressViewer.h"

namespace {

class TViewerProgress : public TRunProgress {
public:
    explicit TViewerProgress(const std::string& caption)
        : FViewer(TProgressViewer::Create(caption, /*APercentMode=*/true, /*AShowCancelButton=*/true)) {}

    void SetString(std::int32_t id, const std::string& text, std::uint8_t alignment, bool wordWrap,
                   std::uint32_t fontColor, std::uint8_t fontStyle, std::int32_t fontSize,
                   const std::string& fontName) override {
        FViewer->SetString(id, text, alignment, wordWrap, fontColor, fontStyle, fontSize, fontName);
    }
    // SetChecked keeps the base's empty body, so row counts never reach the window.
    void SetPosition(double percent) override { FViewer->SetPosition(percent); }
    void CheckCancel() override { FViewer->CheckCancel(); }
    // An exception leaving this noexcept call would end the program.
    bool CancelRequested() const noexcept override { return FViewer->Cancelled(); }
    void Finish() override { FViewer->Finish(); }

private:
    std::unique_ptr<TProgressViewer> FViewer;
};

}  // namespace

TViewerFactory ViewerProgressFactory() {
    return [](const std::string& caption) { return std::make_unique<TViewerProgress>(caption); };
}
