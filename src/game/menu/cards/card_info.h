#pragma once

#include "engine/scene/component.h"
#include "game/data/card.h"

namespace zq::framework {
class MainCard;
}
namespace zq::ui {
class Image;
class Label;
}  // namespace zq::ui

namespace zq::menu {

/// The block at the head of every page about one card: its tile, its name and its rarity.
class CardInfo final : public Component {
public:
    static void Describe(Fields<CardInfo>& fields);

    void UpdateCard(const data::Card& card);

private:
    Ref<framework::MainCard> mainCard;
    Ref<ui::Label> nameText;
    Ref<ui::Label> rarityText;
    Ref<ui::Image> rarityImage;
};

}  // namespace zq::menu
