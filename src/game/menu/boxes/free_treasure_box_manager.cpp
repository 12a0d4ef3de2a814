/*
 * Counts down to the next free box and switches the gift button between waiting and ready. Text
 * and button both follow from the stored time of the next box, which is read again at every fixed
 * step. So nothing has to report that a box was taken: once the opening page stores a later time,
 * the countdown resumes by itself.
 */
#include "engine/scene/register.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/data/application_model.h"
#include "game/framework/date_time_util.h"
#include "game/menu/boxes/open_treasure_box_manager2.h"

namespace zq::menu {
namespace {

constexpr int kMillisecondsPerMinute = 60'000;

/// Whole minutes: the box is there as soon as less than one remains.
int MinutesToFreeBox() {
    const int left =
        framework::DateTimeUtil::MillisecondsUntil(data::UserInfoData::nextFreeBoxTime());
    // The division drops the fraction: 119,999 ms give 1 minute and 59,999 ms give 0. A time that
    // has passed gives a negative number, which is raised to 0, so the box stays available until
    // it is taken.
    return std::max(0, left / kMillisecondsPerMinute);
}

}  // namespace

/// The home tab's gift: a box for nothing every few hours, and a countdown in between.
class FreeTreasureBoxManager final : public Component {
public:
    static void Describe(Fields<FreeTreasureBoxManager>& fields);

    static bool CanOpenFreeBox() { return MinutesToFreeBox() == 0; }
    static std::string GetCountDownText(int countdownMins) {
        // 125 minutes read as 02:05. Hours do not wrap at a day, so 1500 minutes read as 25:00.
        return fmt::format("{:02}:{:02}", countdownMins / 60, countdownMins % 60);
    }

private:
    // The first update runs at once, so that the page does not wait for a fixed step with the
    // scene's own texts.
    void Start() override { FixedUpdate(); }
    void FixedUpdate() override;
    void UpdateNextAppearTime();
    void UpdateGiftButton();
    void OpenFreeBox();

    Ref<ui::Button> giftButton;
    Ref<ui::Image> giftButtonImage;
    Ref<ui::Label> giftButtonText, nextAppearTimeText;
    Ref<SceneObject> nextGift, openGift;
    const ui::Sprite* enabledSprite = nullptr;
    const ui::Sprite* disabledSprite = nullptr;
    Color enabledTextColor, disabledTextColor;
};

REGISTER_COMPONENT(FreeTreasureBoxManager)

void FreeTreasureBoxManager::Describe(Fields<FreeTreasureBoxManager>& fields) {
    using Self = FreeTreasureBoxManager;
    fields.Add("giftButton", &Self::giftButton).Required();
    fields.Add("giftButtonImage", &Self::giftButtonImage).Required();
    fields.Add("giftButtonText", &Self::giftButtonText).Required();
    fields.Add("nextAppearTimeText", &Self::nextAppearTimeText).Required();
    fields.Add("nextGift", &Self::nextGift).Required();
    fields.Add("openGift", &Self::openGift).Required();
    fields.Add("enabledSprite", &Self::enabledSprite).Required();
    fields.Add("disabledSprite", &Self::disabledSprite).Required();
    fields.Add("enabledTextColor", &Self::enabledTextColor);
    fields.Add("disabledTextColor", &Self::disabledTextColor);
    fields.Action("OpenFreeBox", &Self::OpenFreeBox);
}

void FreeTreasureBoxManager::FixedUpdate() {
    UpdateNextAppearTime();
    UpdateGiftButton();
}

void FreeTreasureBoxManager::UpdateNextAppearTime() {
    nextAppearTimeText->SetText(GetCountDownText(MinutesToFreeBox()));
}

void FreeTreasureBoxManager::UpdateGiftButton() {
    const bool isThere = CanOpenFreeBox();
    // `OpenFreeBox` does not look at the time itself and relies on the button being enabled only
    // while the box is there.
    giftButton->SetEnabled(isThere);
    giftButtonImage->SetSprite(isThere ? enabledSprite : disabledSprite);
    giftButtonText->color = isThere ? enabledTextColor : disabledTextColor;
    // Exactly one of the two groups is active at a time.
    nextGift->SetActive(!isThere);
    openGift->SetActive(isThere);
}

void FreeTreasureBoxManager::OpenFreeBox() {
    Log::Info("OpenFreeBox:{}", Name());
    // The type alone, without a `name`, makes the opening page send the request for a free box.
    OpenTreasureBoxManager2::instance()->OpenTreasureBox({.typeName = kFreeBox});
}

}  // namespace zq::menu
