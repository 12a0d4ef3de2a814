/*
 * Feeds random messages to phone a of a running duel as if its opponent had sent them, and returns
 * the errors that the phone logged. Run advances the duel and calls SendOne several times after
 * each frame. SendOne takes a well-formed payload from Honest, spoils it with Bent and passes it
 * straight to PhotonManager. The helpers take names and times from the live battle, so they must
 * run inside the victim's app.
 */
#include "tools/duel/message_fuzzer.h"

#include <limits>

#include "engine/online/room_service.h"
#include "engine/scene/template.h"
#include "game/data/application_model.h"
#include "game/framework/date_time_util.h"
#include "game/match/army_time_manager.h"
#include "game/match/game_over_manager.h"
#include "game/net/photon_manager.h"
#include "game/units/army/army_base.h"
#include "game/units/army/army_container.h"

namespace zq::duel {
namespace {

using net::OpponentOpCode;
using online::Payload;
using online::RemoteValue;
using enum OpponentOpCode;
template <class T>
using Limits = std::numeric_limits<T>;

constexpr int kMessagesPerFrame = 4;
constexpr int kDeepestNesting = 3;
// Must match the cases of AnyValue, which follow the order of RemoteValue's alternatives, since
// Bent passes value.index() as the type.
constexpr int kValueTypes = 6;
constexpr float kSecondsAfterGameOver = 4;

constexpr std::array kOpCodes{LatencyPing,
                              LatencyEcho,
                              StartTimeFixRequest,
                              StartTimeFixReply,
                              GameResultTowerHp,
                              DeckLevelRequest,
                              DeckLevelReply,
                              MatchClock,
                              DeployArmy,
                              FixPosition,
                              Emoji,
                              DebugTimeDiffMessage,
                              DebugTimeSinceLevelLoad,
                              DebugStartTimeDiff,
                              DebugMatchFoundTime};
constexpr std::array kInts{0, 1, -1, 5, 32, 33, 100, 101, Limits<int>::min(), Limits<int>::max()};
constexpr std::array<std::int64_t, 4> kLongs{0, -1, Limits<std::int64_t>::min(),
                                             Limits<std::int64_t>::max()};
// Covers subnormal and near-largest values, infinity, and NaN, which fails every ordered
// comparison.
constexpr std::array kFloats{0.0f,
                             1e-45f,
                             1e-30f,
                             0.6f,
                             5.0f,
                             5.001f,
                             11.0f,
                             19.9f,
                             1e7f,
                             1e29f,
                             3e38f,
                             Limits<float>::infinity(),
                             Limits<float>::quiet_NaN()};
// Among them are format placeholders, halves of a colour tag and bytes that are not valid UTF-8.
constexpr std::array kTexts{"",         "wow",      "cry",      "{}{0}%s%n",
                            "<color=#", "</color>", "\xff\xc3", "../x"};

float ClockNow() { return match::ArmyTimeManager::instance()->GetTimeSinceLevelLoad().ToFloat(); }

}  // namespace

std::vector<std::string> MessageFuzzer::Run(float seconds) {
    PhonePair& phones = duel.Phones();
    Phone& victim = phones[0];
    // The battle has to exist first: ClockNow dereferences its clock without a check.
    phones.EnterBattle();
    // Testers show more of what they are sent.
    victim.app.Run([&] { data::UserInfoData::isTester() = random.Range(0, 2) == 0; });

    for (Micros end = phones.Now() + ToMicros(seconds); phones.Now() < end;) {
        // The return value is ignored, because `end` decides when to stop.
        duel.RunFrame();
        if (!victim.app.GetPlatform().Get<online::RoomService>().InRoom()) {
            return {"the server hung up on the phone"};
        }
        for (int i = 0; i < kMessagesPerFrame; ++i) victim.app.Run([&] { SendOne(); });
        if (victim.Ask([] { return match::GameOverManager::instance()->IsGameOver(); })) {
            // The minimum lets `end` move only forward in time to an earlier instant: game over
            // seen at 20 s sets it to 24 s, and the later sums of the following frames no longer
            // change it.
            end = std::min(end, phones.Now() + ToMicros(kSecondsAfterGameOver));
        }
    }
    return victim.Log().errors;
}

void MessageFuzzer::SendOne() {
    OpponentOpCode opCode = random.Pick(kOpCodes);
    // Every sound deploy is an army, and hundreds would end the battle before it was explored.
    if (opCode == DeployArmy && random.Range(0, 8) > 0) opCode = FixPosition;

    Payload payload = Honest(opCode);
    // From none to three bends, each applied to the result of the one before. Some messages thus
    // arrive intact.
    for (int bends = random.Range(0, 4); bends > 0; --bends) payload = Bent(payload, 0);
    int code = int(opCode);
    // Pairs a payload with another message's code, such as an emoji's text under DeployArmy. The
    // next line may replace the code with a number that need not be an op code at all.
    if (random.Range(0, 10) == 0) code = int(random.Pick(kOpCodes));
    if (random.Range(0, 50) == 0) code = random.Pick(kInts);

    ++messagesSent;
    net::PhotonManager::instance()->ReceiveDataFromOpponent(code, payload);
}

Payload MessageFuzzer::Honest(OpponentOpCode opCode) {
    const auto card = [&] {
        return random.Pick(data::ApplicationModel::instance()->GetArmyCards()).name;
    };
    const auto within = [&](float x, float z) {
        return Vector3{random.Range(-x, x), 0, random.Range(-z, z)};
    };
    // From one second before the battle clock to three after it, so some messages are already due
    // when they arrive.
    const float time = ClockNow() + random.Range(-1.0f, 3.0f);
    switch (opCode) {
        case DeployArmy:
            return net::Encode(match::DeployArmyPayload{card(), 3, within(11, 6.5f), time});
        case FixPosition:
            return net::Encode(std::vector<match::FixPositionData>{
                {AnyArmyName(), within(1, 1), time}, {AnyArmyName(), within(5, 5), time}});
        case GameResultTowerHp:
            return net::Encode(match::TowerHealths{1, 2, 3, 4, 5, 6});
        case DeckLevelRequest:
        case DeckLevelReply:
            // The middle entry is arbitrary text, so even an unbent deck may name a card that does
            // not exist.
            return net::Encode(std::vector{card(), AnyText(), card()});
        case Emoji:
        case DebugTimeDiffMessage:
            return Payload().Set(1, AnyText());
        case MatchClock:
        case DebugTimeSinceLevelLoad:
        case DebugStartTimeDiff:
            return Payload().Set(1, time);
        default:
            // A negative age puts the time stamp in the future.
            const int age = random.Range(-100, 2000);
            return Payload().Set(1, framework::DateTimeUtil::GetTimeStamp() - age).Set(2, time);
    }
}

// Copies the payload with at most one entry changed. For three entries `chosen` is 0 to 3, where 3
// means adding a new one; an empty payload therefore always gains an entry.
Payload MessageFuzzer::Bent(const Payload& payload, int depth) {
    const int chosen = random.Range(0, int(payload.Entries().size()) + 1);
    Payload bent;
    int index = 0;
    for (const auto& [key, value] : payload.Entries()) {
        if (index++ != chosen) {
            // A chosen entry that is itself a payload is bent inside three times in four;
            // otherwise it is treated like any other value.
            bent.Set(key, value);
        } else if (const Payload* inner = value.As<Payload>(); inner && random.Range(0, 4) > 0) {
            bent.Set(key, Bent(*inner, depth + 1));
        } else if (const int how = random.Range(0, 6); how > 0) {
            // Of the six draws, 0 drops the entry, 1 puts in a value of any type, and 2 to 5 keep
            // the type but change the value.
            bent.Set(key, AnyValue(how > 1 ? value.index() : random.Range(0, kValueTypes), depth));
        }
    }
    if (chosen == index)
        bent.Set(random.Pick(kInts), AnyValue(random.Range(0, kValueTypes), depth));
    return bent;
}

RemoteValue MessageFuzzer::AnyValue(std::size_t type, int depth) {
    const auto axis = [&] { return random.Range(0, 2) == 0 ? 0 : AnyFloat(); };
    switch (type) {
        case 0:
            return random.Pick(kInts);
        case 1:
            return random.Pick(kLongs);
        case 2:
            return AnyFloat();
        case 3:
            return AnyText();
        case 4:
            return Vector3{axis(), axis(), axis()};
        default:
            // Bent on an empty payload adds one entry, which may be a payload again; the depth
            // limit ends that chain with an empty one.
            return depth < kDeepestNesting ? Bent({}, depth + 1) : Payload();
    }
}

float MessageFuzzer::AnyFloat() {
    // One draw in three is an ordinary size up to 40, and the rest come from the table. The sign
    // is drawn apart, so negative zero and negative infinity occur too.
    const float size = random.Range(0, 3) == 0 ? random.Range(0.0f, 40.0f) : random.Pick(kFloats);
    return random.Range(0, 2) == 0 ? size : -size;
}

std::string MessageFuzzer::AnyText() {
    switch (random.Range(0, 6)) {
        case 0:
            return random.Pick(GetContent().All<Template>())->name;
        case 1:
            return AnyArmyName();
        case 2:
            // One byte value repeated up to 4999 times; it may be the zero byte, and the length
            // may be 0.
            return std::string(random.Range(0, 5000), char(random.Range(0, 256)));
        default:
            return random.Pick(kTexts);
    }
}

std::string MessageFuzzer::AnyArmyName() {
    const auto& armies = units::ArmyContainer::Of(units::PlayerSide(random.Range(0, 2))).Armies();
    // Either side may be drawn. A side without armies gives an empty name, as there is nothing to
    // pick from.
    return armies.empty() ? std::string() : random.Pick(armies)->Name();
}

}  // namespace zq::duel
