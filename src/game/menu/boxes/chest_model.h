#pragma once

#include "engine/scene/component.h"

namespace zq::animation {
class Animator;
}
namespace zq::audio {
struct AudioClip;
}

namespace zq::menu {

/// The 3-D chest of one kind of box on the opening page. It falls in whenever it is shown.
class ChestModel final : public Component {
public:
    static void Describe(Fields<ChestModel>& fields);

    /// Rattles, then bursts open.
    void Open();
    /// Jolts the chest and leaves it shut.
    void Shake();
    void Close();
    /// Flings out a card. A chest that is still shut bursts open at once instead.
    void DealCard();

private:
    Ref<animation::Animator> animator;
    const audio::AudioClip* shakeClip = nullptr;
};

}  // namespace zq::menu
