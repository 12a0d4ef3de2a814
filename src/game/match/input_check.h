#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/decimal.h"
#include "engine/core/math.h"
#include "game/data/battle_records.h"
#include "game/match/energy_cost_manager.h"
#include "game/match/opponent_link.h"
#include "game/units/battlefield.h"

namespace zq::match {

/// A seat's deck in the order in which its hand is dealt: its recorded deck, shuffled by the
/// battle's seed, so that every phone can follow every hand.
std::vector<data::RecordedCard> DeckInPlayOrder(const data::BattleRecords& records, int seat);

/// The hand of a seat as its phone holds it: the first four cards of the deck in play order, and
/// the rest waiting. A played card goes to the back, and the next one takes its slot.
class SeatHand {
public:
    SeatHand() = default;
    explicit SeatHand(const std::vector<data::RecordedCard>& deck);

    bool Holds(std::string_view name) const;
    /// Plays a card that it holds.
    void Play(std::string_view name);

private:
    std::vector<std::string> hand;
    std::deque<std::string> waiting;
};

/// The rules of the battle that bind the other side. Every input that another phone sends, and
/// every card of the built-in opponent, enters the battle through here: on the receiving phone and
/// in a replay alike, so that an input which one drops every other drops too, in the same step. An
/// honest phone plays by the very same rules, through the hand, the drag and the energy bar, and
/// so is never refused; only the phone that broke one plays another battle.
///
/// The opponent's energy is not known here, only bounded: its phone pays on engine time, which
/// runs with the match clock or behind it, and its card falls due at least `kLeastLead` and at most
/// `kLongestLead` after the moment at which it was paid. The bound takes the most energy that the
/// side can have had at the latest such moment, with two points of leeway in each stretch.
class InputCheck {
public:
    using PlayerSide = units::PlayerSide;

    /// A card that is to fall due, as the check has let it in so far.
    struct Ticket {
        int seat = 0;
        std::size_t payment = 0;
    };

    /// For the battle that begins. `masterSide` goes first on every phone; `records` are none
    /// without a room.
    void Begin(PlayerSide masterSide, std::optional<data::BattleRecords> records,
               const EnergyRules& energy, bool isDebug);
    /// The built-in opponent plays the side from now on, with a deck and an energy of its own.
    void NewPlayer(PlayerSide side);

    /// When a card of the side's comes in, in the order sent. Gives why it is dropped, or a
    /// ticket for its due time. `promise` is the last time before which its sender said that
    /// nothing of its own would fall due; none for the built-in opponent.
    /// `now` is where the match stands by now on this phone.
    std::optional<Ticket> Admit(PlayerSide sender, const DeployArmyPayload& deploy,
                                std::optional<Decimal> promise, Decimal now, std::string& fault);
    /// When a fix comes in: whether its shift and time make sense at all.
    static bool IsSound(const FixPositionData& fix, Decimal now);
    /// When the card falls due: whether its side can have paid for it. `firstInputTime` is when
    /// play, and the energy, began. One that cannot counts as never paid.
    bool CanHavePaid(const Ticket& ticket, Decimal firstInputTime, std::string& fault);

    /// The side was given an energy point at this time after the start.
    void NoteAid(PlayerSide side, Decimal time);
    /// Double energy began at this time after the start.
    void NoteDoubleEnergy(Decimal time) { doubleEnergyFrom = time; }
    /// What a fix of this army would shift it by, measured at this time after the start by
    /// this phone, as its owner's phone measures it.
    void NoteDrift(std::string_view armyName, Vector3 shift, Decimal time);
    /// When a fix that the army's owner sent falls due: whether the owner can have measured it.
    /// An honest one ends the army's measurements so far, as it does on the owner's phone.
    bool IsMeasured(std::string_view armyName, Vector3 shift, Decimal due);

private:
    struct Payment {
        Decimal due;
        int cost = 0;
    };

    struct Seat {
        bool isBound = false;  ///< To its recorded deck.
        SeatHand hand;
        std::vector<data::RecordedCard> deck;
        std::vector<Payment> payments;
        std::size_t firstPayment = 0;  ///< Of the player who plays it now.
        std::vector<Decimal> aids;
    };

    struct Drift {
        Decimal time;
        Vector3 shift;
    };

    int SeatOf(PlayerSide side) const { return side == masterSide ? 0 : 1; }
    /// The most refill points that can come in the stretch from `from` to `to`.
    int MostPoints(Decimal from, Decimal to) const;
    int AidsIn(const Seat& seat, Decimal from, Decimal to) const;

    PlayerSide masterSide = PlayerSide::player1;
    EnergyRules energy;
    bool isDebug = false;
    std::optional<Decimal> doubleEnergyFrom;
    std::array<Seat, 2> seats;
    std::unordered_map<std::string, std::vector<Drift>> drifts;
};

}  // namespace zq::match
