/*
 * Fills a plate with one player's name and medals, plus whatever other details the page has wired
 * up. Both public entry points gather the data of their side and hand it to the one private
 * `Show`, so the two sides are drawn by the same rules. A small bar component, local to this code,
 * holds the opponent's plate back until the camera reports that its start animation has finished.
 */
#include "game/match/profile_plate.h"

#include "engine/scene/register.h"
#include "engine/ui/label.h"
#include "game/data/application_model.h"
#include "game/data/opponent_data_manager.h"
#include "game/framework/localization_manager.h"
#include "game/framework/main_card.h"
#include "game/framework/resource_manager.h"
#include "game/match/game_camera_control.h"

namespace zq::match {
namespace {

/// The battle screen's bar about the opponent. It comes in when the camera has come to rest.
class OpponentBar final : public Component {
public:
    static void Describe(Fields<OpponentBar>& fields) {
        fields.Add("plate", &OpponentBar::plate).Required();
    }

private:
    // The plate holds no profile until the camera event, so it is hidden from creation on.
    void OnCreate() override { plate->Object().SetActive(false); }

    void Start() override {
        GameCameraControl::instance()->OnStartGameAnimationFinished.Subscribe(*this, [this] {
            // Filled before it is shown, so that the placeholder texts of the scene are never
            // seen.
            plate->ShowOpponent();
            plate->Object().SetActive(true);
        });
    }

    Ref<ProfilePlate> plate;
};

REGISTER_COMPONENT(OpponentBar)

}  // namespace

REGISTER_COMPONENT(ProfilePlate)

void ProfilePlate::Describe(Fields<ProfilePlate>& fields) {
    fields.Add("nameText", &ProfilePlate::nameText).Required();
    fields.Add("medalText", &ProfilePlate::medalText).Required();
    // From here on a page may leave a field out. Its reference then stays null, and `Show` tests
    // it before use.
    fields.Add("levelText", &ProfilePlate::levelText);
    fields.Add("countryFlagImage", &ProfilePlate::countryFlagImage);
    fields.Add("generalImage", &ProfilePlate::generalImage);
    fields.Add("generalLevelText", &ProfilePlate::generalLevelText);
    fields.Add("generalTile", &ProfilePlate::generalTile);
}

void ProfilePlate::ShowPlayer() {
    const data::ApplicationModel& model = *data::ApplicationModel::instance();
    const data::Card general = model.GetUsedGeneral();
    Show({.name = model.userInfo.name,
          .level = model.userInfo.level,
          .medal = model.userInfo.medal,
          .generalName = general.name,
          .generalLevel = general.level,
          .countryCode = model.userInfo.countryCode});
}

void ProfilePlate::ShowOpponent() {
    Show(data::OpponentDataManager::instance()->GetOpponentData());
}

void ProfilePlate::Show(const data::OpponentData& profile) {
    using framework::LocalizationManager;

    nameText->SetText(profile.name);
    medalText->SetNumber(profile.medal);
    if (levelText) levelText->SetNumber(profile.level);
    if (countryFlagImage) {
        countryFlagImage->SetPicture(
            framework::ResourceManager::GetCountryFlag(profile.countryCode));
    }
    if (generalImage)
        generalImage->SetPicture(framework::CardManager::GetCardSprite(profile.generalName));
    if (generalLevelText) {
        generalLevelText->SetText(LocalizationManager::GetLevelText(profile.generalLevel));
    }
    if (generalTile) {
        // The tile takes a whole card, but a profile holds only the general's name and level. The
        // player's own card of that general supplies the rest, or else a bare card with just the
        // name. The level is the profile's either way: an own general of level 3 is shown as 5
        // when the opponent's is 5. `general` is a copy, so the player's card keeps its level.
        const auto own = data::ApplicationModel::instance()->GetGeneralCard(profile.generalName);
        data::Card general = own.value_or(data::Card{.name = profile.generalName});
        general.level = profile.generalLevel;
        generalTile->UpdateInfo(general);
    }
}

}  // namespace zq::match
