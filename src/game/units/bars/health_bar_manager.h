#pragma once

#include "engine/scene/component.h"

namespace zq::units {

class HealthBarWithOneCanvas;

/// The pool of health bars. They are its object's children, so it shows them all when the opening
/// camera move ends and hides them all at game over. It serves even before it has started.
class HealthBarManager final : public Component, public Single<HealthBarManager> {
public:
    static void Describe(Fields<HealthBarManager>& fields);

    HealthBarWithOneCanvas& GetHealthBar();
    void ReleaseHealthBar(HealthBarWithOneCanvas& bar);

private:
    void Start() override;
    void AddBar();

    int poolSize = 10;
    const Template* healthBarPrefab = nullptr;
    std::vector<Ref<HealthBarWithOneCanvas>> objectPool;
};

}  // namespace zq::units
