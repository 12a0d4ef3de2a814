#include "game/match/input_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/random.h"
#include "game/data/application_model.h"
#include "game/data/debug_data.h"

namespace zq::match {
namespace {

using data::ApplicationModel;

constexpr std::size_t kHandSize = 4;

// What no honest phone comes near.
constexpr Vector3 kFarthestDeploy{20, 20, 15};
constexpr Vector3 kLargestShift{5, 5, 5};
constexpr int kAbsurdLevel = 100;
constexpr float kMostSecondsAhead = 30;

/// A card falls due this long after it was paid for, at the least: the built-in opponent's lead,
/// below the 1.1 s of a phone's.
constexpr Decimal kLeastLead = 1;
/// And at the most: a phone's 1.1 s and all of the longest round trip but 0.4 s, or a promise of
/// no more, and a little for the float that carries the time.
constexpr Decimal kLongestLead{25, 1};
/// A position fix falls due at least a second after it was measured.
constexpr Decimal kLeastFixLead = 1;
constexpr Decimal kFloatLeeway{1, 2};
/// Points that may come in any stretch beyond its length's worth: one that began before it, one
/// for a clock that ran ahead of the energy, and then some.
constexpr int kLeewayPoints = 2;
/// Double energy may shorten a point that its phone began up to a second before it heard of it.
constexpr float kDoubleEnergyLeeway = 1;
/// How many of the side's cards before one are weighed against it; fewer only loosen the bound.
constexpr std::size_t kPaymentsWeighed = 32;
/// Measurements kept for an army that its owner has not fixed for a long while.
constexpr std::size_t kMostDrifts = 1024;

/// False for a value that is not a number.
bool IsWithin(Vector3 v, Vector3 limit) {
    return std::abs(v.x) <= limit.x && std::abs(v.y) <= limit.y && std::abs(v.z) <= limit.z;
}

std::optional<data::Card> ArmyCard(const std::string& name) {
    ApplicationModel& model = *ApplicationModel::instance();
    if (!model.isDebug) {
        const data::Card* card = model.GetArmyCardByName(name);
        return card ? std::optional(*card) : std::nullopt;
    }
    const std::vector<data::Card> debugCards = data::GenerateAllCardForDebug();
    const auto found = std::ranges::find(debugCards, name, &data::Card::name);
    return found == debugCards.end() ? std::nullopt : std::optional(*found);
}

bool IsInMatch(float time, Decimal now) {
    return time >= 0 && time <= now.ToFloat() + kMostSecondsAhead;
}

}  // namespace

std::vector<data::RecordedCard> DeckInPlayOrder(const data::BattleRecords& records, int seat) {
    std::vector<data::RecordedCard> deck = records.seats.at(std::size_t(seat)).deck;
    Random(2 * std::uint64_t(records.seed) + std::uint64_t(seat)).Shuffle(deck);
    return deck;
}

SeatHand::SeatHand(const std::vector<data::RecordedCard>& deck) {
    for (const data::RecordedCard& card : deck) {
        (hand.size() < kHandSize ? hand.push_back(card.name) : waiting.push_back(card.name));
    }
}

bool SeatHand::Holds(std::string_view name) const { return std::ranges::count(hand, name) > 0; }

void SeatHand::Play(std::string_view name) {
    const auto slot = std::ranges::find(hand, name);
    if (slot == hand.end()) return;
    waiting.emplace_back(name);
    *slot = waiting.front();
    waiting.pop_front();
}

void InputCheck::Begin(PlayerSide master, std::optional<data::BattleRecords> records,
                       const EnergyRules& rules, bool debug) {
    masterSide = master;
    energy = rules;
    isDebug = debug;
    for (int index = 0; index < 2; ++index) {
        Seat& seat = seats[std::size_t(index)];
        seat = {};
        // A seat whose record holds no deck is dealt no card on its own phone, so it plays none.
        if (!records || debug) continue;
        seat.isBound = true;
        seat.deck = records->seats[std::size_t(index)].deck;
        seat.hand = SeatHand(DeckInPlayOrder(*records, index));
    }
}

void InputCheck::NewPlayer(PlayerSide side) {
    Seat& seat = seats[std::size_t(SeatOf(side))];
    seat.isBound = false;
    seat.firstPayment = seat.payments.size();
}

std::optional<InputCheck::Ticket> InputCheck::Admit(PlayerSide sender,
                                                    const DeployArmyPayload& deploy,
                                                    std::optional<Decimal> promise, Decimal now,
                                                    std::string& fault) {
    const std::optional<data::Card> card = ArmyCard(deploy.cardName);
    const float time = deploy.timeAfterStart;
    fault = !card                                                         ? "it names no army card"
            : deploy.level < -kAbsurdLevel || deploy.level > kAbsurdLevel ? "its level is absurd"
            : !IsWithin(deploy.position, kFarthestDeploy) ? "it lies outside the field"
            : !IsInMatch(time, now)                       ? "its time lies outside the match"
            // Its sender had said that nothing of its would fall due before then.
            : promise && Decimal(time) < *promise ? "it falls due before its sender's promise"
                                                  : "";
    if (!fault.empty()) return {};

    const int index = SeatOf(sender);
    Seat& seat = seats[std::size_t(index)];
    if (seat.isBound) {
        const auto recorded =
            std::ranges::find(seat.deck, deploy.cardName, &data::RecordedCard::name);
        fault = recorded == seat.deck.end() ? "its card is not in its deck"
                : deploy.level != recorded->level + ApplicationModel::kBattleLevelBonus
                    ? "its level is not the recorded one"
                : !seat.hand.Holds(deploy.cardName) ? "its card is not in its hand"
                                                    : "";
        if (!fault.empty()) return {};
        seat.hand.Play(deploy.cardName);
    }
    seat.payments.push_back({Decimal(time), card->energyCosts});
    return Ticket{index, seat.payments.size() - 1};
}

bool InputCheck::IsSound(const FixPositionData& fix, Decimal now) {
    return IsWithin(fix.shiftPosition, kLargestShift) && IsInMatch(fix.timeAfterStart, now);
}

bool InputCheck::CanHavePaid(const Ticket& ticket, Decimal firstInputTime, std::string& fault) {
    if (isDebug) return true;
    Seat& seat = seats[std::size_t(ticket.seat)];
    Payment& paid = seat.payments[ticket.payment];
    // The latest moment at which its side can have paid for it.
    const Decimal latest = paid.due - kLeastLead;
    const std::size_t first = seat.firstPayment;

    int spent = 0;
    for (std::size_t i = first; i < ticket.payment; ++i) spent += seat.payments[i].cost;
    int most = energy.start + MostPoints(firstInputTime, latest) +
               AidsIn(seat, Decimal(-1), paid.due) - spent;

    // Before each earlier card its side held at most a full bar, and what aids had added since
    // the last point.
    spent = 0;
    const std::size_t weighedFrom =
        std::max(first, ticket.payment - std::min(ticket.payment, kPaymentsWeighed));
    for (std::size_t j = ticket.payment; j-- > weighedFrom;) {
        const Payment& earlier = seat.payments[j];
        spent += earlier.cost;
        const Decimal earliest = earlier.due - kLongestLead;
        const Decimal lastPoint = earliest - Decimal(energy.secondsPerPoint) - kLeastLead;
        most = std::min(most, energy.most + MostPoints(earliest, latest) +
                                  AidsIn(seat, lastPoint, paid.due) - spent);
    }
    if (most >= paid.cost) return true;
    fault =
        fmt::format("its side can have had {} energy at most, and it costs {}", most, paid.cost);
    paid.cost = 0;
    return false;
}

int InputCheck::MostPoints(Decimal from, Decimal to) const {
    const float begin = from.ToFloat();
    const float end = to.ToFloat();
    if (end <= begin) return kLeewayPoints;
    const float doubled = doubleEnergyFrom ? doubleEnergyFrom->ToFloat() - kDoubleEnergyLeeway
                                           : std::numeric_limits<float>::infinity();
    const float before = std::max(0.0f, std::min(end, doubled) - begin);
    const float after = std::max(0.0f, end - std::max(begin, doubled));
    return kLeewayPoints +
           int(std::floor(before / energy.secondsPerPoint + after / energy.doubleSecondsPerPoint));
}

int InputCheck::AidsIn(const Seat& seat, Decimal from, Decimal to) const {
    return int(std::ranges::count_if(
        seat.aids, [&](const Decimal& time) { return time > from && time <= to; }));
}

void InputCheck::NoteAid(PlayerSide side, Decimal time) {
    seats[std::size_t(SeatOf(side))].aids.push_back(time);
}

void InputCheck::NoteDrift(std::string_view armyName, Vector3 shift, Decimal time) {
    std::vector<Drift>& measured = drifts[std::string(armyName)];
    if (measured.size() >= kMostDrifts) measured.erase(measured.begin());
    measured.push_back({time, shift});
}

bool InputCheck::IsMeasured(std::string_view armyName, Vector3 shift, Decimal due) {
    const auto found = drifts.find(std::string(armyName));
    if (found == drifts.end()) return false;
    const Decimal latest = due - kLeastFixLead + kFloatLeeway;
    const bool isMeasured = std::ranges::any_of(found->second, [&](const Drift& drift) {
        return drift.time <= latest && drift.shift == shift;
    });
    if (isMeasured) found->second.clear();
    return isMeasured;
}

}  // namespace zq::match
