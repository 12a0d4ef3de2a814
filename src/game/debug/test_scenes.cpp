// The components of content/scenes/test_scenes.yaml, each of which tries one thing on its own.

#include "engine/core/random.h"
#include "engine/outside/accounts.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/register.h"
#include "engine/system/app_platform.h"
#include "engine/ui/input.h"
#include "engine/ui/label.h"
#include "game/units/army/army_manager.h"

namespace zq::debug {
namespace {

constexpr int kBattleBuildIndex = 2;
constexpr float kSecondsBeforeBattle = 0.5f;
constexpr float kSecondsBetweenEnemies = 1;
constexpr Micros kLoggedTimeUnit = 10'000;
/// The e-mail address, the games service and an id token, besides the auth code.
constexpr const char* kSignInScopes = "email games openid";

void LoadNextScene() { SceneLoader::Get().Load(SceneLoader::Get().ActiveBuildIndex() + 1); }

const ui::Pointer& Finger() { return ui::Input::Get().GetPointer(); }

std::optional<physics::RaycastHit> HitUnder(Vector2 screenPoint) {
    return physics::Raycast(render::Camera::Main()->ScreenPointToRay(screenPoint));
}

/// Leads from one test scene to the one with the next build index.
class SceneControl final : public Component {
public:
    static void Describe(Fields<SceneControl>& fields) {
        fields.Action("NextScene", &SceneControl::NextScene);
    }

    void NextScene() { LoadNextScene(); }
};

/// Does nothing: a place for a quick experiment, which the first test scene already runs.
class TestScript final : public Component {};

/// Goes on to the battle scene by itself.
class TestLoadGameScene final : public Component {
    void Start() override { Invoke(kSecondsBeforeBattle, &TestLoadGameScene::LoadGameScene); }
    void LoadGameScene() { SceneLoader::Get().Load(kBattleBuildIndex); }
};

/// What the three ways of dragging share: an object that follows the finger over the ground.
class DragTest : public Component {
public:
    static void Describe(Fields<DragTest>& fields) {
        fields.Add("target", &DragTest::target).Required();
    }

protected:
    void MoveTargetUnder(Vector2 screenPoint) {
        if (const auto hit = HitUnder(screenPoint)) {
            target->SetPosition({hit->point.x, 0, hit->point.z});
        }
    }

private:
    Ref<SceneObject> target;
};

/// Drags by looking at the finger once in every fixed step. Any collider starts the drag.
class CardControlTest final : public DragTest {
public:
    static void Describe(Fields<CardControlTest>& fields) {
        fields.Action("SwithToNext", &CardControlTest::SwithToNext);
    }

    void SwithToNext() { LoadNextScene(); }

private:
    void Start() override { Log::Info("Start:{}", GetDevice<AppPlatform>().Name()); }

    void FixedUpdate() override {
        const ui::Pointer before = std::exchange(lastTouch, Finger());
        if (!lastTouch.isDown) {
            isDragging = false;
        } else if (!before.isDown) {
            isDragging = HitUnder(lastTouch.position).has_value();
        } else if (isDragging && (lastTouch.position - before.position).Length() > 1) {
            MoveTargetUnder(lastTouch.position);
        }
    }

    ui::Pointer lastTouch;
    bool isDragging = false;
};

/// Drags in every frame, from a press on the collider of its own object until the release.
class CardControlTest3 : public DragTest {
protected:
    virtual void OnMouseDrag() { MoveTargetUnder(Finger().position); }

private:
    void Update(float) override {
        if (ui::Input::Get().WasPressed()) {
            const auto hit = HitUnder(Finger().pressPosition);
            isHeld = hit && &hit->collider->Object() == &Object();
        }
        if (isHeld && Finger().isDown) OnMouseDrag();
    }

    bool isHeld = false;
};

/// The same, and logs the hundredths of a second from one move to the next.
class CardControlTest1 final : public CardControlTest3 {
    void OnMouseDrag() override {
        const Micros now = GetDevice<Clock>().Monotonic();
        Log::Info("OnMouseDrag:{}", (now - lastTick.value_or(now)) / kLoggedTimeUnit);
        lastTick = now;
        CardControlTest3::OnMouseDrag();
    }

    std::optional<Micros> lastTick;
};

/// Signs in to the game services without telling the back-end, and reports how that went.
class SocialConnectionTest final : public Component {
public:
    static void Describe(Fields<SocialConnectionTest>& fields) {
        fields.Add("reportText", &SocialConnectionTest::reportText).Required();
    }

private:
    void Start() override {
        Report(fmt::format("config:{}", kSignInScopes));
        Report("The sign-in starts");
        GetDevice<outside::GameServices>().Authenticate(
            kSignInScopes,
            WhileAlive(*this, [this](const outside::SignIn& signIn) { OnSignIn(signIn); }));
    }

    void OnSignIn(const outside::SignIn& signIn) {
        Report(fmt::format("success:{}", signIn.isSignedIn));
        if (!signIn.isSignedIn) return;
        Report("displayName:" + signIn.displayName);
        if (!signIn.credential.empty()) Report("A server auth code has arrived");
    }

    void Report(const std::string& line) {
        Log::Info("{}", line);
        const std::string& earlier = reportText->Text();
        reportText->SetText(earlier.empty() ? line : earlier + "\n" + line);
    }

    Ref<ui::Label> reportText;
};

/// Once asked to, sends the player an endless stream of enemies. For a battle on one phone only.
class EnemySpawner final : public Component {
public:
    static void Describe(Fields<EnemySpawner>& fields) {
        fields.Add("spawnPoints", &EnemySpawner::spawnPoints).Required();
        fields.Add("soldierPrefab", &EnemySpawner::soldierPrefab).Required();
        fields.Action("StartSpawning", &EnemySpawner::StartSpawning);
    }

    void StartSpawning() { StartRoutine(SpawnEnemy()); }

private:
    Routine SpawnEnemy() {
        while (true) {
            const Vector3 place = GetDevice<Random>().Pick(spawnPoints)->Position();
            units::ArmyManager::instance()->InstantiateGameObjectFromArmy(
                units::PlayerSide::player2, *soldierPrefab, place, 1);
            co_await Seconds(kSecondsBetweenEnemies);
        }
    }

    std::vector<Ref<SceneObject>> spawnPoints;
    const Template* soldierPrefab = nullptr;
};

REGISTER_COMPONENT(SceneControl)
REGISTER_COMPONENT(TestScript)
REGISTER_COMPONENT(TestLoadGameScene)
REGISTER_COMPONENT(DragTest)
REGISTER_COMPONENT(CardControlTest, DragTest)
REGISTER_COMPONENT(CardControlTest3, DragTest)
REGISTER_COMPONENT(CardControlTest1, CardControlTest3)
REGISTER_COMPONENT(SocialConnectionTest)
REGISTER_COMPONENT(EnemySpawner)

}  // namespace
}  // namespace zq::debug
