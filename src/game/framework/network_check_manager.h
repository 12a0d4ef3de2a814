#pragma once

#include <optional>

#include "engine/scene/component.h"

namespace zq::framework {

/// Probes the network, and when it is gone says so and starts the app again, whose loading page
/// then waits for it to return.
class NetworkCheckManager final : public Component, public Persistent<NetworkCheckManager> {
public:
    static void Describe(Fields<NetworkCheckManager>& fields);

    void CheckConnection();
    void ReloadApp();

private:
    void Update(float seconds) override;

    Ref<SceneObject> errorPage;
    std::optional<Micros> reloadAt;  ///< On the monotonic clock.
};

}  // namespace zq::framework
