#pragma once

#include "engine/ui/label.h"
#include "game/menu/cards/property_manager.h"

namespace zq::audio {
struct AudioClip;
}
namespace zq::online {
struct BackendAnswer;
}

namespace zq::menu {

/// The page that raises a card by one level. It asks the back-end as it opens, and celebrates while
/// the answer travels: the card at its new level, then each property that improves, row by row.
class UpgradeCardManager final : public Component, public Single<UpgradeCardManager> {
public:
    static void Describe(Fields<UpgradeCardManager>& fields);

    /// The caller has checked the copies and the coins.
    void ShowUpgradeCardPage(const data::Card& card);
    /// The page's animation calls this when the card has arrived.
    void ShowProperties() { StartRoutine(RevealRows()); }
    void OnBackgroundClick();

private:
    Routine RevealRows();
    void UpgradeRequest(const data::Card& card);
    void ShowAnswer(const online::BackendAnswer& answer);
    void UpgradeCardFail(std::string_view message);
    void ClosePage();

    Ref<ui::Label> cardNameText, cardLevelText;
    Ref<ui::Image> rarityBackground, cardImage;
    const Template* propertyPrefab = nullptr;
    Ref<SceneObject> propertiesTransform;
    Ref<SceneObject> continueHint;

    std::vector<Property> upgradeProperties;
    bool doesFinishUpgrade = false;
    bool awaitsAnswer = false;
};

/// One row of the upgrade page, whose gain counts up when its animation says so.
class UpgradeCardPropertyControl final : public Component {
public:
    static void Describe(Fields<UpgradeCardPropertyControl>& fields);

    void SetProperty(const Property& shown);
    void IncreaseUpgradeValue() { StartRoutine(CountUp()); }
    /// How much of `total` shows at step `times` of `maxTimes`.
    static int GetIncreaseValue(int total, int maxTimes, int times);

private:
    Routine CountUp();

    Ref<ui::Label> nameText, valueText;
    Ref<ui::Image> iconImage;
    Property property;
};

/// A sound for an animation of the upgrade pages to play.
class UpgradeCardSoundControl final : public Component {
public:
    static void Describe(Fields<UpgradeCardSoundControl>& fields);

    void PlayUpgradePropertySound();

private:
    const audio::AudioClip* clip = nullptr;
};

}  // namespace zq::menu
