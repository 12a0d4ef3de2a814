/*
 * Builds two headless apps around one simulated server and steps them on one shared simulated
 * time, the phone whose frame is due sooner going first. The constructor sets up the network's
 * faults, then makes each phone's player and copies it to the back-end. Meet and EnterBattle log
 * both in and bring them to the battle by running frames until each stage is reached, since
 * RunFrame is what moves time on. The phones' devices are 2 * seed and 2 * seed + 1, and the
 * server's callbacks subtract 2 * seed to get the phone's index back. The game's instances are
 * those of the app that is running, so they are read inside app.Run or Ask.
 */
#include "tools/duel/phone_pair.h"

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>

#include "engine/json/json.h"
#include "engine/online/room_service.h"
#include "engine/scene/template.h"
#include "game/data/application_model.h"
#include "game/data/card_table.h"
#include "game/data/game_preferences.h"
#include "game/framework/backend_request.h"
#include "game/match/army_time_manager.h"
#include "game/match/game_manager.h"
#include "game/net/photon_manager.h"
#include "game/net/start_game_photon_view.h"
#include "platform/headless/simulated_server.h"

namespace zq::duel {
namespace {

using data::Card;
using data::GamePreferences;
using online::RoomService;

constexpr int kHighestLevel = 9;
constexpr int kArenas = 4;
constexpr int kMedals = 1500;
// Twelve hours, which still fits an int. It is multiplied by Micros{1000} where it is used,
// because the same span in microseconds would not fit 32 bits.
constexpr int kWidestClockOffsetMilliseconds = 12 * 3600 * 1000;
constexpr const char* kLobby = "duel";
// Bounds when a mishap may begin, not when it ends.
constexpr Micros kLongestMishaps = 1800 * kMicrosPerSecond;
constexpr int kCheatLevel = 100;
/// When what is held for good arrives.
constexpr Micros kNever = std::numeric_limits<Micros>::max() / 2;

void Spawn(std::string_view name) { Instantiate(*GetContent().Find<Template>(name)); }

RoomService& RoomsOf(Phone& phone) { return phone.app.GetPlatform().Get<RoomService>(); }

/// Gives the running phone's player every card of the game, and a deck drawn from them.
void MakePlayer(Phone& phone, data::UserInfo user, Random& random) {
    // Must come first, as the model's instance is dereferenced right after.
    Spawn("Globals");
    data::ApplicationModel& model = *data::ApplicationModel::instance();
    model.isDebug = false;
    model.userInfo = std::move(user);

    std::vector<Card> cards = data::CardsOfTable(model.userInfo.level);
    // The only chance in the deck: the general and the army cards are taken below from the front
    // of the model's lists.
    random.Shuffle(cards);
    for (const Card& card : cards) {
        if (card.type == Card::Type::General) {
            model.AddGeneralCard(card);
        } else {
            model.AddArmyCard(card);
        }
    }

    const int deck = GamePreferences::GetDeck();
    phone.general = model.GetGeneralCards().front().name;
    GamePreferences::SetDeckCard(deck, Card::Type::General, 0, phone.general);
    for (int slot = 0; slot < GamePreferences::kArmySlots; ++slot) {
        phone.deck.push_back(model.GetArmyCards().at(slot).name);
        GamePreferences::SetDeckCard(deck, Card::Type::Army, slot, phone.deck.back());
    }
}

/// Gives the back-end the running phone's player as the phone holds them, as a real phone's own
/// back-end holds them, so that the room hands out the seats that the phones play.
void StorePlayer(headless::SimulatedServer& server, std::uint64_t device, const Phone& phone) {
    // The model is that of the running app, so this must be called inside the app.Run of the same
    // phone that is passed in.
    const data::ApplicationModel& model = *data::ApplicationModel::instance();
    std::set<std::string>& testers = server.Backend().settings.testers;
    server.EditPlayer(device, [&](server::Player& player) {
        if (model.userInfo.isTester) testers.insert(player.userId);
        player.name = model.userInfo.name;
        player.level = model.userInfo.level;
        player.medals = model.userInfo.medal;
        for (const std::vector<Card>* cards : {&model.GetGeneralCards(), &model.GetArmyCards()}) {
            for (const Card& card : *cards) player.cards[card.name] = {card.level, card.amount};
        }
        // Assigned afresh before the army cards are appended, so storing a player again replaces
        // the deck instead of lengthening it. The general comes first, then the armies in slot
        // order.
        player.deck = {phone.general};
        player.deck.insert(player.deck.end(), phone.deck.begin(), phone.deck.end());
    });
}

// Returns before anything is connected: the room service is asked to connect only in the login's
// callback, which is why Meet runs frames afterwards until both are ready.
void Connect(Phone& phone) {
    phone.app.Run([&] {
        Spawn("StartGamePhotonView");
        framework::BackendRequest::DeviceLogin().Send(phone.app, [&phone](const auto&) {
            RoomsOf(phone).Connect(data::EnvConfigData::GetEnvConfig().photonRegion);
        });
    });
}

/// Mishaps that begin every 8 to 25 seconds, for as long as a duel can last, and last from half of
/// `longest` milliseconds to all of it.
std::vector<Mishap> DrawMishaps(Random& random, int longest) {
    std::vector<Mishap> mishaps;
    if (longest == 0) return mishaps;
    // Each gap is counted from the end of the mishap before, so mishaps of one list never overlap
    // and stand in order of time, even when they strike different phones.
    for (Micros begin = ToMicros(random.Range(8.0f, 25.0f)); begin < kLongestMishaps;) {
        // With `longest` at 3000 the draw is 1500 to 3000 milliseconds; the upper end of an
        // integer Range is left out, hence the + 1.
        const Micros end = begin + Micros{1000} * random.Range(longest / 2, longest + 1);
        mishaps.push_back({begin, end, random.Range(0, 2), random.Range(1, 4)});
        begin = end + ToMicros(random.Range(8.0f, 25.0f));
    }
    return mishaps;
}

/// The instant at which what would come at `instant` does come.
Micros After(const std::vector<Mishap>& mishaps, int phone, int way, Micros instant) {
    // A message due at 11 s, within a hold from 10 s to 12 s, comes at 12 s, and so does all else
    // held with it. An instant equal to the end is let through. The first match is enough, because
    // the next mishap of the list begins at least 8 s after this one ends.
    for (const Mishap& mishap : mishaps) {
        if (mishap.phone == phone && (mishap.ways & way) != 0 && mishap.begin <= instant &&
            instant < mishap.end) {
            return mishap.end;
        }
    }
    return instant;
}

bool Is(net::OpponentOpCode message, const online::RemoteCall& call) {
    // Null when there is no such int argument, and the call then counts as no match. The endpoint
    // is compared too, since an equal number sent to another endpoint means something else.
    const int* opCode = call.Argument<int>(0);
    return call.endpoint == net::PhotonManager::kEndpoint && opCode && *opCode == int(message);
}

using CallLoss = std::function<bool(std::uint64_t phone, const online::RemoteCall& call)>;

/// Draws its chances apart from the rest, so that a seed plays as it did before they existed.
std::vector<CallLoss> CallLosses(std::uint64_t seed, const Conditions& conditions,
                                 const headless::SimulatedServer& server) {
    using enum net::OpponentOpCode;
    std::vector<CallLoss> losses;
    if (conditions.losesFirstDeploy) {
        losses.emplace_back(
            [isLost = false](std::uint64_t, const online::RemoteCall& call) mutable {
                // The flag turns only on a deploy message, because && stops before the exchange
                // for others. It is shared by both phones, so one deploy is lost in the whole
                // duel, whoever sends it first.
                return Is(DeployArmy, call) && !std::exchange(isLost, true);
            });
    }
    Random chance(~seed * 104'729);
    if (conditions.mutesClock) {
        const std::uint64_t muted = 2 * seed + chance.Range(0, 2);
        // Counted on the server's time, which starts before the battle does, not on the match
        // clock.
        const Micros from = ToMicros(chance.Range(20.0f, 60.0f));
        losses.emplace_back([&server, muted, from](std::uint64_t phone, const auto& call) {
            return phone == muted && server.time->now >= from && Is(MatchClock, call);
        });
    }
    if (conditions.losesClock > 0) {
        losses.emplace_back(
            [chance, inEvery = conditions.losesClock](std::uint64_t, const auto& call) mutable {
                // Draws only for clock reports, so other traffic does not shift the sequence. With
                // `inEvery` at 4 the draw is 0 to 3 and a quarter are lost on average; at 1 all
                // are.
                return Is(MatchClock, call) && chance.Range(0, inEvery) == 0;
            });
    }
    return losses;
}

}  // namespace

Phone::Phone(std::shared_ptr<const Content> content, const headless::HeadlessOptions& options)
    : app(std::move(content), headless::MakeHeadlessPlatform(options)) {}

// The order of the draws from `random` decides what a seed plays: who is master, then level,
// arena, the late phone, and each phone's clock offset, frame phase and cards. A new draw among
// them changes the duel of existing seeds, so new conditions draw from a generator of their own.
PhonePair::PhonePair(std::shared_ptr<const Content> content, std::uint64_t seed,
                     const Conditions& conditions)
    : random(seed),
      seed(seed),
      server(headless::SimulatedServer::Make(seed)),
      master(random.Range(0, 2)),
      // Apart from the rest, so that a seed plays as it did before there were cheats.
      cheater(Random(~seed * 6151).Range(0, 2)) {
    server->SetRoundTrip(conditions.roundTrip, conditions.jitter);
    server->losesCallsInFlight = true;
    server->heard = [this, seed](std::uint64_t phone, const std::string& message) {
        // Asked at each message, so the flag may be set after construction; messages heard before
        // that are not kept. It stands ahead of the parsing to spare its cost.
        if (!keepsRelayed) return;
        const Json sent = Json::Parse(message).value_or(Json());
        if (sent["op"] != Json("call")) return;
        // Seats go by role, not by index: with seed 7 and master 1, device 15 gives 15 - 14 = 1
        // and seat 0, while device 14 gets seat 1.
        const int seat = int(phone - 2 * seed) == master ? 0 : 1;
        relayed.push_back({seat, sent["name"].As<std::string>(), sent["args"].ToString()});
    };
    if (std::vector<CallLoss> losses = CallLosses(seed, conditions, *server); !losses.empty()) {
        server->dropCall = [losses = std::move(losses)](std::uint64_t phone,
                                                        const online::RemoteCall& call) mutable {
            // Stops at the first loss that claims the call, so later ones neither see it nor draw
            // a chance for it.
            return std::ranges::any_of(losses, [&](CallLoss& loses) { return loses(phone, call); });
        };
    }

    // Apart from the rest, so that a seed plays as it did before there were mishaps.
    Random chance(~seed * 7919);
    if (conditions.oneWay > 0) {
        server->extraDelay[2 * seed + chance.Range(0, 2)] = Micros{1000} * conditions.oneWay;
    }
    holds = DrawMishaps(chance, conditions.hold);
    stalls = DrawMishaps(chance, conditions.stall);
    if (conditions.cut > 0) {
        // Milliseconds become seconds, the unit of the match clock that RunFrame compares it with.
        cutClock = float(conditions.cut) / 1000;
        // The same draw as for `cheater`, so a duel with both a cut and a cheater has them on one
        // phone.
        cutPhone = Random(~seed * 6151).Range(0, 2);
    }
    if (!holds.empty() || conditions.cut > 0) {
        server->hold = [this, seed](std::uint64_t phone, bool toServer, Micros arrival) {
            const int index = int(phone - 2 * seed);
            // Reads `cutAt` anew for each message, as RunFrame sets it in mid-battle. It is tested
            // before the holds, which would otherwise let a message through at their end. What was
            // due before the cut still arrives.
            if (cutAt && index == cutPhone && arrival >= *cutAt) return kNever;
            return After(holds, index, toServer ? 1 : 2, arrival);
        };
    }

    data::UserInfo user{.level = random.Range(1, kHighestLevel + 1),
                        .warZone = random.Range(1, kArenas + 1),
                        .medal = kMedals};
    const int late = random.Range(0, 2);
    for (int index = 0; index < 2; ++index) {
        headless::HeadlessOptions options = server->Phone(2 * seed + index);
        options.wallClockOffset = Micros{1000} * random.Range(-kWidestClockOffsetMilliseconds,
                                                              kWidestClockOffsetMilliseconds);
        phones[index] = std::make_unique<Phone>(content, options);
        Phone& phone = *phones[index];
        phone.framePeriod = kMicrosPerSecond / conditions.framesPerSecond[index];
        // A random phase within one period, so that two phones of equal frame rate need not draw
        // in step.
        phone.nextFrame = Micros(random.Next() % std::uint64_t(phone.framePeriod));
        user.name = index == 0 ? "Ada" : "Bert";
        phone.app.Run([&] {
            MakePlayer(phone, user, random);
            // Before the cheat below, so the back-end keeps the honest level while the phone
            // claims the raised one.
            StorePlayer(*server, 2 * seed + std::uint64_t(index), phone);
            if (conditions.hasCheater && conditions.cheat == Cheat::Profile && index == cheater) {
                // It says so of itself in the profile that it sends.
                data::ApplicationModel& model = *data::ApplicationModel::instance();
                model.userInfo.level = kCheatLevel;
                // Lowered by the bonus, so that level and bonus together come to kCheatLevel.
                model.GetCardByName(phone.general)->level =
                    kCheatLevel - data::ApplicationModel::kBattleLevelBonus;
            }
            if (index != late) return;
            data::ApplicationModel::instance()->envConfig.gameStartTimeDelayMilliSeconds +=
                conditions.startLag;
        });
    }
}

PhonePair::~PhonePair() = default;

void PhonePair::StoreOnServer(int index) {
    phones[index]->app.Run(
        [&] { StorePlayer(*server, 2 * seed + std::uint64_t(index), *phones[index]); });
}

void PhonePair::Meet() {
    RoomService& host = RoomsOf(Master());
    RoomService& guest = RoomsOf(Guest());
    Connect(Master());
    Connect(Guest());
    RunUntil("a connection",
             [&] { return host.IsConnectedAndReady() && guest.IsConnectedAndReady(); });

    // The room has to exist before the guest looks for one; its join filters on the same mark and
    // medals that are set here.
    Master().app.Run([&] {
        host.CreateRoom({.lobby = kLobby,
                         .properties = {{net::kRoomMark, kMedals}},
                         .lobbyProperties = {net::kRoomMark}});
    });
    RunUntil("a room", [&] { return host.InRoom(); });

    Guest().app.Run(
        [&] { guest.JoinRandomRoom(kLobby, fmt::format("{} = {}", net::kRoomMark, kMedals), 2); });
    RunUntil("the second player", [&] { return guest.InRoom(); });
    Guest().app.Run([] { net::StartGamePhotonView::instance()->OnAllPlayerJoinedRoom(); });
}

void PhonePair::EnterBattle() {
    Meet();
    RunUntil("the battle scene", [&] {
        return Master().Ask(match::GameManager::instance) &&
               Guest().Ask(match::GameManager::instance);
    });
}

int PhonePair::RunFrame() {
    // A process that stands still draws no frame, and reads nothing that comes meanwhile.
    for (int i = 0; i < 2; ++i) phones[i]->nextFrame = After(stalls, i, 3, phones[i]->nextFrame);
    // On a tie phone 0 goes first.
    const int index = phones[1]->nextFrame < phones[0]->nextFrame ? 1 : 0;
    Phone& phone = *phones[index];
    // The next frame is counted from the one that was due, so the rate does not drift: due at
    // 90,000 with a period of 33,333, the next is at 123,333. Frames missed in a stall are not
    // made up.
    server->time->now = std::exchange(phone.nextFrame, phone.nextFrame + phone.framePeriod);
    phone.app.RunFrame();
    // Looked at only after a frame of the phone to be cut, and only until the cut is set. Its
    // clock is null while no battle is loaded.
    if (cutClock > 0 && !cutAt && index == cutPhone) {
        const match::ArmyTimeManager* clock = phone.Ask(match::ArmyTimeManager::instance);
        if (clock && clock->GetTimeSinceLevelLoad().ToFloat() >= cutClock) cutAt = Now();
    }
    // Taken from whichever phone has them first and then left alone.
    if (!records) {
        records = phone.Ask([] {
            const data::ApplicationModel* model = data::ApplicationModel::instance();
            return model ? model->battleRecords : std::nullopt;
        });
    }
    return index;
}

void PhonePair::RunFor(float seconds) {
    for (const Micros end = Now() + ToMicros(seconds); Now() < end;) RunFrame();
}

void PhonePair::RunUntil(std::string_view awaited, const std::function<bool()>& condition,
                         float seconds) {
    // The condition is tested before the first frame and again after each one, ahead of the
    // deadline, so it still counts if it comes true in the very frame that passes the end.
    for (const Micros end = Now() + ToMicros(seconds); !condition(); RunFrame()) {
        if (Now() < end) continue;
        // The guest's errors are quoted only when the master logged none.
        const auto& errors = (Master().Log().errors.empty() ? Guest() : Master()).Log().errors;
        throw std::runtime_error(fmt::format("the phones waited in vain for {}{}", awaited,
                                             errors.empty() ? "" : " after: " + errors.front()));
    }
}

Micros PhonePair::Now() const { return server->time->now; }

bool PhonePair::HasJustHadMishap() const {
    const Micros now = Now();
    const auto isJustOver = [now](const Mishap& mishap) {
        // A mishap that ended at 12 s counts from 12 s until just before 13 s.
        return mishap.end <= now && now < mishap.end + kMicrosPerSecond;
    };
    return std::ranges::any_of(holds, isJustOver) || std::ranges::any_of(stalls, isJustOver);
}

}  // namespace zq::duel
