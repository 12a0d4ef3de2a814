/*
 * Shows one kind of box in the shop and passes a tap on to the box page. The scene supplies the
 * type name, and the price is looked up in `kBoxKinds` by it. The texts are filled when the user
 * data has loaded, because the war zone is part of that data.
 */
#include "engine/scene/register.h"
#include "game/data/application_model.h"
#include "game/framework/loading_manager.h"
#include "game/framework/localization_manager.h"
#include "game/menu/boxes/box_kinds.h"
#include "game/menu/boxes/unlock_treasure_box_manager.h"

namespace zq::menu {

using data::UserInfoData;
using framework::LocalizationManager;

/// The tile of one kind of box in the shop. A tap shows the box page, where it is bought.
class BuyTreasureBoxItem final : public Component {
public:
    static void Describe(Fields<BuyTreasureBoxItem>& fields);

private:
    void OnCreate() override;
    void Validate(std::vector<std::string>& problems) const override;
    void OnLoadUserDataComplete();
    void ShowBox();
    int GemCount() const { return KindOfBox(typeName).shopPrice; }

    std::string typeName;
    Ref<ui::Image> boxImage;
    Ref<ui::Label> warZoneText, nameText, gemCountText;
};

REGISTER_COMPONENT(BuyTreasureBoxItem)

void BuyTreasureBoxItem::Describe(Fields<BuyTreasureBoxItem>& fields) {
    fields.Add("typeName", &BuyTreasureBoxItem::typeName).Required();
    fields.Add("boxImage", &BuyTreasureBoxItem::boxImage).Required();
    fields.Add("warZoneText", &BuyTreasureBoxItem::warZoneText).Required();
    fields.Add("nameText", &BuyTreasureBoxItem::nameText).Required();
    fields.Add("gemCountText", &BuyTreasureBoxItem::gemCountText).Required();
    fields.Action("ShowBox", &BuyTreasureBoxItem::ShowBox);
}

void BuyTreasureBoxItem::Validate(std::vector<std::string>& problems) const {
    // One test catches two mistakes. A kind that is won, such as "huge_box", has the price 0, and
    // a misspelt name falls back to "small_box", whose price is 0 as well.
    if (GemCount() == 0) problems.push_back(fmt::format("the shop sells no '{}'", typeName));
}

void BuyTreasureBoxItem::OnCreate() {
    framework::LoadingManager::instance()->loadUserDataComplete.Subscribe(
        *this, &BuyTreasureBoxItem::OnLoadUserDataComplete);
}

void BuyTreasureBoxItem::OnLoadUserDataComplete() {
    warZoneText->SetText(LocalizationManager::GetWarZoneText(UserInfoData::warZone()));
    LocalizationManager::SetText(*nameText, typeName);
    gemCountText->SetNumber(GemCount());
}

void BuyTreasureBoxItem::ShowBox() {
    // The box gets no `name`, since it lies in no slot. The opening page tells a purchase from a
    // slot's box by just that. The war zone is read again at the tap, so it does not depend on
    // when the label was last filled.
    const data::TreasureBox box{.typeName = typeName, .warZone = UserInfoData::warZone()};
    UnlockTreasureBoxManager::instance()->UnlockTreasureBox(box, *boxImage->GetPicture());
}

}  // namespace zq::menu
