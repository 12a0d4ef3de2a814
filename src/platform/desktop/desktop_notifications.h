#pragma once

#include "platform/sandbox/kept_notifications.h"

struct DBusConnection;

namespace zq::desktop {

/// Shows notifications through the desktop's notification service on the session bus. It never
/// waits for that service, and where there is none nothing shows.
class DesktopNotifications final : public sandbox::KeptNotifications {
public:
    using KeptNotifications::KeptNotifications;
    ~DesktopNotifications() override;

    void CancelAllShown() override;
    void Deliver() override;

private:
    void Show(const outside::Notification& notification) override;
    bool Connect();

    DBusConnection* bus = nullptr;
    std::vector<std::uint32_t> shownIds;  ///< The service's own numbers.
};

}  // namespace zq::desktop
