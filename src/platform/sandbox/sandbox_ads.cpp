/*
 * Plays ads as a countdown sheet whose buttons decide the AdResult. Placements and ad units both
 * go through ShowSheet, and its `ended` callback carries the result back. For an ad unit, Load
 * sets `isLoaded` from `hasAds` and Show clears it, so it takes another Load to set it again.
 */
#include "platform/sandbox/sandbox_ads.h"

#include "engine/scene/register.h"
#include "engine/ui/label.h"
#include "engine/ui/tweens.h"
#include "platform/sandbox/sheet.h"

namespace zq::sandbox {
namespace {

using outside::AdResult;

/// Counts down in the place of a video, and then offers the way out that counts as watched.
class AdSheet final : public Sheet<AdResult> {
public:
    static void Describe(Fields<AdSheet>& fields) {
        // Not required, unlike the rest: a sheet without it keeps the default below.
        fields.Add("seconds", &AdSheet::seconds);
        fields.Add("countdown", &AdSheet::countdown).Required();
        fields.Add("progress", &AdSheet::progress).Required();
        fields.Add("whilePlaying", &AdSheet::whilePlaying).Required();
        fields.Add("whenOver", &AdSheet::whenOver).Required();
        fields.Action("Finish", &AdSheet::Finish);
        fields.Action("Skip", &AdSheet::Skip);
        fields.Action("Fail", &AdSheet::Fail);
    }

    void OnEnable() override { StartRoutine(Play()); }

private:
    Routine Play() {
        // The end is fixed once, so slow frames do not lengthen the countdown.
        const Micros end = ui::InterfaceNow() + ToMicros(seconds);
        for (float left = seconds; left > 0; left = ToSeconds(end - ui::InterfaceNow())) {
            // Rounded up, so 0 is not shown while time remains: with 4.2 of 5 s left the label
            // reads 5 and the bar stands at 0.16.
            countdown->SetNumber(int(std::ceil(left)));
            progress->fillAmount = 1 - left / seconds;
            co_await NextFrame();
        }
        // The last pass of the loop stops just short of full.
        progress->fillAmount = 1;
        whilePlaying->SetActive(false);
        whenOver->SetActive(true);
    }

    void Finish() { End(AdResult::Finished); }
    void Skip() { End(AdResult::Skipped); }
    void Fail() { End(AdResult::Failed); }

    float seconds = 5;
    Ref<ui::Label> countdown;
    Ref<ui::Image> progress;
    Ref<SceneObject> whilePlaying;
    Ref<SceneObject> whenOver;
};

REGISTER_COMPONENT(AdSheet)

void ShowSheet(bool isRewarded, std::function<void(const AdResult&)> ended) {
    SceneObject& sheet = OpenSheet(isRewarded ? "RewardedAdSheet" : "InterstitialAdSheet");
    sheet.GetComponent<AdSheet>()->ended = std::move(ended);
}

// type_identity_t leaves deduction to the handler alone, so a literal such as "No fill" converts
// to the type that the handler takes. An empty handler is skipped.
template <class... Args>
void Tell(const std::function<void(Args...)>& handler, std::type_identity_t<Args>... args) {
    if (handler) handler(args...);
}

class SandboxAd final : public outside::Ad, public std::enable_shared_from_this<SandboxAd> {
public:
    explicit SandboxAd(bool isRewarded) : isRewarded(isRewarded) {}

    void Load() override {
        // `alive` keeps the ad until the callback has run, even if the game lets go of it. This
        // needs an ad owned by a shared_ptr, as Make returns.
        Outbox::Post([this, alive = shared_from_this()] {
            isLoaded = GetDevice<SandboxAdUnits>().hasAds;
            isLoaded ? Tell(loaded) : Tell(failedToLoad, "No fill");
        });
    }

    bool IsLoaded() const override { return isLoaded; }

    void Show() override {
        isLoaded = false;
        Outbox::Post([this, alive = shared_from_this()] { Tell(opening); });
        ShowSheet(isRewarded, [this, alive = shared_from_this()](AdResult result) {
            // The reward or the failure comes before `closed`, which ends every showing. A skipped
            // ad raises `closed` alone.
            if (result == AdResult::Finished) Tell(earnedReward);
            if (result == AdResult::Failed) Tell(failedToShow, "The player made it fail");
            Tell(closed);
        });
    }

private:
    bool isRewarded;
    bool isLoaded = false;
};

}  // namespace

void SandboxPlacementAds::Show(const std::string&, std::function<void(AdResult)> ended) {
    isShowing = true;
    ShowSheet(true, [this, ended = std::move(ended)](AdResult result) {
        // Cleared before the callback, so that it may start another ad without this one resetting
        // the flag afterwards.
        isShowing = false;
        ended(result);
    });
}

std::shared_ptr<outside::Ad> SandboxAdUnits::Make(Format format, const std::string&) {
    return std::make_shared<SandboxAd>(format == Format::Rewarded);
}

}  // namespace zq::sandbox
