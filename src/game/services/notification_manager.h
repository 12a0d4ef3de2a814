#pragma once

#include "engine/scene/component.h"

namespace zq::services {

/// Schedules the notices that call a player back to their boxes. By itself it reminds one who puts
/// the game away with boxes waiting and none unlocking.
class NotificationManager final : public Component, public Persistent<NotificationManager> {
public:
    /// Returns the notification's id. An empty title stands for the product's name.
    static int SendNotification(const std::string& title, const std::string& text,
                                std::int64_t seconds);
    static void CancelNotification(int notificationId);

    /// Schedules the text `textKey`, in place of the notice that the preferences hold under
    /// `idKey`, and stores its id there.
    static void Schedule(std::string_view idKey, std::string_view textKey, std::int64_t seconds);
    /// Cancels the notice that the preferences hold under `idKey`, if any.
    static void Unschedule(std::string_view idKey);

    void Start() override;

private:
    void OnPause(bool paused);
    void OnFocus(bool focused);
};

}  // namespace zq::services
