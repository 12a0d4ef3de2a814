/*
 * Keeps a copy of the box in one slot and draws the slot from it. The slot is filled or emptied
 * from outside through `BoxSlot`, and a repeating timer redraws it in between, since a box changes
 * its state merely by the passing of time. A tap goes to the opening page or to the unlock page,
 * according to the status of the box at that moment.
 */
#include "engine/scene/register.h"
#include "game/framework/date_time_util.h"
#include "game/framework/localization_manager.h"
#include "game/menu/boxes/open_treasure_box_manager2.h"
#include "game/menu/boxes/unlock_treasure_box_manager.h"
#include "game/menu/main_manager.h"

namespace zq::menu {
namespace {
// The countdown shows whole minutes, so one refresh a minute is enough after the first.
constexpr float kSecondsToFirstRefresh = 1;
constexpr float kSecondsBetweenRefreshes = 60;
}  // namespace

using data::TreasureBox;

/// One of the four chest slots of the home tab. It shows its box as locked, counting down or ready,
/// and a tap opens the box or its page.
class MainTreasureBox final : public Component, public BoxSlot {
public:
    static void Describe(Fields<MainTreasureBox>& fields);

    const std::string& BoxName() const override { return boxName; }
    void SetBoxEmpty() override;
    void UpdateTreasureBox(const TreasureBox& box) override;
    void RemoveTreasurebox() { SetBoxEmpty(); }

private:
    void Start() override;
    void SetupTreasureBoxImage();
    void UpdateContentByUnlockState();
    void OnTreasureBoxClicked();
    ui::RenderedPicture BoxPicture() const;

    std::string boxName;
    Ref<SceneObject> content;
    Ref<ui::Image> background, boxImage;
    std::string normalPicture, bigPicture, largePicture;
    Color emptyColor, waitForUnlockColor, unlockingColor, openableColor;
    Ref<SceneObject> unlockHours, countdown, openNow, openMarker;
    Ref<ui::Label> unlockHoursText, warZoneText, countdownText, gemCountText;

    // Empty while the slot holds no box. The timer and the tap can come at such a time, so their
    // methods test it first; the picture methods expect a box.
    std::optional<TreasureBox> treasureBox;
};

REGISTER_COMPONENT(MainTreasureBox)

void MainTreasureBox::Describe(Fields<MainTreasureBox>& fields) {
    using Self = MainTreasureBox;
    fields.Add("boxName", &Self::boxName).Required();
    fields.Add("content", &Self::content).Required();
    fields.Add("background", &Self::background).Required();
    fields.Add("boxImage", &Self::boxImage).Required();
    fields.Add("normalPicture", &Self::normalPicture).Required();
    fields.Add("bigPicture", &Self::bigPicture).Required();
    fields.Add("largePicture", &Self::largePicture).Required();
    fields.Add("emptyColor", &Self::emptyColor);
    fields.Add("waitForUnlockColor", &Self::waitForUnlockColor);
    fields.Add("unlockingColor", &Self::unlockingColor);
    fields.Add("openableColor", &Self::openableColor);
    fields.Add("unlockHours", &Self::unlockHours).Required();
    fields.Add("countdown", &Self::countdown).Required();
    fields.Add("openNow", &Self::openNow).Required();
    fields.Add("openMarker", &Self::openMarker).Required();
    fields.Add("unlockHoursText", &Self::unlockHoursText).Required();
    fields.Add("warZoneText", &Self::warZoneText).Required();
    fields.Add("countdownText", &Self::countdownText).Required();
    fields.Add("gemCountText", &Self::gemCountText).Required();
    fields.Action("OnTreasureBoxClicked", &Self::OnTreasureBoxClicked);
}

void MainTreasureBox::Start() {
    InvokeRepeating(kSecondsToFirstRefresh, kSecondsBetweenRefreshes,
                    &MainTreasureBox::UpdateContentByUnlockState);
}

void MainTreasureBox::SetBoxEmpty() {
    // Without this, the timer and a tap would go on working with the box that has left.
    treasureBox.reset();
    background->color = emptyColor;
    content->SetActive(false);
}

void MainTreasureBox::UpdateTreasureBox(const TreasureBox& box) {
    // The box is stored first because the next two calls read it. The content is shown last, so
    // that nothing of an earlier box is seen.
    treasureBox = box;
    SetupTreasureBoxImage();
    UpdateContentByUnlockState();
    content->SetActive(true);
}

ui::RenderedPicture MainTreasureBox::BoxPicture() const {
    // Type 2 has the big picture and type 3 the large one; any other type, known or not, has the
    // normal one.
    if (treasureBox->type == 2) return {bigPicture};
    return {treasureBox->type == 3 ? largePicture : normalPicture};
}

void MainTreasureBox::SetupTreasureBoxImage() { boxImage->SetPicture(BoxPicture()); }

void MainTreasureBox::UpdateContentByUnlockState() {
    if (!treasureBox) return;
    const int minutes = treasureBox->GetRemainingMinute();
    // A start time of 0 means that no timer has been started. A box that was started and has 90
    // minutes left is unlocking, and at 0 minutes it is ready.
    const bool isLocked = treasureBox->startUnlockTime == 0;
    const bool isUnlocking = minutes > 0;
    const bool isReady = !isLocked && !isUnlocking;

    unlockHours->SetActive(isLocked);
    countdown->SetActive(isUnlocking);
    // Opening at once for gems is offered only while the timer runs, next to the countdown. The
    // war zone gives up its place for that time.
    openNow->SetActive(isUnlocking);
    openMarker->SetActive(isReady);
    warZoneText->Object().SetActive(!isUnlocking);
    background->color = isReady ? openableColor : isLocked ? waitForUnlockColor : unlockingColor;

    // All four texts are set in every state, even those hidden just now, so showing a group never
    // uncovers an old value.
    unlockHoursText->SetText(UnlockHoursText(*treasureBox));
    warZoneText->SetText(framework::LocalizationManager::GetWarZoneText(treasureBox->warZone));
    // Minutes in the place of seconds read as hours and minutes.
    countdownText->SetText(framework::DateTimeUtil::GetMinuteSecondStringBySeconds(minutes));
    // The price depends on the time left, so it is worked out again at each refresh.
    gemCountText->SetNumber(treasureBox->GemCountToUnlock());
}

void MainTreasureBox::OnTreasureBoxClicked() {
    if (!treasureBox) return;
    // The status is asked for anew, because the drawn state may be almost a minute old. A box that
    // became ready since the last refresh opens on this tap.
    if (treasureBox->GetStatus() == TreasureBox::Status::Open) {
        OpenTreasureBoxManager2::instance()->OpenTreasureBox(*treasureBox);
    } else {
        UnlockTreasureBoxManager::instance()->UnlockTreasureBox(*treasureBox, BoxPicture());
    }
}

}  // namespace zq::menu
