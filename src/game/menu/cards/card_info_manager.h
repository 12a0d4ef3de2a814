#pragma once

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/framework/main_card.h"

namespace zq::menu {

class CardInfo;

/// The details page, which a tap on a card's tile opens: the card's properties, and the button that
/// upgrades it. It shows a copy of the card as it was when the page opened.
class CardInfoManager final : public Component,
                              public Single<CardInfoManager>,
                              public framework::CardDetails {
public:
    static void Describe(Fields<CardInfoManager>& fields);

    void ShowCardInfo(const data::Card& shown) override;
    void clickUpgradeBtn();
    void UpdateProperties();

private:
    void OnRegister() override { Provide<framework::CardDetails>(*this); }

    Ref<CardInfo> cardInfo;
    Ref<ui::Button> upgradeButton;
    Ref<ui::Label> coinText, medalText;
    const Template* propertyPrefab = nullptr;
    Ref<SceneObject> propertiesTransform;

    data::Card card;
};

}  // namespace zq::menu
