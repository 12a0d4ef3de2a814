#pragma once

#include <cstdint>
#include <string>

#include "engine/core/platform.h"

namespace zq::outside {

struct NotificationChannel {
    enum class Importance { Low, Normal, High };

    std::string id;
    std::string name;
    Importance importance = Importance::Normal;
    std::string description;
};

struct Notification {
    std::string title;
    std::string text;
    std::int64_t fireTime = 0;  ///< Unix milliseconds.
    std::string smallIcon;
};

/// Notices that the system shows at a set time, outside the app's window.
class Notifications : public Device {
public:
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    /// Returns its id.
    virtual int Send(const Notification& notification, const std::string& channelId) = 0;
    /// Nothing happens for an id that is not scheduled.
    virtual void Cancel(int id) = 0;
    /// Takes away those that have been shown.
    virtual void CancelAllShown() = 0;
};

}  // namespace zq::outside
