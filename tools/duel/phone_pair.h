#pragma once

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/app.h"
#include "game/data/battle_records.h"
#include "game/net/battle_replay.h"
#include "platform/headless/headless_platform.h"
#include "tools/duel/cheater.h"

namespace zq::duel {

/// The network and the two machines that a battle is played on. Times are milliseconds.
struct Conditions {
    int roundTrip = 80;
    int jitter = 20;  ///< The most that chance adds to a round trip.
    std::array<int, 2> framesPerSecond{30, 30};
    int startLag = 0;  ///< By how much one phone's start is late.
    bool losesFirstDeploy = false;
    /// Now and then the network holds all that goes one way, or both ways, for up to this long.
    int hold = 0;
    int oneWay = 0;  ///< Added to the way towards one phone.
    /// Now and then one phone's whole process stands still for up to this long.
    int stall = 0;
    /// From a moment in mid-battle, one phone's clock reports are lost, while all else passes.
    bool mutesClock = false;
    /// The network loses one clock report in this many, of either phone; 0 loses none.
    int losesClock = 0;
    /// Once one phone's match clock has reached this, its connection is gone for good, both ways;
    /// 0 never.
    int cut = 0;
    /// The players play as soon as they can, at the moments at which the phones most easily
    /// disagree (see `ScriptedPlayer`).
    bool isEager = false;
    /// One phone, which the seed picks, is rebuilt to break this rule.
    Cheat cheat = Cheat::None;
    /// Whether a phone is rebuilt at all: `Cheat::None` then plays fairly in its way.
    bool hasCheater = false;
};

/// A while in which something goes wrong, for one phone.
struct Mishap {
    Micros begin = 0;
    Micros end = 0;
    int phone = 0;
    int ways = 0;  ///< For a hold: 1 towards the server, 2 from it, 3 both.
};

/// One headless phone and the player who owns it.
struct Phone {
    Phone(std::shared_ptr<const Content> content, const headless::HeadlessOptions& options);

    headless::RecordedLog& Log() { return app.GetPlatform().Get<headless::RecordedLog>(); }
    /// Asks a question of the game on this phone.
    template <class Question>
    auto Ask(Question question) {
        const App::Scope scope(app);
        return question();
    }

    App app;
    std::vector<std::string> deck;
    std::string general;
    Micros framePeriod = 0;
    Micros nextFrame = 0;
};

/// Two phones in one process, with the real server between them on a simulated network. The seed
/// gives their decks and generals, their level, the arena, their wall clocks, and who makes the
/// room and who starts late.
class PhonePair {
public:
    PhonePair(std::shared_ptr<const Content> content, std::uint64_t seed,
              const Conditions& conditions = {});
    ~PhonePair();
    /// The network refers to it.
    PhonePair(PhonePair&&) = delete;

    /// Gives the back-end a phone's player as the phone now holds them, a player's level, medals,
    /// cards, deck and whether a house account. The pair does so when it makes them.
    void StoreOnServer(int index);

    /// Logs both in, puts them in one room and begins the start handshake.
    void Meet();
    /// Meets, and runs until both show the battle scene.
    void EnterBattle();

    /// Runs the frame that is due next, and says on which phone.
    int RunFrame();
    void RunFor(float seconds);
    /// Throws, saying what was `awaited`, when the condition does not come true in time.
    void RunUntil(std::string_view awaited, const std::function<bool()>& condition,
                  float seconds = 20);

    Phone& operator[](int index) { return *phones[index]; }
    Phone& Master() { return *phones[master]; }
    Phone& Guest() { return *phones[1 - master]; }
    headless::SimulatedServer& Server() { return *server; }
    Micros Now() const;
    /// Whether a hold or a stall, of either phone, has ended less than a second ago.
    bool HasJustHadMishap() const;
    /// The phone that is rebuilt to cheat, if the conditions have one: the seed picks it.
    int CheaterIndex() const { return cheater; }
    /// From when on the connection of the phone that `Conditions::cut` cuts is gone, if it is.
    std::optional<Micros> CutAt() const { return cutAt; }
    /// Every call that the room has relayed between them since `keepsRelayed` was set, in the
    /// room's order.
    /// Throws unless `keepsRelayed` is set, so that no judge is handed an empty battle.
    const std::vector<net::RelayedCall>& Relayed() const {
        if (!keepsRelayed) throw std::logic_error("the relayed calls are kept only when asked");
        return relayed;
    }
    /// The seats' records that the room handed out when the battle began, as a phone took them.
    const std::optional<data::BattleRecords>& Records() const { return records; }

    /// Reading every message that the room hears costs about a tenth of a duel's time, so only a
    /// duel that is judged keeps them.
    bool keepsRelayed = false;

private:
    Random random;
    std::uint64_t seed;
    std::vector<Mishap> holds;
    std::vector<Mishap> stalls;
    /// In seconds of that phone's match clock.
    float cutClock = 0;
    int cutPhone = 0;
    std::optional<Micros> cutAt;
    std::shared_ptr<headless::SimulatedServer> server;
    std::array<std::unique_ptr<Phone>, 2> phones;
    int master;
    int cheater;
    std::vector<net::RelayedCall> relayed;
    std::optional<data::BattleRecords> records;
};

}  // namespace zq::duel
