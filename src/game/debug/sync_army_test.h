#pragma once

#include "engine/core/decimal.h"
#include "engine/scene/component.h"

namespace zq::debug {

/// The determinism test of the scene SyncTest. It fights out a scripted battle, writes the health
/// of all that is left into one line and compares that with the line of the run before: " (o)" in
/// the log says that the simulation gave the same result twice.
///
/// The match clock waits for a scenario to be chosen, then runs fast, and once every row has been
/// placed it leaps to the time from which the end is looked for.
class SyncArmyTest final : public Component, public Single<SyncArmyTest> {
public:
    static void Describe(Fields<SyncArmyTest>& fields);
    static int GetLiveChildCount(const SceneObject& container);

    void TestSenario() { Begin(testSenario); }
    void ErrorSenario();
    void SpawnNearMainTower() { Begin(spawnNearMainTower); }
    void SpawnSniper() { Begin(spawnSniper); }

    /// Ends the run as soon as one side is down to three living armies.
    void CheckIsFinish();
    void ReloadScene();

private:
    struct Row {
        static void Describe(Fields<Row>& fields);

        const Template* card = nullptr;
        Vector2 at;
        Decimal time;
    };
    struct Scenario {
        static void Describe(Fields<Scenario>& fields);

        std::vector<Row> player1, player2;
    };

    void Start() override;
    void Begin(const Scenario& scenario);
    void OnStepFinished();

    Scenario testSenario, errorSenario, spawnNearMainTower, spawnSniper;
    Ref<SceneObject> chooser;
    Ref<SceneObject> sameMark, differentMark;  ///< The verdict of the run before.
    float timeScale = 1;

    bool isFinish = false;
};

}  // namespace zq::debug
