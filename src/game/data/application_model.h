#pragma once

#include <array>
#include <optional>
#include <span>

#include "engine/scene/component.h"
#include "game/data/battle_records.h"
#include "game/data/fake_battle_log.h"
#include "game/data/records.h"

namespace zq::data {

/// The player as this run of the app knows them: the cards, the player record, the back-end's
/// settings, and what the menu hands to a battle and back. It mirrors the back-end, so whoever gets
/// a successful answer applies the change here. Nothing in it is saved.
class ApplicationModel final : public Component, public Persistent<ApplicationModel> {
public:
    /// The battle plays every card, and the general, one level above the level that is stored.
    static constexpr int kBattleLevelBonus = 1;

    static void Describe(Fields<ApplicationModel>& fields);
    /// Like `instance()`, but logs an error when there is none.
    static ApplicationModel* Instance();

    std::optional<Card> GetArmyCard(std::string_view name) const;
    std::optional<Card> GetGeneralCard(std::string_view name) const;
    /// The stored card itself, or none. Good until the lists are loaded again.
    Card* GetArmyCardByName(std::string_view name);
    Card* GetCardByName(std::string_view name);
    const std::vector<Card>& GetArmyCards() const { return armyCards; }
    const std::vector<Card>& GetGeneralCards() const { return generalCards; }

    void AddArmyCard(Card card) { armyCards.push_back(std::move(card)); }
    void AddGeneralCard(Card card) { generalCards.push_back(std::move(card)); }
    /// Forgets the cards, so that the next start-up fetches everything again.
    void ResetAllData();
    /// The first copies of a card make it found, at level 1.
    void AddCardAmount(std::string_view name, int amount);
    void UpdateCard(const Card& card);
    void UpdateMainCard(const Card& card) { cardChanged.Raise(card); }
    void ResetUsedGeneralLevelForTester(int level);
    /// The stored levels from which a house account's general draws one before each search.
    struct LevelRange {
        int lowest, highest;
    };
    static constexpr std::array<LevelRange, 3> kTesterGeneralLevels = {{{3, 6}, {2, 4}, {1, 2}}};
    static LevelRange TesterGeneralLevels(Card::Rarity rarity) {
        return kTesterGeneralLevels[std::size_t(rarity)];
    }

    /// The chosen deck's army cards in a new random order.
    std::vector<Card> GetMyDeckCards() const;
    /// The battle's deck and general, which fight one level above their stored one.
    std::vector<Card> GetUsedArmys() const;
    Card GetUsedGeneral() const;

    int GetGem() const { return userInfo.gem; }
    int GetCoin() const { return userInfo.coin; }
    int GetMedal() const { return userInfo.medal; }
    /// Gains are not announced: the player bar shows them as they fly in.
    void AddGem(int gems) { userInfo.gem += gems; }
    void AddCoin(int coins) { userInfo.coin += coins; }
    void AddMedal(int medals) { userInfo.medal += medals; }
    void ReduceGem(int gems);
    void ReduceCoin(int coins);
    void ReduceMedal(int medals) { userInfo.medal -= medals; }

    bool GetShowRealPositionGameObject() const { return showRealPositionGameObject; }
    void SetShowRealPositionGameObject(bool show) { showRealPositionGameObject = show; }

    /// A human opponent's profile has arrived: fixes the arena and the order of the deck.
    void SetupOpponentData(OpponentData opponent, int opponentWarZone);
    /// The answer to an opponent who asks for card levels: the stored cards of those names.
    std::vector<Card> ReceiveOpponentRequestMyArmyLevel(std::span<const std::string> names) const;

    /// Coins or gems were spent.
    Event<> currencyReduced;
    /// A card's level or amount has changed.
    Event<const Card&> cardChanged;
    /// All of the player's data is about to be fetched again.
    Event<> dataReset;

