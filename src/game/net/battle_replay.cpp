/*
 * Rebuilds a battle by turning relayed calls or a phone's log into a queue of inputs for each
 * seat, then running the real battle scene on an app that takes part for neither player. A
 * constructor fills the queues and decides whether the input can be read at all. `Play` sets up
 * the global model before it loads the scene, then repeats one cycle: test for an end, hand over
 * the inputs that are near, move time on by one fixed step, run a frame. The queues keep their
 * delivery position between frames, so a `BattleReplay` object serves for one run.
 */
#include "game/net/battle_replay.h"

#include <chrono>

#include "engine/json/json.h"
#include "engine/scene/app.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/template.h"
#include "game/data/application_model.h"
#include "game/data/card_table.h"
#include "game/data/game_preferences.h"
#include "game/data/guide_marks.h"
#include "game/data/opponent_data_manager.h"
#include "game/match/army_time_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_over_manager.h"
#include "game/net/photon_manager.h"
#include "game/net/start_game_photon_view.h"
#include "game/units/army/unit_balance.h"

namespace zq::net {
namespace {

using data::ApplicationModel;
using data::Card;
using data::GamePreferences;
using match::GameManager;
using units::PlayerSide;

// `kTowers` also fixes the layout of `towerHealths`: three entries for seat 0, then three for seat
// 1. `kArenas` is the highest war zone that a logged battle may name.
constexpr const char* kBattleScene = "PlayGame1";
constexpr int kTowers = 3;
constexpr int kArenas = 4;
/// How long before its time a logged card of the player is handed over: less than any card's lead.
const Decimal kCardNotice{1};

// The replay sits in the master's seat, so seat 0 has to map to `player1`, the local side that
// `BecomeMaster` sets up.
PlayerSide SideOf(int seat) { return seat == 0 ? PlayerSide::player1 : PlayerSide::player2; }

// Payloads that do not decode are passed over, so a broken profile followed by a good one yields
// the good one. None comes back when the list is empty or nothing in it decodes.
std::optional<OpponentProfilePayload> FirstSound(const std::vector<online::Payload>& profiles) {
    for (const online::Payload& payload : profiles) {
        if (std::optional profile = DecodeProfile(payload)) return profile;
    }
    return {};
}

/// A phone of nobody's, which knows every card of the game, as every phone does.
void BecomeThirdPhone() {
    // The flags are set outright, so nothing depends on what the model held before. `PrepareAlone`
    // turns `isFakeOpponent` on again afterwards, and must keep that order.
    ApplicationModel& model = *ApplicationModel::instance();
    model.isDebug = false;
    model.isReplay = true;
    model.isFakeOpponent = false;
    model.startGameTime = 0;
    // `BecomeMaster` looks up cards by name and by position, so the whole table has to be in the
    // model before it runs.
    for (const Card& card : data::CardsOfTable()) {
        card.type == Card::Type::General ? model.AddGeneralCard(card) : model.AddArmyCard(card);
    }
}

/// The room master as its own phone knew itself.
void BecomeMaster(const OpponentProfilePayload& master) {
    ApplicationModel& model = *ApplicationModel::instance();
    const data::OpponentData& me = master.player;
    data::UserInfo& user = model.userInfo;
    user.name = me.name;
    user.level = me.level;
    user.medal = me.medal;
    user.countryCode = me.countryCode;
    user.warZone = master.warZone;
    user.isTester = me.isTester;

    const int deck = GamePreferences::GetDeck();
    // The general goes into the deck before the last statement of this function, which reads the
    // used general's level to find the gap to the profile's. If the profile says 5 and the used
    // general reads 2, the card's level rises by 3.
    GamePreferences::SetDeckCard(deck, Card::Type::General, 0, me.generalName);
    // The army slots get the model's first army cards, whatever the player carried: a played card
    // brings its own name and level in its payload. `at` throws should the model hold fewer army
    // cards than the deck has slots.
    for (int slot = 0; slot < GamePreferences::kArmySlots; ++slot) {
        GamePreferences::SetDeckCard(deck, Card::Type::Army, slot,
                                     model.GetArmyCards().at(std::size_t(slot)).name);
    }
    // The general fights one level above its card, and the profile tells the level it fights at.
    model.GetCardByName(me.generalName)->level += me.generalLevel - model.GetUsedGeneral().level;
}

}  // namespace

std::optional<data::BattleRecords> ReadRecords(std::string_view text) {
    const std::optional<Json> args = text.empty() ? std::nullopt : Json::Parse(text);
    if (!args || !args->IsArray()) return {};
    // The bare arguments are wrapped into a complete call, so that they pass through the same
    // `RemoteCall` parser as live traffic. Each step that fails, from empty text to a payload that
    // does not decode, leads to none.
    const std::optional<online::RemoteCall> call = online::RemoteCall::FromJson(
        Json::Object{{"op", "call"}, {"name", StartGamePhotonView::kRecordsCall}, {"args", *args}});
    const auto* payload = call ? call->Argument<online::Payload>(0) : nullptr;
    return payload ? DecodeRecords(*payload) : std::nullopt;
}

// Reads the calls in the order given, which matters: an input takes the last promise made before
// it. Text that is not a JSON array, or a seat other than 0 and 1, ends the reading at once and
// leaves `breaker` at -1, since the seats are not counted then.
BattleReplay::BattleReplay(std::span<const RelayedCall> calls,
                           std::optional<data::BattleRecords> records, const ReplayLimits& limits)
    : limits(limits), records(std::move(records)) {
    for (const RelayedCall& relayed : calls) {
        const std::optional<Json> args = Json::Parse(relayed.args);
        if (relayed.seat < 0 || relayed.seat > 1 || !args || !args->IsArray()) {
            isReadable = false;
            return;
        }
        const std::optional<online::RemoteCall> call = online::RemoteCall::FromJson(
            Json::Object{{"op", "call"}, {"name", relayed.name}, {"args", *args}});
        // What a phone cannot read it drops, and so does the replay.
        if (call) Read(seats[std::size_t(relayed.seat)], *call);
    }
    for (int index = 0; index < 2; ++index) {
        const Seat& seat = seats[std::size_t(index)];
        // The limit itself is still allowed: with 1000, the 1000th card passes and the 1001st
        // makes the seat the breaker. If both seats go over, seat 0 is named, because the first
        // one found is kept.
        if (seat.deploys > limits.mostDeploys && breaker < 0) breaker = index;
        if (seat.profiles.empty() || seat.deploys > limits.mostDeploys) isReadable = false;
    }
}

BattleReplay::BattleReplay(const data::FakeBattleLog& log, const ReplayLimits& limits)
    : limits(limits), alone(log) {
    // The time at which the opponent began must convert to a `Decimal` and lie from 0 to the
    // longest battle, both ends included.
    const std::optional<Decimal> began = Decimal::TryFromFloat(log.opponentBegan);
    if (!began || *began < 0 || *began > limits.longestBattle) {
        isReadable = false;
        return;
    }
    Seat& player = seats[0];
    for (const data::PlayedCard& card : log.cards) {
        const match::DeployArmyPayload deploy{
            card.name, card.level, {card.x, card.y, card.z}, card.timeAfterStart};
        const std::optional<Decimal> due = Decimal::TryFromFloat(card.timeAfterStart);
        if (!due) {
            isReadable = false;
            return;
        }
        // The logged card is encoded again so that `Deliver` can treat it like a relayed one. A
        // card due at 12.5 is handed over for 11.5. Seat 1 gets no inputs here, as the built-in
        // opponent makes its own.
        player.inputs.push_back({OpponentOpCode::DeployArmy, Encode(deploy), *due - kCardNotice});
    }
    player.deploys = int(log.cards.size());
    if (player.deploys > limits.mostDeploys) isReadable = false;
}

// Sorts one call into its seat: a profile, a promise or an input. Calls with another name, other
// argument types or another code leave the seat as it was.
void BattleReplay::Read(Seat& seat, const online::RemoteCall& call) {
    if (call.name == StartGamePhotonView::kProfileCall) {
        if (const auto* profile = call.Argument<online::Payload>(0)) {
            seat.profiles.push_back(*profile);
        }
        return;
    }
    const auto* opCode = call.Argument<int>(0);
    const auto* payload = call.Argument<online::Payload>(1);
    if (call.name != PhotonManager::kCallName || !opCode || !payload) return;

    switch (OpponentOpCode(*opCode)) {
        case OpponentOpCode::MatchClock:
            if (const std::optional<Decimal> clock = DecodeClock(*payload, 1)) {
                // The maximum keeps a promise from moving back. After clocks of 3.0 and 4.0, a
                // late 3.5 leaves it at 4.0, so the `heardBy` times of a seat never decrease along
                // its queue.
                seat.reported = std::max(seat.reported, *clock);
            }
            return;
        case OpponentOpCode::DeployArmy:
            // A card counts when it is sent, before its payload is decoded, so one that `Deliver`
            // later drops still uses up the limit.
            ++seat.deploys;
            [[fallthrough]];
        case OpponentOpCode::FixPosition:
            seat.inputs.push_back({OpponentOpCode(*opCode), *payload, seat.reported});
            return;
        default:
            return;
    }
}

// Each failure returns none, with a warning in the log for those found once the scene has been
// loaded. Only `Conclude` produces an outcome.
std::optional<ReplayOutcome> BattleReplay::Play(App& app, const data::PrefabPropertyData& balance,
                                                const std::function<void(Micros)>& advance) {
    if (!isReadable) return {};
    bool isPrepared = false;
    app.Run([&] { isPrepared = alone ? PrepareAlone(balance) : Prepare(balance); });
    if (!isPrepared) return {};

    // A frame that takes no time brings the scene in, and starts its clock without a step.
    app.RunFrame();
    {
        const App::Scope scope(app);
        match::ArmyTimeManager* clock = match::ArmyTimeManager::instance();
        if (!clock || !GameManager::instance()->GetIsGameStart()) {
            Log::Warning("The replayed battle did not start");
            return {};
        }
        // The callback looks at `afterStep` on each step, so it may be set or changed at any time.
        // It holds `this`, so the replay has to outlive the app's further steps.
        clock->OnStepFinished.Subscribe(app, [this] {
            if (afterStep) afterStep();
        });
    }

    // The real-time allowance begins here, so the time spent loading the scene does not count
    // against it. The steady clock keeps a change of the system time from altering it.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::microseconds(limits.longestRun);
    while (true) {
        const App::Scope scope(app);
        const GameManager* game = GameManager::instance();
        if (!game) {
            Log::Warning("The replayed battle left its scene");
            return {};
        }
        // This test comes first, so that a battle which ended in the last frame is judged by
        // `Conclude` and not given up for a promise or limit passed in that same frame.
        if (match::GameOverManager::instance()->IsGameOver()) return Conclude();
        // No end that comes after here can be told. A logged battle has no promises: all of it
        // came with its result.
        if (!alone && game->TimeAfterStart() >= std::min(seats[0].reported, seats[1].reported)) {
            Log::Warning("The relayed calls stop before the replayed battle's end");
            return {};
        }
        if (game->TimeAfterStart() > limits.longestBattle ||
            std::chrono::steady_clock::now() > deadline) {
            Log::Warning("The replayed battle outran its limits");
            return {};
        }
        // The handover comes before the frame, so that the inputs are in place when its step runs.
        // Time moves by a single fixed step, which gives `Deliver` a turn before the next one.
        Deliver(game->TimeAfterStart());
        advance(Time::kFixedStep);
        app.RunFrame();
    }
}

// The order is binding: the globals, then the cards, then the master's profile, which needs those
// cards. Records, balance and opponent are all set before the scene is loaded.
bool BattleReplay::Prepare(const data::PrefabPropertyData& balance) {
    Instantiate(*GetContent().Find<Template>("Globals"));
    BecomeThirdPhone();
    const std::optional<OpponentProfilePayload> master = FirstSound(seats[0].profiles);
    const std::optional<OpponentProfilePayload> other = FirstSound(seats[1].profiles);
    // The constructor only made sure that each seat sent some profile. Whether one of them decodes
    // shows here.
    if (!master || !other) return false;

    BecomeMaster(*master);
    ApplicationModel::instance()->battleRecords = records;
    ApplicationModel::instance()->battleSeat = 0;
    units::ApplyUnitBalance(balance);
    ApplicationModel::instance()->SetupOpponentData(other->player, other->warZone);
    SceneLoader::Get().Load(kBattleScene);
    return true;
}

// Does the work of `Prepare` for a logged battle, with the seed and the log put in the model in
// place of the seats' records.
bool BattleReplay::PrepareAlone(const data::PrefabPropertyData& balance) {
    Instantiate(*GetContent().Find<Template>("Globals"));
    BecomeThirdPhone();
    ApplicationModel& model = *ApplicationModel::instance();
    // Checked as a profile from another phone is.
    const auto isSound = [&](const data::OpponentData& profile) {
        // Encoding a profile and decoding it again applies the decoder's checks to data that never
        // travelled as a message.
        return DecodeProfile(Encode(OpponentProfilePayload{profile, alone->warZone})).has_value();
    };
    if (!isSound(alone->player) || !isSound(alone->opponent) || alone->warZone > kArenas) {
        Log::Warning("The logged battle has no sound profile");
        return false;
    }
    BecomeMaster({alone->player, alone->warZone});
    units::ApplyUnitBalance(balance);
    model.isFakeOpponent = true;
    model.battleWarZone = alone->warZone;
    model.battleSeed = alone->seed;
    model.fakeBattleLog = *alone;
    data::OpponentDataManager::instance()->SetOpponentData(alone->opponent);
    // The guide mark is set unless the log says that this was the player's first battle, so the
    // scene finds the same guide state as the phone had.
    if (!alone->isFirstBattle) GamePreferences::SetGuideState(data::guide_marks::kFirstTimeBattle);
    SceneLoader::Get().Load(kBattleScene);
    return true;
}

// Hands over what the coming step may need and remembers the place in `delivered`, so nothing is
// delivered twice. The first input that is still too early stops its seat's queue, which keeps the
// order of sending.
void BattleReplay::Deliver(Decimal clock) {
    GameManager& game = *GameManager::instance();
    for (int index = 0; index < 2; ++index) {
        Seat& seat = seats[std::size_t(index)];
        for (; seat.delivered < seat.inputs.size(); ++seat.delivered) {
            // If a step were 0.02, then at clock 3.98 an input heard by 4.00 would go now, and one
            // heard by 4.01 would wait.
            const Input& input = seat.inputs[seat.delivered];
            // The next step runs at `clock` and a step more; nothing due before it was promised.
            if (input.heardBy > clock + units::MyTime::decimalFixedDeltaTime) break;
            if (input.opCode == OpponentOpCode::DeployArmy) {
                const std::optional<match::DeployArmyPayload> deploy = DecodeDeploy(input.payload);
                // The card goes in with its `heardBy` time as well as its payload. One that does
                // not decode is skipped, and the queue moves on past it.
                if (deploy) game.DeployRelayed(SideOf(index), *deploy, input.heardBy);
                continue;
            }
            std::vector<match::FixPositionData> fixes;
            DecodeFixes(input.payload, fixes);
            game.FixRelayed(SideOf(index), fixes);
        }
    }
}

std::optional<ReplayOutcome> BattleReplay::Conclude() const {
    const Decimal end = GameManager::instance()->TimeAfterStart();
    for (const Seat& seat : seats) {
        // `Play` compared the promises before the last frame, which may have moved the clock on,
        // so they are compared again with the end itself. A promise equal to the end is not
        // enough: an end at 90.5 needs both promises above 90.5.
        if (!alone && seat.reported <= end) {
            Log::Warning("The relayed calls stop before the replayed battle's end");
            return {};
        }
    }
    const match::GameOverManager& referee = *match::GameOverManager::instance();
    ReplayOutcome outcome;
    for (int index = 0; index < 2; ++index) {
        const PlayerSide side = SideOf(index);
        outcome.towersLost[std::size_t(index)] = kTowers - referee.GetTowersNum(side);
        for (int tower = 0; tower < kTowers; ++tower) {
            // Seat 1's tower 2 lands at 1 * 3 + 2 = 5, the last entry.
            outcome.towerHealths[std::size_t(index * kTowers + tower)] =
                referee.GetMainTowerHP(side, tower);
        }
    }
    outcome.steps = match::ArmyTimeManager::instance()->StepCount();
    outcome.lasted = end;
    return outcome;
}

}  // namespace zq::net
