/*
 * Turns events of the game into log events for two services, the social network and analytics.
 * ToSocial and ToAnalytics each build an event for one service, and ToBoth sends the same name and
 * parameters to the two. The services differ in one point that shapes the methods here: only the
 * social network is given a separate value, so an amount that analytics needs has to be among the
 * parameters. FacebookManager also activates the network's client at creation and at each return
 * from a pause, and RecordCompletStage reports tutorial or other stages to the back-end once each.
 */
#include "game/services/facebook_manager.h"

#include <cctype>

#include "engine/outside/accounts.h"
#include "engine/scene/register.h"
#include "engine/system/app_platform.h"
#include "game/data/game_preferences.h"
#include "game/framework/backend_request.h"

namespace zq::services {
namespace {

using outside::SocialNetwork;

// At this rate 250 gems are logged as a purchase of 2.5.
constexpr float kGemsPerUnitOfMoney = 100;

void ToSocial(std::string name, std::optional<float> value = {}, Json::Object parameters = {}) {
    GetDevice<SocialNetwork>().LogEvent({std::move(name), value, std::move(parameters)});
}

void ToAnalytics(std::string name, Json::Object parameters = {}) {
    GetDevice<outside::Analytics>().LogEvent({std::move(name), {}, std::move(parameters)});
}

// The value goes to the social network alone.
void ToBoth(const std::string& name, std::optional<float> value, const Json::Object& parameters) {
    ToSocial(name, value, parameters);
    ToAnalytics(name, parameters);
}

/// Has the analytics service check what it needs. Events are sent whatever it finds.
class FirebaseManager final : public Component, public Persistent<FirebaseManager> {
public:
    void Start() override {
        GetDevice<outside::Analytics>().CheckDependencies([](const std::string& status) {
            if (status.empty()) return Log::Info("The analytics dependencies are available");
            Log::Error("The analytics dependencies cannot be resolved: {}", status);
        });
    }
};

REGISTER_COMPONENT(FirebaseManager)

}  // namespace

REGISTER_COMPONENT(FacebookManager)

void FacebookManager::OnCreate() {
    // Time stands still while the network reports the game as hidden, and runs at normal speed
    // once it is shown again.
    GetDevice<SocialNetwork>().gameShown.Subscribe(
        *this, [](bool isShown) { Time::SetScale(isShown ? 1 : 0); });
    GetDevice<AppPlatform>().pauseChanged.Subscribe(*this, [this](bool paused) {
        if (!paused) Activate();
    });
    Activate();
}

void FacebookManager::Activate() {
    SocialNetwork& network = GetDevice<SocialNetwork>();
    // After the first success this is the path that a return from a pause takes. If initialization
    // failed, the next return tries it again.
    if (network.IsInitialized()) return network.ActivateApp();
    network.Initialize([&network] {
        // The callback also runs after a failure, so the state is asked again before the client is
        // activated.
        if (network.IsInitialized()) return network.ActivateApp();
        Log::Info("The social network's client failed to initialize");
    });
}

// The two helpers differ only for the social network, which gets no value from the first and a 1
// from the second.
void FacebookManager::LogPlain(const std::string& name) { ToBoth(name, {}, {}); }
void FacebookManager::LogCounted(const std::string& name) { ToBoth(name, 1, {}); }

void FacebookManager::LogBuyCoin(int coinNum) {
    ToBoth("buy_coin", coinNum, {{"buy_coin_amount", coinNum}});
}

// The social network gets rarity and type as numbers and the price as the event's value. Analytics
// gets them by name, with the price as a parameter, so a change to the fields has to be made in
// both lists.
void FacebookManager::LogBuyCard(int coinNum, const data::Card& card) {
    ToSocial("buy_card", coinNum,
             {{"buy_card_name", card.name},
              {"buy_card_rarity", int(card.rarity)},
              {"buy_card_type", int(card.type)}});
    ToAnalytics("buy_card", {{"buy_card_name", card.name},
                             {"buy_card_rarity", NameOf(card.rarity)},
                             {"buy_card_type", NameOf(card.type)},
                             {"buy_card_coin", coinNum}});
}

void FacebookManager::LogBuyGem(int gemNum) {
    ToBoth("buy_gem", gemNum, {{"buy_gem_amount", gemNum}});
    GetDevice<SocialNetwork>().LogPurchase(float(gemNum) / kGemsPerUnitOfMoney);
}

void FacebookManager::LogBuyTreasureBox(int gemNum, const std::string& typeName) {
    ToSocial("buy_treasure_box", gemNum, {{"buy_treasure_box_type_name", typeName}});
    ToAnalytics("buy_treasure_box", {{"buy_treasure_box_gemNum", gemNum}});
}

// The social network gets two events for one finished battle, a standard one of its own and the
// named one; analytics gets the named one only.
void FacebookManager::LogFinishGame() {
    ToSocial(SocialNetwork::kContentViewEvent);
    LogCounted("finish_game");
}

void FacebookManager::LogUserWarZone(int warZone) { LogPlain(fmt::format("warZone_{}", warZone)); }

// The gem video and the card video both raise the same standard event, so only the named events
// tell them apart.
void FacebookManager::LogFinishWatchAd() {
    ToSocial(SocialNetwork::kSearchEvent);
    LogCounted("finish_watch_ad");
}

void FacebookManager::LogFinishRewardCardAd() {
    ToSocial(SocialNetwork::kSearchEvent);
    LogCounted("finish_reward_card_ad");
}

// As in LogBuyCard, the amount is the value for one service and a parameter for the other.
void FacebookManager::LogUpgradeArmy(int giveMedal, const data::Card& card) {
    ToSocial("upgrade_army", giveMedal,
             {{"upgrade_card_name", card.name},
              {"upgrade_card_level", card.level},
              {"upgrade_card_rarity", int(card.rarity)},
              {"upgrade_card_type", int(card.type)}});
    ToAnalytics("upgrade_army", {{"upgrade_card_name", card.name},
                                 {"upgrade_card_level", card.level},
                                 {"upgrade_card_rarity", NameOf(card.rarity)},
                                 {"upgrade_card_type", NameOf(card.type)},
                                 {"upgrade_card_giveMedal", giveMedal}});
}

void FacebookManager::LogUpgradeCardRarity(const data::Card& card) {
    // The name is copied into a string of its own because its first letter is changed in place. A
    // rarity named "Epic" at level 3 gives "upgrade_card_epic_3".
    std::string rarity(NameOf(card.rarity));
    rarity[0] = char(std::tolower(rarity[0]));
    LogPlain(fmt::format("upgrade_card_{}_{}", rarity, card.level));
}

void FacebookManager::LogUserLevelUp(int level) {
    // One event counts all level-ups, with the level as a parameter; the next has the level in its
    // name, as in "user_level_7", so that each level can be counted by name alone.
    ToBoth("user_level_up", 1, {{"upgrade_uesr_level", level}});
    LogPlain(fmt::format("user_level_{}", level));
}

void FacebookManager::LogTutorialUpgradeUserLevel() {
    ToSocial("tutorial_upgrade_user_level");
    ToAnalytics("tutorial_upgrade_user_");
}

void RecordCompletStage::CompletStage(std::string_view stage) {
    // The stage's mark is kept on the phone and written before the request is sent, so a repeated
    // call for the same stage ends here, even while the first request is under way.
    if (data::GamePreferences::GetRecordCompletStageState(stage)) return;
    data::GamePreferences::RecordStageComplet(stage);
    framework::BackendRequest::Event("RecordCompletStage").Set("stage", stage).Send();
}

}  // namespace zq::services