    UserInfo userInfo;
    EnvConfig envConfig;
    int battleWarZone = 3;
    /// A battle without a menu, a back-end or a second phone. The main menu clears it.
    bool isDebug = true;
    bool isOpponentLeft = false;
    bool isFakeOpponent = false;
    /// This phone plays again a battle that two others played, from what their room relayed: it
    /// plays neither side, measures nothing and tells nobody anything.
    bool isReplay = false;
    std::int64_t startGameTime = 0;        ///< The agreed start, in Unix milliseconds.
    std::int64_t matchFoundTimestamp = 0;  ///< In Unix milliseconds.
    int rewardCoin = 0;                    ///< Won in the last battle and not yet credited.
    int rewardGem = 0;
    /// The medals held for the battle under way. A player who has too few stakes what there is.
    int stake = 0;
    /// The back-end's name for that battle, which its result names.
    std::string battleId;
    /// Handed out with the stake: the seed of the built-in opponent's choices. None until the
    /// back-end has answered.
    std::optional<std::uint32_t> battleSeed;
    /// What a battle against the built-in opponent follows from, sent with its result.
    FakeBattleLog fakeBattleLog;
    /// The seats of the room battle under way as the back-end recorded them, handed out by the
    /// room; none against the built-in opponent or without a server.
    std::optional<BattleRecords> battleRecords;
    /// This phone's seat in `battleRecords`: 0 for the room's master.
    int battleSeat = 0;
    /// This phone's seat as the room handed it out, in a room battle that has its records.
    const SeatRecord* MyRecord() const;
    /// From a request whose outcome is unknown until the model is the back-end's again; see
    /// `framework::BackendCatchUp`.
    bool isCatchingUp = false;
    bool isCatchingUpAgain = false;
    /// Counts the requests handed to the back-end service, in the order in which they reach it. A
    /// fetch of the player's data holds what every request counted before it did.
    std::uint64_t requestsSent = 0;
    /// The count of the fetch under way.
    std::uint64_t fetchSentAs = 0;
    /// Orders past their time-out whose answers are still to come; see `framework::BackendRequest`.
    int lateOrders = 0;
    /// Requests that go until answered, sent and not yet answered, late or not: the orders and the
    /// videos' rewards. Their answers pay for what the back-end did, so a fetch of the player's
    /// data, which may already hold it, is not applied before them.
    int awaitedAnswers = 0;
    /// The back-end's balance rows, as JSON, once they are written into the unit templates.
    std::optional<std::string> appliedBalance;
    std::vector<Card> myDeckCards;  ///< The deck against a human, in its order of play.

    void OnCreate() override;
    void Start() override;

private:
    std::vector<Card> DeckInSlotOrder() const;
    std::size_t UsedGeneralIndex() const;

    std::vector<Card> armyCards;  ///< Every card of the game, found or not.
    std::vector<Card> generalCards;
    bool showRealPositionGameObject = false;
};

/// Short ways to the fields of the model's player record; `UserInfoData::medal() += 30` writes.
class UserInfoData {
public:
    /// Throws when there is no model.
    static UserInfo& GetUserInfo();
    static void SetUserInfo(UserInfo info) { GetUserInfo() = std::move(info); }

    static std::string& name() { return GetUserInfo().name; }
    static int& level() { return GetUserInfo().level; }
    static int& amount() { return GetUserInfo().amount; }
    static int upgradeAmount() { return GetUserInfo().upgradeAmount; }
    static int upgradeCoin() { return GetUserInfo().upgradeCoin; }
    static int& warZone() { return GetUserInfo().warZone; }
    static int gem() { return GetUserInfo().gem; }
    static int coin() { return GetUserInfo().coin; }
    static int& medal() { return GetUserInfo().medal; }
    static std::int64_t& nextFreeBoxTime() { return GetUserInfo().nextFreeBoxTime; }
    static bool firstTimeLogin() { return GetUserInfo().firstTimeLogin; }
    static const std::string& playerId() { return GetUserInfo().playerId; }
    static std::string& countryCode() { return GetUserInfo().countryCode; }
    static bool& isTester() { return GetUserInfo().isTester; }
    static bool& isPriorityTester() { return GetUserInfo().isPriorityTester; }
};

/// The model's back-end settings; their defaults until the player's data has arrived.
class EnvConfigData {
public:
    static const EnvConfig& GetEnvConfig();
    static void SetEnvConfig(EnvConfig config);
};

}  // namespace zq::data
