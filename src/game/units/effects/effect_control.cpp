#include "engine/scene/register.h"
#include "game/framework/object_pooler.h"

namespace zq::units {
namespace {

/// Retires an effect after its time: back to the pool, or for good when it came from none.
class EffectControl final : public Component, public framework::IPooledObject {
public:
    static void Describe(Fields<EffectControl>& fields) {
        fields.Add("disableTimer", &EffectControl::disableTimer).Shorthand();
    }

    void OnObjectInstantiate() override { instantiateFromPool = true; }
    void OnObjectSpawn() override { timer = 0; }

private:
    void OnDisable() override { timer = 0; }

    void Update(float seconds) override {
        timer += seconds;
        if (timer < disableTimer) return;
        if (instantiateFromPool) {
            Object().SetActive(false);
        } else {
            Destroy(Object());
        }
    }

    float disableTimer = 1;
    float timer = 0;
    bool instantiateFromPool = false;
};
REGISTER_COMPONENT(EffectControl)

}  // namespace
}  // namespace zq::units
