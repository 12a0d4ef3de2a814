#pragma once

#include "engine/scene/component.h"

namespace zq::framework {

/// Hangs up when the app is put away and connects again when it returns. A battle cannot wait for
/// one phone, so one that was left this way counts as surrendered.
class AppPauseManager final : public Component, public Persistent<AppPauseManager> {
public:
    static void Describe(Fields<AppPauseManager>& fields);

    void RestartApp();

    /// The app is back from a pause in the battle scene; the battle is to end as a surrender.
    Event<> battleAbandoned;

private:
    void OnCreate() override;
    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool focused);

    bool isPauseOnPlayGame = false;
};

}  // namespace zq::framework
