#pragma once

#include "engine/scene/component.h"
#include "game/data/treasure_box.h"

namespace zq::animation {
class Animator;
}
namespace zq::audio {
struct AudioClip;
}
namespace zq::ui {
class Label;
}

namespace zq::menu {

class ChestModel;
class TreasureBoxItem;

/// The kind of the box that the home tab gives away every few hours.
inline constexpr const char* kFreeBox = "free_box";

/// The page on which every box is opened, be it from a slot, free or bought. The player owns all
/// that is in the box as soon as the back-end has answered; the rest is show. The chest drops and
/// bursts open, and then deals one prize for each tap until it is empty.
class OpenTreasureBoxManager2 final : public Component, public Single<OpenTreasureBoxManager2> {
public:
    static void Describe(Fields<OpenTreasureBoxManager2>& fields);

    /// Asks the back-end for the box, and shows the page. Nothing happens while it already shows,
    /// so no box is paid for twice. While the answer is late, a tap closes the page, and the answer
    /// opens it again.
    void OpenTreasureBox(const data::TreasureBox& box);
    void OnBackgroundClick();

private:
    void OnEnable() override;
    void OnDisable() override;

    void ChooseChestModel(const std::string& typeName);
    void RequestOpenTreasureBox(const data::TreasureBox& box);
    void RequestOpenSuccess(const std::string& typeName, std::vector<data::Card> prizes);
    void OpenTresureBoxFail();

    // The events of the page's animation.
    void PlayDropBoxSound();
    void OpenTreasureBox();
    void OpenTreasureBox2();
    void ShowTreasureBoxItem();

    void RevealOneCard();
    void CloseThisPage();

    Ref<animation::Animator> animator;
    Ref<TreasureBoxItem> treasureBoxItem;
    Ref<ui::Label> boxNameText;
    Ref<ui::Label> cardCountText;
    Ref<SceneObject> cardCountGroup;
    Ref<SceneObject> chestModels;  ///< Its children are named after the kinds of box.
    const audio::AudioClip* dropClip = nullptr;
    const audio::AudioClip* openClip = nullptr;
    const audio::AudioClip* revealClip = nullptr;

    Ref<ChestModel> chestModel;
    std::vector<data::Card> cards;  ///< The prizes still in the chest.
    bool isOpened = false;
    Task firstReveal;
};

}  // namespace zq::menu
