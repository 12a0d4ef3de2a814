/*
 * Keeps scheduled notifications by id, saves them at each change, and moves those that are due to
 * the shown list. The constructor reads the schedule back, Send and Cancel alter it, and Deliver
 * fires what is due once a channel is registered. The shown list is not saved.
 */
#include "platform/sandbox/kept_notifications.h"

namespace zq::sandbox {

KeptNotifications::KeptNotifications(ProfileFiles& files, const Clock& clock)
    : file(files, kFile), clock(clock) {
    const Json saved = file.Load();
    // Saved with the schedule so that a new id does not repeat one handed out before a restart.
    saved.Read("lastId", lastId);
    for (const Json& item : saved["scheduled"].Items()) {
        outside::Notification& kept = scheduled[item["id"].As<int>()];
        item.Read("title", kept.title).Read("text", kept.text);
        item.Read("fireTime", kept.fireTime).Read("smallIcon", kept.smallIcon);
    }
}

void KeptNotifications::Save() {
    Json::Array items;
    for (const auto& [id, kept] : scheduled) {
        items.emplace_back(Json::Object{{"id", id},
                                        {"title", kept.title},
                                        {"text", kept.text},
                                        {"fireTime", kept.fireTime},
                                        {"smallIcon", kept.smallIcon}});
    }
    file.Save(Json::Object{{"lastId", lastId}, {"scheduled", std::move(items)}});
}

int KeptNotifications::Send(const outside::Notification& notification, const std::string&) {
    scheduled[++lastId] = notification;
    Save();
    return lastId;
}

void KeptNotifications::Cancel(int id) {
    if (scheduled.erase(id) > 0) Save();
}

void KeptNotifications::Deliver() {
    // Until the game has started up, it has had no chance to cancel what is out of date.
    if (!hasChannel) return;
    // Rounds down to whole seconds: at 5999 the result is 5, so a `fireTime` of 5 fires and 6
    // waits.
    const std::int64_t now = clock.Unix() / 1000;
    const std::size_t before = scheduled.size();
    for (auto entry = scheduled.begin(); entry != scheduled.end();) {
        if (entry->second.fireTime > now) {
            ++entry;
            continue;
        }
        Show(shown.emplace_back(std::move(entry->second)));
        entry = scheduled.erase(entry);
    }
    // One save covers all that fired, and keeps them from firing again at the next start.
    if (scheduled.size() != before) Save();
}

}  // namespace zq::sandbox
