#pragma once

#include "engine/ui/label.h"
#include "game/data/treasure_box.h"

namespace zq::menu {

struct BoxKind;

/// One badge of the box page: how many cards of a rarity the box is sure to hold.
class BoxCardGuaranteeManager final : public Component {
public:
    static void Describe(Fields<BoxCardGuaranteeManager>& fields);

    void SetupGuaranteeCount(int count);

private:
    Ref<ui::Label> countText;
    Ref<SceneObject> guarantee;
    Ref<SceneObject> background;  ///< Shows in its place when there are none.
};

/// The box page. It tells what a box of a slot or of the shop holds, and offers to open it at once
/// for gems or to start its timer.
class UnlockTreasureBoxManager final : public Component, public Single<UnlockTreasureBoxManager> {
public:
    static void Describe(Fields<UnlockTreasureBoxManager>& fields);

    void UnlockTreasureBox(const data::TreasureBox& box, const ui::Picture& picture);
    void ClickOpenNow();
    void ClickUnlcok();

private:
    /// A timer's price falls as it runs, to nothing in its last minute, and the page follows it.
    void Update(float seconds) override;
    void UpdateUI();
    void SetupTreasureBoxDetail(const BoxKind& kind, int price);
    /// The page may have moved on to another box while an answer was under way.
    void HideIfShowing(const std::string& boxName);

    Ref<ui::Image> boxImage;
    Ref<ui::Label> typeNameText, warZoneText, totalCardsText, coinRangeText;
    Ref<ui::Label> gemCountText, unlockHoursText;
    Ref<BoxCardGuaranteeManager> commonGuarantee, rareGuarantee, epicGuarantee;
    /// The heading and the row of badges, and what shows instead when nothing is promised.
    Ref<SceneObject> guaranteeGroup, surprise;
    Ref<SceneObject> unlockButton;
    Ref<SceneObject> busyNotice;  ///< Says why this box's timer cannot be started.

    data::TreasureBox treasureBox;
    int unlockGemCount = 0;
};

/// The length of a box's timer: "3h".
std::string UnlockHoursText(const data::TreasureBox& box);

}  // namespace zq::menu
