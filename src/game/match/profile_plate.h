#pragma once

#include "engine/scene/component.h"
#include "game/data/records.h"

namespace zq::framework {
class MainCard;
}
namespace zq::ui {
class Image;
class Label;
}  // namespace zq::ui

namespace zq::match {

/// Says who plays one side, on the intro, the battle screen and the result page. Only the name and
/// the medals are required; each page picks what else it shows.
class ProfilePlate final : public Component {
public:
    static void Describe(Fields<ProfilePlate>& fields);

    void ShowPlayer();
    void ShowOpponent();

private:
    void Show(const data::OpponentData& profile);

    Ref<ui::Label> nameText;
    Ref<ui::Label> medalText;
    Ref<ui::Label> levelText;
    Ref<ui::Image> countryFlagImage;
    Ref<ui::Image> generalImage;
    Ref<ui::Label> generalLevelText;
    Ref<framework::MainCard> generalTile;
};

}  // namespace zq::match
