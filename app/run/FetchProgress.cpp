#include "app/run/FetchProgress.h"

#include "app/run/RunProgress.h"
#include "platform/format/Format.h"

TFetchProgress::TFetchProgress(TRunProgress& viewer, std::function<void(const std::string&)> show)
    : FViewer(viewer), FShow(std::move(show)) {}

void TFetchProgress::Started(int rowsRead) {
    Show(rowsRead);
}

void TFetchProgress::RowRead(int rowsRead) {
    // The flag is asked at every one of maybe a million rows; CheckCancel raises the viewer's
    // own failure once it is set.
    if (FViewer.CancelRequested()) FViewer.CheckCancel();
    if (TClock::now() - FShown >= kShowPeriod) Show(rowsRead);
}

void TFetchProgress::Finished(int rowsRead) {
    Show(rowsRead);
}

void TFetchProgress::Show(int rowsRead) {
    FShow(Format("2) Загрузка выбранных записей: %d", {rowsRead}));
    FShown = TClock::now();
}
