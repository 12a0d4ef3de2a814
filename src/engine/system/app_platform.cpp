/*
 * Keeps reports of pause and focus until Deliver raises their events inside the App.
 */
#include "engine/system/app_platform.h"

#include <utility>

#include "engine/scene/app.h"

namespace zq {

void AppPlatform::ReportPause(bool paused) {
    isPaused = paused;
    reports.emplace_back(&pauseChanged, paused);
}

void AppPlatform::Deliver() {
    // The list is emptied first, so a report that a handler makes waits for the next Deliver.
    for (const auto& report : std::exchange(reports, {})) {
        App::Current().Run([&] { report.first->Raise(report.second); });
    }
}

}  // namespace zq
