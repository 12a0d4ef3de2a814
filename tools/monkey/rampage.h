#pragma once

#include <array>
#include <stdexcept>

#include "tools/duel/phone_pair.h"
#include "tools/monkey/monkey.h"

namespace zq::monkey {

/// Something that the game must never do.
struct Finding : std::runtime_error {
    using runtime_error::runtime_error;
};

/// Two monkeys with a phone each, and one back-end, to which things happen. A round is a few
/// minutes of that; then the back-end recovers, both monkeys must find the home tab, and the phones
/// are examined. The seed decides everything, also whether the back-end fails at all and whether
/// the apps are ever restarted: some faults show only in a long, untroubled run.
class Rampage {
public:
    /// The diary is told all that the monkeys do, all that happens to them and all that is logged.
    Rampage(std::shared_ptr<const Content> content, std::uint64_t seed, Monkey::Diary diary = {});
    ~Rampage();

    /// Throws a `Finding`.
    void PlayRound();

    Micros Now() const;
    const Coverage& GetCoverage() const { return coverage; }

private:
    /// A phone and its owner, through all runs of the app.
    struct Seat {
        std::string name;
        headless::HeadlessOptions options;
        std::unique_ptr<duel::Phone> phone;
        std::optional<Monkey> monkey;
        bool isInBattle = false;
        /// Objects and components, when this run of the app first stood in each place.
        std::size_t objectsAtHome = 0, objectsAtBattle = 0;
    };

    void MakePlayer(Seat& seat);
    void Launch(Seat& seat);
    void RunFrame();
    void RunFor(float seconds);
    void ReadLog(Seat& seat);
    void WatchForBattle(Seat& seat);

    void Meddle();
    void TogglePause(Seat& seat);
    void Freeze(Seat& seat);
    void Resize(Seat& seat);
    void Sleep(Seat& seat);
    void Relaunch(Seat& seat);
    void BreakBackend(Seat& seat);
    void MendBackend(Seat& seat);
    void Flicker(Seat& seat);
    void SetClockWrong(Seat& seat);
    void RestartBackend(Seat& seat);
    void CutConnection(Seat& seat);
    void SlowNetwork(Seat& seat);
    void DemandUpdate(Seat& seat);

    bool HasSeenTrouble();
    bool IsTester(const Seat& seat);
    void SeekBattle();
    void GoHome();
    void CheckObjectCount(const Seat& seat, std::size_t& first, float mostGrowth);
    void CheckBooks(Seat& seat);
    void CheckHeap();

    void Note(std::string_view who, std::string_view what) const;
    [[noreturn]] void Fail(const Seat& seat, const std::string& what) const;

    std::shared_ptr<const Content> content;
    Random random;
    Monkey::Diary diary;
    Coverage coverage;
    std::shared_ptr<headless::SimulatedServer> server;
    std::array<Seat, 2> seats;
    bool hasFaults;
    bool hasRelaunches;
    /// An answer may have been lost, or one player's data changed from both phones.
    bool hasSeenTrouble = false;
    bool isBackendBroken = false;
    int rounds = 0;
    std::size_t warmHeap = 0;
};

}  // namespace zq::monkey
