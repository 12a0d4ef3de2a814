/*
 * Plays a scripted battle, turns the healths left at its end into a line of text and compares that
 * with the stored line. Choosing a scenario hands all its rows to the game and starts the clock;
 * from then on the end of each simulation step drives the test. When a side is down to its towers,
 * the verdict goes into a system that outlives the scene, and the scene is loaded again. The new
 * instance shows that verdict and waits for the next choice.
 */
#include "game/debug/sync_army_test.h"

#include "engine/scene/app.h"
#include "engine/scene/register.h"
#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "game/match/army_time_manager.h"
#include "game/match/game_manager.h"
#include "game/units/army/army_base.h"
#include "game/units/army/army_container.h"

namespace zq::debug {
namespace {

using match::ArmyTimeManager;
using match::GameManager;
using units::PlayerSide;

constexpr std::string_view kStoredResult = "syncTestResult";
constexpr int kBuildIndex = 3;
constexpr int kLevel = 2;
constexpr int kTowers = 3;
// No row may be timed later than this, because the clock leaps ahead here.
constexpr Decimal kAllPlaced = 8;
constexpr Decimal kEndCheckFrom = 55555;

/// Carries a run's verdict across the reload.
struct LastRun final : System {
    static constexpr SystemOrder kOrder = SystemOrder::Other;

    // Empty until a run has ended, and then neither mark is shown.
    std::optional<bool> wasSame;
};

// Every child of an army container must carry an ArmyBase, as the result is used unchecked.
float HealthOf(const SceneObject& army) {
    return army.GetComponent<units::ArmyBase>()->currentHealth;
}

// The line depends on the order of the children as well as on their healths: 42.5 and 0.5 give "
// 42.5 0.5". The dead that are still children are listed too.
std::string HealthsIn(const SceneObject& container) {
    std::string line;
    for (const auto& army : container.Children()) line += fmt::format(" {}", HealthOf(*army));
    return line;
}

}  // namespace

REGISTER_COMPONENT(SyncArmyTest)

void SyncArmyTest::Row::Describe(Fields<Row>& fields) {
    fields.Add("card", &Row::card).Required();
    fields.Add("at", &Row::at).Required();
    fields.Add("time", &Row::time).Required();
}

void SyncArmyTest::Scenario::Describe(Fields<Scenario>& fields) {
    fields.Add("player1", &Scenario::player1).Required();
    fields.Add("player2", &Scenario::player2).Required();
}

void SyncArmyTest::Describe(Fields<SyncArmyTest>& fields) {
    fields.Add("testSenario", &SyncArmyTest::testSenario).Required();
    fields.Add("errorSenario", &SyncArmyTest::errorSenario).Required();
    fields.Add("spawnNearMainTower", &SyncArmyTest::spawnNearMainTower).Required();
    fields.Add("spawnSniper", &SyncArmyTest::spawnSniper).Required();
    fields.Add("chooser", &SyncArmyTest::chooser).Required();
    fields.Add("sameMark", &SyncArmyTest::sameMark).Required();
    fields.Add("differentMark", &SyncArmyTest::differentMark).Required();
    fields.Add("timeScale", &SyncArmyTest::timeScale);
    fields.Action("TestSenario", &SyncArmyTest::TestSenario);
    fields.Action("ErrorSenario", &SyncArmyTest::ErrorSenario);
    fields.Action("SpawnNearMainTower", &SyncArmyTest::SpawnNearMainTower);
    fields.Action("SpawnSniper", &SyncArmyTest::SpawnSniper);
    fields.Action("ReloadScene", &SyncArmyTest::ReloadScene);
}

void SyncArmyTest::Start() {
    ArmyTimeManager::instance()->OnStepFinished.Subscribe(*this, &SyncArmyTest::OnStepFinished);
    if (const std::optional<bool> wasSame = GetSystem<LastRun>().wasSame) {
        (*wasSame ? sameMark : differentMark)->SetActive(true);
    }
}

void SyncArmyTest::ErrorSenario() {
    Begin(errorSenario);
    GameManager::instance()->ShiftTestDataPlayerPos(3, -2);
}

// Rows are sent in a fixed order, player1's first, so that each run feeds the game alike. A row's
// flat position becomes a point on the ground: (4, -6) turns into (4, 0, -6).
void SyncArmyTest::Begin(const Scenario& scenario) {
    GameManager& game = *GameManager::instance();
    for (const PlayerSide side : {PlayerSide::player1, PlayerSide::player2}) {
        for (const Row& row : side == PlayerSide::player1 ? scenario.player1 : scenario.player2) {
            game.SendTestData(side, row.card->name, kLevel, {row.at.x, 0, row.at.y}, row.time,
                              GameManager::kNoPreview, true);
        }
    }
    chooser->SetActive(false);
    Time::SetScale(timeScale);
    if (!game.GetIsGameStart()) game.StartGameTime();
}

// Play starts from a step and not from the tap, whose instant differs from run to run.
void SyncArmyTest::OnStepFinished() {
    ArmyTimeManager& clock = *ArmyTimeManager::instance();
    if (clock.StepCount() == 1) GameManager::instance()->StartGame();
    // The comparison is exact, so some step has to end at 8 precisely or the leap never happens.
    if (clock.GetTimeSinceLevelLoad() == kAllPlaced) clock.LeapTo(kEndCheckFrom);
    // Being strict, this skips a step whose clock reads exactly 55555. Without isDebug the run
    // does not end by itself.
    if (clock.GetTimeSinceLevelLoad() > kEndCheckFrom &&
        data::ApplicationModel::Instance()->isDebug) {
        CheckIsFinish();
    }
}

int SyncArmyTest::GetLiveChildCount(const SceneObject& container) {
    int count = 0;
    for (const auto& army : container.Children()) count += HealthOf(*army) > 0;
    return count;
}

void SyncArmyTest::CheckIsFinish() {
    // Further steps may finish before the reload takes effect. A second pass would compare the
    // line with the copy just stored and report a match.
    if (isFinish) return;
    const SceneObject* finished = &units::ArmyContainer::Of(PlayerSide::player1).Object();
    const SceneObject* other = &units::ArmyContainer::Of(PlayerSide::player2).Object();
    // Afterwards the first pointer holds the side with exactly three alive, if there is one; when
    // both have three, player1 counts as finished.
    if (GetLiveChildCount(*finished) != kTowers) std::swap(finished, other);
    if (GetLiveChildCount(*finished) != kTowers) return;
    isFinish = true;

    const std::string line = HealthsIn(*other) + HealthsIn(*finished);
    // Read before the new line overwrites it. All scenarios share this key, so the verdict means
    // something only when the same one is run twice in succession.
    const bool isSame = line == data::GamePreferences::GetString(kStoredResult);
    Log::Info("{}:{} ({})", kStoredResult, line, isSame ? 'o' : 'x');
    data::GamePreferences::SetString(kStoredResult, line);
    GetSystem<LastRun>().wasSame = isSame;
    ReloadScene();
}

void SyncArmyTest::ReloadScene() {
    // The scale set by Begin is global and would otherwise carry over into the loaded scene.
    Time::SetScale(1);
    SceneLoader::Get().Load(kBuildIndex);
}

}  // namespace zq::debug
