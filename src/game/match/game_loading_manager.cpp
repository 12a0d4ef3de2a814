/*
 * Keeps the loading page up until the agreed start time, then starts the match clock and opens the
 * intro. The routine tests the time at short intervals and meanwhile shows a percentage that
 * measures no real work. The clock is started before the intro appears, because the intro ends by
 * that clock.
 */
#include "game/match/game_loading_manager.h"

#include <algorithm>

#include "engine/render/display.h"
#include "engine/scene/app.h"
#include "engine/scene/register.h"
#include "engine/ui/label.h"
#include "game/data/application_model.h"
#include "game/framework/date_time_util.h"
#include "game/match/game_manager.h"
#include "game/match/game_over_manager.h"

namespace zq::match {
namespace {

// The page starts at 10% and reaches 95% after 17 waits, about 0.85 seconds, then stays there
// until the start time comes.
constexpr int kFirstPercent = 10;
constexpr int kPercentPerTest = 5;
constexpr int kWaitingPercent = 95;
constexpr float kSecondsBetweenTests = 0.05f;

bool HasStartInstantCome() {
    const data::ApplicationModel& model = *data::ApplicationModel::instance();
    // A wait that ends during a slow frame runs late. Started from there, the match clock would be
    // ahead of the other phone's by the rest of that frame.
    const std::int64_t now =
        framework::DateTimeUtil::GetTimeStamp() - App::Current().Backlog() / 1000;
    // Debug mode does not wait at all.
    return model.isDebug || now >= model.startGameTime;
}

}  // namespace

REGISTER_COMPONENT(GameLoadingManager)

void GameLoadingManager::Describe(Fields<GameLoadingManager>& fields) {
    fields.Add("initPage", &GameLoadingManager::initPage).Required();
    fields.Add("progressText", &GameLoadingManager::progressText).Required();
    fields.Add("progressBar", &GameLoadingManager::progressBar).Required();
}

void GameLoadingManager::Start() {
    GameOverManager::instance()->gameOverDelegate.Subscribe(*this,
                                                            [this] { Object().SetActive(false); });
    if (auto* display = FindDevice<render::Display>()) display->Warm();
    StartRoutine(WaitForStartInstant());
}

Routine GameLoadingManager::WaitForStartInstant() {
    // The percentage goes on growing during a long wait, and only the shown value is capped.
    for (int percent = kFirstPercent; !HasStartInstantCome(); percent += kPercentPerTest) {
        UpdateProgress(std::min(percent, kWaitingPercent));
        co_await Seconds(kSecondsBetweenTests);
    }
    GameManager::instance()->StartGameTime();
    ShowGameInitPage();
}

void GameLoadingManager::UpdateProgress(int percent) {
    // The method is public, so it caps the value itself; the text and the bar then agree.
    const int shown = std::min(percent, 100);
    progressText->SetText(fmt::format("{}%", shown));
    progressBar->fillAmount = float(shown) / 100;
}

void GameLoadingManager::ShowGameInitPage() {
    UpdateProgress(100);
    initPage->SetActive(true);
    // Subscribers run while the intro is already active and this page is not yet hidden.
    OnGameInit.Raise();
    Object().SetActive(false);
}

}  // namespace zq::match
