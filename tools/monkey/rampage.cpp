/*
 * Runs two simulated phones against one simulated back-end, lets incidents happen to them and then
 * examines what is left. PlayRound leads: it passes time through RunFor, calls Meddle between the
 * stretches, brings both monkeys home with GoHome and ends with the checks on objects, books and
 * heap. RunFrame alone advances `now`, and it reads the log after each frame, so a Finding can
 * come out of whatever runs frames. Once hasSeenTrouble is set, failed requests are forgiven and
 * the books are no longer compared.
 */
#include "tools/monkey/rampage.h"

#include <malloc.h>

#include <algorithm>

#include "engine/render/display.h"
#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "game/data/treasure_box_manager.h"
#include "game/match/game_over_manager.h"
#include "platform/headless/simulated_server.h"
#include "tools/monkey/chance.h"

namespace zq::monkey {
namespace {

using Health = headless::SimulatedServer::Health;
using Mood = Monkey::Mood;

/// A whole battle with its sudden death, and the tutorial after it.
constexpr float kSecondsToGetHome = 480;
constexpr float kSecondsToFindBattle = 40;
/// For the answers that are under way, and the animations that they start.
constexpr float kSecondsToSettle = 8;
/// The menu makes its lists when they are first shown, while every battle begins alike.
constexpr float kMostGrowthAtHome = 3;
constexpr float kMostGrowthAtBattle = 1.1f;
constexpr int kWarmUpRounds = 4;
constexpr std::size_t kMostHeapGrowth = 8 << 20;

constexpr std::array kFrameRates = {15, 30, 30, 30, 60};
constexpr std::array kLanguages = {SystemLanguage::English, SystemLanguage::French,
                                   SystemLanguage::ChineseTraditional, SystemLanguage::Thai};

/// How the game logs a request that has failed. Without trouble these are findings like any error.
constexpr std::string_view kRequestFailures[] = {
    "GetUserData:",           "ChangeUserName Error", "ChangeNameFail:",
    "GetRankingDataFail:",    "UpgradeUserFail:",     "Upgrade Card Fail:",
    "UnlockTreasureBoxFail:", "OpenTresureBoxFail:",  "GetEveyDayCardInfoFail",
    "BuyEveryDayCardFail:",   "BuyCoinFail:",         "RewardWatchAdCardFail:"};

/// The shop offers a daily card beyond the day's limit, and leaves it to the back-end to refuse.
constexpr std::string_view kLawfulRefusal = "BuyEveryDayCardFail:Server Error";

bool IsRequestFailure(std::string_view error) {
    return std::ranges::any_of(kRequestFailures,
                               [&](std::string_view start) { return error.starts_with(start); });
}

// An object with two components and one bare child counts 1 + 2 + 1 = 4.
std::size_t CountFrom(const SceneObject& object) {
    std::size_t count = 1 + object.Components().size();
    for (const auto& child : object.Children()) count += CountFrom(*child);
    return count;
}

AppPlatform& SystemOf(duel::Phone& phone) { return phone.app.GetPlatform().Get<AppPlatform>(); }

}  // namespace

// Faults and relaunches hang on separate remainders: seed 3 has faults but no relaunches, seed 4
// the reverse, and seed 12 neither. The methods share one generator, so an added or moved draw
// changes what a known seed replays.
Rampage::Rampage(std::shared_ptr<const Content> content, std::uint64_t seed, Monkey::Diary diary)
    : content(std::move(content)),
      random(seed),
      diary(std::move(diary)),
      server(headless::SimulatedServer::Make(seed)),
      hasFaults(seed % 4 != 0),
      hasRelaunches(seed % 3 != 0) {
    server->SetRoundTrip(random.Range(0, 600), random.Range(0, 100));
    for (int index = 0; index < 2; ++index) {
        Seat& seat = seats[index];
        seat.name = "ab"[index];
        // This seed is also how the server tells the phones apart, in EditPlayer, PlayerOf and
        // Cut. Seed 5 gives 10 and 11, seed 6 gives 12 and 13, so neighbouring runs share none.
        seat.options = server->Phone(2 * seed + index);
        // The files belong to the options and not to the phone, so what an app has stored is there
        // again when Launch builds a new phone.
        seat.options.files = std::make_shared<headless::StoredFiles>();
        seat.options.language = random.Pick(kLanguages);
        MakePlayer(seat);
        Launch(seat);
    }
}

Rampage::~Rampage() = default;

Micros Rampage::Now() const { return server->time->now; }

void Rampage::PlayRound() {
    // The first round skips this, because SeekBattle needs a monkey on the home tab, and it is
    // GoHome at the end of a round that puts it there.
    if (rounds++ > 0 && Happens(random, 0.4f)) SeekBattle();
    for (Seat& seat : seats) seat.monkey->SetMood(Mood::Wild);
    for (const Micros end = Now() + ToMicros(random.Range(60.0f, 600.0f)); Now() < end;) {
        // The product of two draws favours short gaps: at most 30 s, and 7.5 s on average.
        RunFor(random.Range(0.0f, 1.0f) * random.Range(0.0f, 30.0f));
        Meddle();
    }

    GoHome();
    for (Seat& seat : seats) {
        CheckObjectCount(seat, seat.objectsAtHome, kMostGrowthAtHome);
        CheckBooks(seat);
    }
    CheckHeap();
}

/// A newcomer, or a veteran who can afford things and meets real opponents; some are testers.
void Rampage::MakePlayer(Seat& seat) {
    if (Happens(random, 0.25f)) return;
    server::Backend& backend = server->Backend();
    server->EditPlayer(seat.options.seed, [&](server::Player& player) {
        player.medals = random.Range(1450, 1550);
        player.coins = random.Range(0, 100'000);
        player.gems = random.Range(0, 5000);
        player.progress = random.Range(0, 2000);
        for (const server::CardKind& card : backend.economy.cards) {
            if (Happens(random, 0.6f)) player.AddCopies(card.name, random.Range(1, 400));
        }
        if (Happens(random, 0.15f)) backend.settings.testers.insert(player.userId);
        if (Happens(random, 0.05f)) backend.settings.priorityTesters.insert(player.userId);
    });
}

// The monkey goes first because it holds a reference to the phone's app. The frame clock starts at
// Now(), since a first frame in the past would turn the server's time back.
void Rampage::Launch(Seat& seat) {
    seat.monkey.reset();
    seat.phone.reset();
    seat.phone = std::make_unique<duel::Phone>(content, seat.options);
    duel::Phone& phone = *seat.phone;
    phone.framePeriod = kMicrosPerSecond / random.Pick(kFrameRates);
    phone.nextFrame = Now();
    phone.app.Run([&] { phone.app.Scenes().Load(0); });
    seat.monkey.emplace(phone.app, random.Next(), coverage,
                        [this, &seat](const std::string& what) { Note(seat.name, what); });
    // Zero means not yet measured, so the new app is not held against the counts of the one
    // before.
    seat.objectsAtHome = seat.objectsAtBattle = 0;
}

void Rampage::RunFrame() {
    // The comparison yields 0 or 1 and picks the phone whose frame is due first; a tie goes to the
    // first phone. With frames due at 100 and 90, the second phone runs at 90. This order keeps
    // time from running backwards.
    Seat& seat = seats[seats[1].phone->nextFrame < seats[0].phone->nextFrame];
    duel::Phone& phone = *seat.phone;
    server->time->now = std::exchange(phone.nextFrame, phone.nextFrame + phone.framePeriod);
    phone.app.RunFrame();
    if (!SystemOf(phone).IsPaused()) seat.monkey->Act();
    ReadLog(seat);
    WatchForBattle(seat);
}

// Stops after the first frame at or beyond the end, so it may overshoot a little. For zero seconds
// it runs nothing.
void Rampage::RunFor(float seconds) {
    for (const Micros end = Now() + ToMicros(seconds); Now() < end;) RunFrame();
}

void Rampage::ReadLog(Seat& seat) {
    headless::RecordedLog& log = seat.phone->Log();
    // The exchange empties the buffer, so no line is reported twice. Ordinary lines are noted
    // before an error can throw, which leaves them in the diary.
    for (const std::string& line : std::exchange(log.lines, {})) Note(seat.name, "logs " + line);
    for (const std::string& error : std::exchange(log.errors, {})) {
        if (error == kLawfulRefusal) continue;
        if (!HasSeenTrouble() || !IsRequestFailure(error)) Fail(seat, "logged: " + error);
    }
}

void Rampage::WatchForBattle(Seat& seat) {
    // Two apps share the process, and the scope selects whose singletons instance() returns.
    const App::Scope scope(seat.phone->app);
    // Compares with the frame before, so that a battle is counted once, when it appears, and not
    // on each frame that it lasts.
    const bool wasInBattle = std::exchange(seat.isInBattle, match::GameOverManager::instance());
    if (wasInBattle || !seat.isInBattle) return;
    const bool isFake = data::ApplicationModel::instance()->isFakeOpponent;
    ++coverage.events[isFake ? "battle against the built-in opponent" : "battle against a monkey"];
    CheckObjectCount(seat, seat.objectsAtBattle, kMostGrowthAtBattle);
}

// A draw that this run does not allow is dropped and not repeated, so a run without faults is
// simply quieter. The weights add up to 22.5, which gives a broken back-end 5 / 22.5, or about 22%
// of the draws.
void Rampage::Meddle() {
    enum Trait { kHarmless = 0, kRelaunch = 1, kFault = 2 };
    struct Incident {
        float weight;
        int traits;
        const char* name;
        void (Rampage::*happen)(Seat&);
    };
    static constexpr Incident kIncidents[] = {
        {3, kHarmless, "pause", &Rampage::TogglePause},
        {3, kHarmless, "frozen frame", &Rampage::Freeze},
        {1, kHarmless, "new window size", &Rampage::Resize},
        {3, kHarmless, "jump of the wall clock", &Rampage::Sleep},
        {2, kRelaunch, "restart of the app", &Rampage::Relaunch},
        {5, kFault, "back-end down, failing or stalling", &Rampage::BreakBackend},
        {1, kFault, "restart of the back-end", &Rampage::RestartBackend},
        {1, kFault, "broken room connection", &Rampage::CutConnection},
        {1, kFault, "new round trip", &Rampage::SlowNetwork},
        {2, kFault, "back-end flickering", &Rampage::Flicker},
        {0.3f, kFault | kRelaunch, "phone's clock set wrong", &Rampage::SetClockWrong},
        {0.2f, kFault | kRelaunch, "update demanded", &Rampage::DemandUpdate},
    };

    for (Seat& seat : seats) {
        if (SystemOf(*seat.phone).IsPaused() && Happens(random, 0.7f)) TogglePause(seat);
    }
    if (isBackendBroken && Happens(random, 0.5f)) MendBackend(seats[0]);

    const Incident& incident = PickByWeight(random, kIncidents);
    const bool isFault = incident.traits & kFault;
    if (isFault && !hasFaults) return;
    if (incident.traits & kRelaunch && !hasRelaunches) return;
    Seat& seat = seats[random.Range(0, 2)];
    // A pause or a restart ends a battle, and most battles should be played out.
    if (seat.isInBattle && !isFault && Happens(random, 0.7f)) return;

    // Set before the incident starts, because Flicker runs frames itself and ReadLog must already
    // forgive the failed requests that they log.
    if (isFault) hasSeenTrouble = true;
    ++coverage.events[incident.name];
    Note(seat.name, fmt::format("meets with: {}", incident.name));
    (this->*incident.happen)(seat);
}

void Rampage::TogglePause(Seat& seat) {
    AppPlatform& system = SystemOf(*seat.phone);
    const bool pauses = !system.IsPaused();
    if (!pauses) Note(seat.name, "resumes");
    system.ReportPause(pauses);
    system.ReportFocus(!pauses);
}

void Rampage::Freeze(Seat& seat) { seat.phone->nextFrame += ToMicros(random.Range(0.1f, 6.0f)); }

void Rampage::Resize(Seat& seat) {
    const render::PixelSize size{random.Range(180, 2000), random.Range(320, 2400)};
    seat.phone->app.GetPlatform().Get<render::Display>().Resize(size);
}

// Leaves `now` alone, so frames and deadlines keep their places. Draws whole minutes, from 1 to
// 839 as a rule, and up to 129,599, just under 90 days, in one case of fifty.
void Rampage::Sleep(Seat&) {
    const int mostHours = Happens(random, 0.02f) ? 24 * 90 : 14;
    server->time->slept += random.Range(1, 60 * mostHours) * 60 * kMicrosPerSecond;
}

void Rampage::Relaunch(Seat& seat) { Launch(seat); }

void Rampage::BreakBackend(Seat&) {
    const Health health = random.Pick(std::array{Health::Down, Health::Failing, Health::Stalling});
    Note("server", fmt::format("has health {}", int(health)));
    server->SetHealth(health);
    isBackendBroken = true;
}

// Undoes both BreakBackend and DemandUpdate, which share the flag, so it puts back the version as
// well as the health. The round trip stays as it is until GoHome or SlowNetwork draws a new one.
void Rampage::MendBackend(Seat&) {
    Note("server", "is up");
    server->SetHealth(Health::Up);
    server->Backend().settings.minVersionCode = data::GamePreferences::VERSION_CODE;
    isBackendBroken = false;
}

/// Fails one request of a chain and lets the next through.
void Rampage::Flicker(Seat& seat) {
    for (int flickers = random.Range(5, 40); flickers > 0; --flickers) {
        BreakBackend(seat);
        RunFor(random.Range(0.0f, 0.6f));
        MendBackend(seat);
        RunFor(random.Range(0.0f, 0.6f));
    }
}

// A phone gets its options when it is made, hence the launch. The offset then holds for later
// launches too.
void Rampage::SetClockWrong(Seat& seat) {
    constexpr int kMostSeconds = 48 * 3600;
    seat.options.wallClockOffset = random.Range(-kMostSeconds, kMostSeconds) * kMicrosPerSecond;
    Launch(seat);
}

void Rampage::RestartBackend(Seat&) { server->Restart(); }

void Rampage::CutConnection(Seat& seat) { server->Cut(seat.options.seed); }

void Rampage::SlowNetwork(Seat&) {
    server->SetRoundTrip(random.Range(0, Happens(random, 0.3f) ? 6000 : 600), random.Range(0, 400));
}

// Setting isBackendBroken lets Meddle withdraw the demand later. An app that still stands on the
// update page after that is relaunched by GoHome.
void Rampage::DemandUpdate(Seat& seat) {
    server->Backend().settings.minVersionCode = data::GamePreferences::VERSION_CODE + 1;
    isBackendBroken = true;
    Launch(seat);
}

// The answer sticks once it is true: two phones that shared a player may part again, but their
// books can already differ.
bool Rampage::HasSeenTrouble() {
    const auto playerOf = [&](const Seat& seat) { return server->PlayerOf(seat.options.seed).key; };
    return hasSeenTrouble = hasSeenTrouble || playerOf(seats[0]) == playerOf(seats[1]);
}

bool Rampage::IsTester(const Seat& seat) {
    const server::Settings& settings = server->Backend().settings;
    const std::string id = server->PlayerOf(seat.options.seed).userId;
    return settings.testers.contains(id) || settings.priorityTesters.contains(id);
}

/// Both at once, so that they can meet. Half the time they are left in peace, and then the button
/// must lead to a battle, whatever went before; only a tester waits for a human for ever.
void Rampage::SeekBattle() {
    for (Seat& seat : seats) seat.monkey->SeekBattle();
    if (Happens(random, 0.5f)) return;
    const Micros deadline = Now() + ToMicros(kSecondsToFindBattle);
    for (Seat& seat : seats) {
        if (IsTester(seat)) continue;
        while (!seat.isInBattle) {
            if (Now() > deadline) Fail(seat, "finds no battle " + seat.monkey->DescribeView());
            RunFor(1);
        }
    }
}

// Mending and resuming come before the wait, since RunFrame lets no monkey act on a paused phone,
// and it would never arrive. The one deadline covers both looks and the settling after the first.
void Rampage::GoHome() {
    MendBackend(seats[0]);
    server->SetRoundTrip(random.Range(0, 600), random.Range(0, 100));
    for (Seat& seat : seats) {
        if (SystemOf(*seat.phone).IsPaused()) TogglePause(seat);
    }

    const Micros deadline = Now() + ToMicros(kSecondsToGetHome);
    const auto isAway = [](const Seat& seat) { return !seat.monkey->IsHome(); };
    // A page may still open by itself, so they look once more when all has settled.
    for (int look = 0; look < 2; ++look) {
        // Setting the mood again also ends Still, so on the second look each monkey has to find
        // the home tab anew.
        for (Seat& seat : seats) seat.monkey->SetMood(Mood::Homesick);
        while (std::ranges::any_of(seats, isAway)) {
            RunFor(1);
            for (Seat& seat : seats) {
                if (!isAway(seat)) continue;
                if (Now() > deadline) Fail(seat, "has no way out " + seat.monkey->DescribeView());
                // The one page that is meant to have none: the player installs the update.
                if (headless::Finger(seat.phone->app).FindAll("UpdatePage").empty()) continue;
                // MendBackend has already lowered the required version, so the new app is not held
                // up again. Its monkey is new as well and starts out Wild, hence the mood.
                Launch(seat);
                seat.monkey->SetMood(Mood::Homesick);
            }
        }
        RunFor(kSecondsToSettle);
    }
}

// Measures against the first count of this run of the app and not the last, so slow growth adds up
// until it shows. From 2000 at home, 6000 still passes and 6001 does not.
void Rampage::CheckObjectCount(const Seat& seat, std::size_t& first, float mostGrowth) {
    const std::size_t count = CountFrom(*seat.phone->Ask([] { return &SceneRoot(); }));
    Note(seat.name, fmt::format("has {} objects and components", count));
    if (first == 0) first = count;
    if (float(count) <= mostGrowth * float(first)) return;
    Fail(seat, fmt::format("has grown from {} to {} objects and components", first, count));
}

/// The phone keeps its own books, which must agree with the back-end's unless an answer was lost.
void Rampage::CheckBooks(Seat& seat) {
    // Testers are shown made-up levels, and have a key that pays behind the phone's back.
    if (HasSeenTrouble() || IsTester(seat)) return;
    const server::Player stored = server->PlayerOf(seat.options.seed);
    const App::Scope scope(seat.phone->app);
    data::ApplicationModel& model = *data::ApplicationModel::instance();
    const auto compare = [&](std::string_view what, std::int64_t onPhone, std::int64_t onBackend) {
        if (onPhone == onBackend) return;
        Fail(seat, fmt::format("has {} {}, the back-end {}", what, onPhone, onBackend));
    };
    compare("coins", model.userInfo.coin, stored.coins);
    compare("gems", model.userInfo.gem, stored.gems);
    compare("medals", model.userInfo.medal, stored.medals);
    compare("level", model.userInfo.level, stored.level);
    compare("progress", model.userInfo.amount, stored.progress);
    for (const server::CardKind& kind : server->Backend().economy.cards) {
        const data::Card& card = *model.GetCardByName(kind.name);
        compare(card.name + " level", card.level, stored.Card(card.name).level);
        compare(card.name + " copies", card.amount, stored.Card(card.name).copies);
    }
    const data::TreasureBoxSlots& slots = data::TreasureBoxManager::instance()->GetTreasureBoxs();
    // On the phone an empty slot is a null box or one without a name. Only the numbers are
    // compared: a null, a nameless and a named box count as 1.
    compare("chests",
            std::ranges::count_if(slots, [](const auto& box) { return box && !box->name.empty(); }),
            std::ranges::count_if(stored.slots, [](const auto& box) { return !box.kind.empty(); }));
}

/// Under the sanitizers this sees nothing, and their own leak check takes over.
void Rampage::CheckHeap() {
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks are mapped separately by malloc and are not part of uordblks, so hblkhd is
    // added.
    const std::size_t used = heap.uordblks + heap.hblkhd;
    Note("heap", fmt::format("holds {} kB", used >> 10));
    // PlayRound has already counted this round, so rounds 1 to 4 raise the mark and cannot fail;
    // from round 5 on it is fixed. A mark of 100 MB then allows 108 MB.
    if (rounds <= kWarmUpRounds) warmHeap = std::max(warmHeap, used);
    if (used <= warmHeap + kMostHeapGrowth) return;
    throw Finding(fmt::format("the heap has grown from {} to {} kB", warmHeap >> 10, used >> 10));
}

void Rampage::Note(std::string_view who, std::string_view what) const {
    if (diary) diary(fmt::format("{:9.2f} {} {}", ToSeconds(Now()), who, what));
}

void Rampage::Fail(const Seat& seat, const std::string& what) const {
    throw Finding(fmt::format("at {:.2f} s phone {} {}", ToSeconds(Now()), seat.name, what));
}

}  // namespace zq::monkey
