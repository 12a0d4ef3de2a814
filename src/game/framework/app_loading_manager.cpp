/*
 * Prepares the device and then loads the main scene in the background behind a progress page.
 * Quality, the screen lock and the first 0% are dealt with before the loading routine starts. The
 * bar moves with time and does not measure the load.
 */
#include "game/framework/app_loading_manager.h"

#include "engine/scene/register.h"
#include "engine/scene/scene_loader.h"
#include "engine/system/app_platform.h"
#include "game/framework/sound_manager.h"

namespace zq::framework {
namespace {

constexpr int kProgressStep = 10;
constexpr int kLastProgress = 80;

void ChooseQuality(AppPlatform& system) {
    const int graphics = system.GraphicsMemoryMegabytes(), memory = system.SystemMemoryMegabytes();
    // Both limits must be met: 1000 and 2000 give level 3, but 999 with 4000 gives level 1.
    const bool isStrong = graphics >= 1000 && memory >= 2000;
    system.qualityLevel = isStrong ? 3 : 1;
    Log::Info("Graphics memory {} MB, system memory {} MB: quality {}", graphics, memory,
              isStrong ? "High" : "Low");
}

}  // namespace

REGISTER_COMPONENT(ProgressPage)
REGISTER_COMPONENT(AppLoadingManager, ProgressPage)

void ProgressPage::Describe(Fields<ProgressPage>& fields) {
    fields.Add("progressText", &ProgressPage::progressText).Required();
    fields.Add("progressSlider", &ProgressPage::progressSlider).Required();
}

// Expects 0 to 100; 45 shows "45%" and sets the slider to 0.45.
void ProgressPage::UpdateProgressTMP(int percent) {
    progressText->SetText(fmt::format("{}%", percent));
    progressSlider->SetValue(float(percent) / 100);
}

void AppLoadingManager::Start() {
    SoundManager::PlayLoadingMusic();
    auto& system = GetDevice<AppPlatform>();
    ChooseQuality(system);
    system.KeepScreenAwake();
    UpdateProgressTMP(0);
    StartRoutine(LoadMainScene());
}

Routine AppLoadingManager::LoadMainScene() {
    co_await Seconds(0.1f);
    UpdateProgressTMP(kProgressStep);
    const auto asyncLoad = SceneLoader::Get().LoadAsync("Main");
    // Counts 20, 30 and so on every 0.03 seconds, reaching 80 on the seventh turn and staying
    // there until the load is done.
    for (int progress = 2 * kProgressStep; !asyncLoad->IsDone(); progress += kProgressStep) {
        co_await Seconds(0.03f);
        UpdateProgressTMP(std::min(progress, kLastProgress));
    }
    UpdateProgressTMP(kLastProgress);
}

}  // namespace zq::framework
