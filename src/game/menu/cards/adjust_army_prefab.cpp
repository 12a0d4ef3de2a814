#include "engine/scene/register.h"
#include "game/data/application_model.h"
#include "game/framework/backend_request.h"
#include "game/framework/loading_manager.h"
#include "game/units/army/unit_balance.h"

namespace zq::menu {
namespace {

constexpr int kTimeoutMilliseconds = 3000;
constexpr float kSecondsBetweenTries = 2;

}  // namespace

/// Lets the back-end rebalance the game without a new version. On each arrival in the menu it
/// fetches the balance rows and writes them into the unit templates, where they stay until the app
/// ends. The request ends with the menu, so a late answer never changes a battle under way.
class AdjustArmyPrefab final : public Component {
private:
    void OnCreate() override {
        framework::LoadingManager::instance()->loadUserDataComplete.Subscribe(
            *this, &AdjustArmyPrefab::RequestBalance);
    }

    void RequestBalance() {
        framework::BackendRequest::Event("ArmyPrefabProperty")
            .Timeout(kTimeoutMilliseconds)
            .Send(*this, &AdjustArmyPrefab::OnAnswer);
    }

    void OnAnswer(const framework::BackendAnswer& answer) {
        std::optional<std::string>& applied = data::ApplicationModel::Instance()->appliedBalance;
        if (answer.HasErrors()) {
            // The search for a human opponent waits for the first rows.
            if (!applied) Invoke(kSecondsBetweenTries, &AdjustArmyPrefab::RequestBalance);
            return;
        }
        const std::string rows = answer.scriptData.ToString();
        if (std::exchange(applied, rows) == rows) return;
        units::ApplyUnitBalance(answer.scriptData.As<data::PrefabPropertyData>());
    }
};

REGISTER_COMPONENT(AdjustArmyPrefab)

}  // namespace zq::menu
