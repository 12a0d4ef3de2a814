#pragma once

#include "engine/ui/label.h"
#include "game/data/card.h"

namespace zq::menu {

/// One row of a card's details: an icon, a name and a value, with the next level's gain once the
/// player holds the copies for it.
class ArmyPropertyItem final : public Component {
public:
    static void Describe(Fields<ArmyPropertyItem>& fields);

    void SetupPropertyInfo(const data::Card& card, std::string_view propertyName);

private:
    Ref<ui::Image> iconImage;
    Ref<ui::Label> nameText, valueText;
    std::string hexColorString = "#005500";  ///< Of the gain.
};

}  // namespace zq::menu
