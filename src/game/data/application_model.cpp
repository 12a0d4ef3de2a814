/*
 * Keeps the player's cards and record and turns them into what a battle uses. A battle draws on
 * one of three sources: generated cards when isDebug is set, the local deck and general against
 * the built-in opponent, or the back-end's seat records in a room battle, which MyRecord selects.
 * Against a human, SetupOpponentData has to run before GetUsedArmys, since it fills myDeckCards.
 * The battle bonus is added to copies, so the stored lists keep their stored levels.
 */
#include "game/data/application_model.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/random.h"
#include "engine/scene/register.h"
#include "engine/system/app_platform.h"
#include "game/data/debug_data.h"
#include "game/data/game_preferences.h"
#include "game/data/opponent_data_manager.h"

namespace zq::data {
namespace {

constexpr int kFrameRate = 30;
constexpr int kCopiesForFirstUpgrade = 2;
constexpr const char* kNoModel = "ApplicationModel is not initialised";

// Returns a pointer into the list itself, const or not as the list is, so adding or clearing cards
// can leave it dangling. With duplicate names the first one wins.
template <class Cards>
auto* FindCard(Cards& cards, std::string_view name) {
    const auto found = std::ranges::find(cards, name, &Card::name);
    return found == cards.end() ? nullptr : &*found;
}

/// The stored level at which a seat's general fights in a room battle: the back-end's, but a house
/// account's may be the one that its phone drew before the search, within the range it draws from.
int SeatGeneralLevel(const SeatRecord& seat, const Card* general, std::string_view drawnFor,
                     int drawn) {
    // The drawn level counts only for a house account whose general is known here and is the very
    // one it was drawn for.
    if (!seat.isTester || !general || drawnFor != seat.generalName) return seat.generalLevel;
    const ApplicationModel::LevelRange range =
        ApplicationModel::TesterGeneralLevels(general->rarity);
    // A Common general draws from 3 to 6: a drawn 5 is used, while a drawn 7 gives way to the
    // recorded level.
    return drawn >= range.lowest && drawn <= range.highest ? drawn : seat.generalLevel;
}

std::optional<Card> CopyOf(const Card* card) { return card ? std::optional(*card) : std::nullopt; }

ApplicationModel& Model() {
    ApplicationModel* model = ApplicationModel::instance();
    if (!model) throw std::logic_error(kNoModel);
    return *model;
}

}  // namespace

REGISTER_COMPONENT(ApplicationModel)

void ApplicationModel::Describe(Fields<ApplicationModel>& fields) {
    fields.Add("isDebug", &ApplicationModel::isDebug);
    fields.Add("isFakeOpponent", &ApplicationModel::isFakeOpponent);
    fields.Add("battleWarZone", &ApplicationModel::battleWarZone);
}

// The log entry does not replace a check: the result is still null when there is no model.
ApplicationModel* ApplicationModel::Instance() {
    if (!instance()) Log::Error(kNoModel);
    return instance();
}

void ApplicationModel::OnCreate() { GetDevice<AppPlatform>().targetFrameRate = kFrameRate; }

// isDebug starts out true, so unless it is cleared before this runs, the player record is replaced
// by the generated one.
void ApplicationModel::Start() {
    if (!isDebug) return;
    OpponentDataManager::instance()->GenerateOpponentDataForDebug();
    userInfo = GenerateUserInfoForDebug();
}

std::optional<Card> ApplicationModel::GetArmyCard(std::string_view name) const {
    return CopyOf(FindCard(armyCards, name));
}

std::optional<Card> ApplicationModel::GetGeneralCard(std::string_view name) const {
    return CopyOf(FindCard(generalCards, name));
}

Card* ApplicationModel::GetArmyCardByName(std::string_view name) {
    return FindCard(armyCards, name);
}

Card* ApplicationModel::GetCardByName(std::string_view name) {
    Card* army = FindCard(armyCards, name);
    return army ? army : FindCard(generalCards, name);
}

// The lists are emptied before the event, so listeners already see no cards, and card pointers
// handed out earlier are no longer valid.
void ApplicationModel::ResetAllData() {
    armyCards.clear();
    generalCards.clear();
    dataReset.Raise();
}

void ApplicationModel::AddCardAmount(std::string_view name, int amount) {
    Card* card = GetCardByName(name);
    if (!card) return;
    // Finding a card uses up no copies: 3 copies of a card at level 0 make it level 1 with an
    // amount of 3 and an upgradeAmount of 2.
    if (card->level == 0) {
        card->level = 1;
        card->upgradeAmount = kCopiesForFirstUpgrade;
    }
    card->amount += amount;
    UpdateMainCard(*card);
}

void ApplicationModel::UpdateCard(const Card& card) {
    if (Card* army = FindCard(armyCards, card.name)) *army = card;
    if (Card* general = FindCard(generalCards, card.name)) *general = card;
    UpdateMainCard(card);
}

void ApplicationModel::ResetUsedGeneralLevelForTester(int level) {
    // UsedGeneralIndex gives 0 for an empty list too, hence the check before indexing.
    if (!generalCards.empty()) generalCards[UsedGeneralIndex()].level = level;
}

std::size_t ApplicationModel::UsedGeneralIndex() const {
    const Card* chosen = FindCard(generalCards, GamePreferences::GetDeckGeneral());
    // A preference that names no known general falls back to the first one.
    return chosen ? std::size_t(chosen - generalCards.data()) : 0;
}

std::vector<Card> ApplicationModel::DeckInSlotOrder() const {
    std::vector<Card> deck;
    for (int slot = 0; slot < GamePreferences::kArmySlots; ++slot) {
        // A slot whose card is unknown is skipped, so the deck can be shorter than kArmySlots.
        const Card* card = FindCard(armyCards, GamePreferences::GetDeckArmy(slot));
        if (card) deck.push_back(*card);
    }
    return deck;
}

std::vector<Card> ApplicationModel::GetMyDeckCards() const {
    std::vector<Card> deck = DeckInSlotOrder();
    GetDevice<Random>().Shuffle(deck);
    return deck;
}

std::vector<Card> ApplicationModel::GetUsedArmys() const {
    if (isDebug) return GenerateCardForDebug();
    // The human battle reads the order stored by SetupOpponentData; calling GetMyDeckCards here
    // would shuffle anew on each call.
    std::vector<Card> deck = isFakeOpponent ? DeckInSlotOrder() : myDeckCards;
    for (Card& card : deck) card.level += kBattleLevelBonus;
    return deck;
}

Card ApplicationModel::GetUsedGeneral() const {
    if (isDebug) return GenerateGeneralCardForDebug();
    if (generalCards.empty()) throw std::logic_error("the player has no general");
    Card general = generalCards[UsedGeneralIndex()];
    // The other phone plays this side by the back-end's record, and so does this one.
    if (const SeatRecord* mine = MyRecord()) {
        const Card* recorded = FindCard(generalCards, mine->generalName);
        // Copied before general is overwritten, because the name and level of the local choice are
        // still needed to judge the drawn level.
        const Card drawn = general;
        // When the recorded general is not in the list, the first one fights at the recorded
        // level, since SeatGeneralLevel is then given null.
        general = recorded ? *recorded : generalCards.front();
        general.level = SeatGeneralLevel(*mine, recorded, drawn.name, drawn.level);
    }
    general.level += kBattleLevelBonus;
    return general;
}

// battleSeat is used as an index unchecked, so it must be 0 or 1.
const SeatRecord* ApplicationModel::MyRecord() const {
    if (!battleRecords || isFakeOpponent || isDebug) return nullptr;
    return &battleRecords->seats[std::size_t(battleSeat)];
}

void ApplicationModel::ReduceGem(int gems) {
    userInfo.gem -= gems;
    currencyReduced.Raise();
}

void ApplicationModel::ReduceCoin(int coins) {
    userInfo.coin -= coins;
    currencyReduced.Raise();
}

void ApplicationModel::SetupOpponentData(OpponentData opponent, int opponentWarZone) {
    // In a room battle what decides it is the back-end's, whatever the other phone says.
    SeatRecord me{.level = userInfo.level, .medal = userInfo.medal, .isTester = userInfo.isTester};
    if (const SeatRecord* mine = MyRecord()) {
        me = *mine;
        const SeatRecord& theirs = battleRecords->seats[std::size_t(1 - battleSeat)];
        opponent.name = theirs.name;
        opponent.level = theirs.level;
        opponent.medal = theirs.medal;
        const Card* general = FindCard(generalCards, theirs.generalName);
        // The opponent's level arrives with the bonus included, so it is taken off for the range
        // check and added again: 6 is checked as 5 and, if accepted, becomes 6. This must come
        // before generalName is overwritten, which tells whom the level was drawn for.
        opponent.generalLevel = SeatGeneralLevel(theirs, general, opponent.generalName,
                                                 opponent.generalLevel - kBattleLevelBonus) +
                                kBattleLevelBonus;
        // Falls back to the first general just as GetUsedGeneral does for the own side.
        opponent.generalName =
            general || generalCards.empty() ? theirs.generalName : generalCards.front().name;
        opponent.isTester = theirs.isTester;
        userInfo.level = me.level;
    }
    // A tester takes the other player's level. Both phones work it out alike, as towers have it.
    if (opponent.isTester) opponent.level = me.level + me.medal % 2;
    // An odd medal count adds one: against level 7 with 2355 medals, a tester plays at level 8.
    if (me.isTester) userInfo.level = opponent.level + opponent.medal % 2;
    // The opponent is moved from here, so its fields have to be read before this.
    OpponentDataManager::instance()->SetOpponentData(std::move(opponent));
    battleWarZone = std::min(opponentWarZone, userInfo.warZone);
    isOpponentLeft = false;
    myDeckCards = GetMyDeckCards();
}

std::vector<Card> ApplicationModel::ReceiveOpponentRequestMyArmyLevel(
    std::span<const std::string> names) const {
    std::vector<Card> found;
    for (const std::string& name : names) {
        // Unknown names are left out, so the answer has to be matched by name, not by position.
        if (const Card* card = FindCard(armyCards, name)) found.push_back(*card);
    }
    return found;
}

UserInfo& UserInfoData::GetUserInfo() { return Model().userInfo; }

const EnvConfig& EnvConfigData::GetEnvConfig() { return Model().envConfig; }
void EnvConfigData::SetEnvConfig(EnvConfig config) { Model().envConfig = std::move(config); }

}  // namespace zq::data
