#pragma once

#include <map>
#include <vector>

#include "engine/json/saved_json.h"
#include "engine/outside/notifications.h"

namespace zq::sandbox {

/// Keeps scheduled notifications in the profile, and lets them fire while the game runs. One that
/// fell due while it was closed fires at the next start. This class only lists what has fired; a
/// platform that can show it derives from it.
class KeptNotifications : public outside::Notifications {
public:
    static constexpr const char* kFile = "notifications.json";

    KeptNotifications(ProfileFiles& files, const Clock& clock);

    void RegisterChannel(const outside::NotificationChannel&) override { hasChannel = true; }
    int Send(const outside::Notification& notification, const std::string& channelId) override;
    void Cancel(int id) override;
    void CancelAllShown() override { shown.clear(); }
    void Deliver() override;

    const std::map<int, outside::Notification>& Scheduled() const { return scheduled; }
    const std::vector<outside::Notification>& Shown() const { return shown; }

protected:
    virtual void Show(const outside::Notification&) {}

private:
    void Save();

    SavedJson file;
    const Clock& clock;
    bool hasChannel = false;
    int lastId = 0;
    std::map<int, outside::Notification> scheduled;
    std::vector<outside::Notification> shown;
};

}  // namespace zq::sandbox
