/*
 * Keeps the reminder in step with whether the app is in front: a pause may schedule it, and a
 * start or a regained focus cancels it along with the notices already shown. The platform's pause
 * and focus events drive this, through the handlers that Start subscribes. A notice's id is kept
 * in the preferences under a key, so a later run of the game can still cancel it. Start registers
 * the channel first, since notices are sent to that channel's id.
 */
#include "game/services/notification_manager.h"

#include <algorithm>

#include "engine/outside/notifications.h"
#include "engine/scene/register.h"
#include "engine/system/app_platform.h"
#include "game/data/game_preferences.h"
#include "game/data/treasure_box_manager.h"
#include "game/framework/date_time_util.h"
#include "game/framework/localization_manager.h"
#include "game/services/ad_manager.h"

namespace zq::services {
namespace {

using data::GamePreferences;
using data::TreasureBoxManager;
using outside::NotificationChannel;
using outside::Notifications;

constexpr const char* kChannelId = "channel_id";
constexpr const char* kSmallIcon = "icon_0";
constexpr const char* kReminder = "forgot_unlock_chest";
constexpr int kReminderSeconds = 600;

void RegisterNotificationChannel() {
    GetDevice<Notifications>().RegisterChannel({kChannelId, "Default Channel",
                                                NotificationChannel::Importance::High,
                                                "Generic notifications"});
}

bool HasTreasureBoxUnlocking() {
    return std::ranges::any_of(
        TreasureBoxManager::instance()->GetTreasureBoxs(), [](const auto& box) {
            return box && box->GetStatus() == data::TreasureBox::Status::Unlocking;
        });
}

// A slot counts as empty when it holds no box or a box without a name. With no slots at all the
// answer is true, so no reminder follows.
bool AllSlotsAreEmpty() {
    return std::ranges::all_of(TreasureBoxManager::instance()->GetTreasureBoxs(),
                               [](const auto& box) { return !box || box->name.empty(); });
}

}  // namespace

REGISTER_COMPONENT(NotificationManager)

void NotificationManager::Start() {
    RegisterNotificationChannel();
    GetDevice<AppPlatform>().pauseChanged.Subscribe(*this, &NotificationManager::OnPause);
    GetDevice<AppPlatform>().focusChanged.Subscribe(*this, &NotificationManager::OnFocus);
    // To start the game is to return to it.
    OnFocus(true);
}

// The time stamp counts milliseconds, so a delay of 600 seconds adds 600,000 to it.
int NotificationManager::SendNotification(const std::string& title, const std::string& text,
                                          std::int64_t seconds) {
    const outside::Notification notification{
        .title = title.empty() ? GetDevice<AppPlatform>().settings.productName : title,
        .text = text,
        .fireTime = framework::DateTimeUtil::GetTimeStamp() + seconds * 1000,
        .smallIcon = kSmallIcon};
    return GetDevice<Notifications>().Send(notification, kChannelId);
}

void NotificationManager::CancelNotification(int notificationId) {
    GetDevice<Notifications>().Cancel(notificationId);
}

void NotificationManager::Schedule(std::string_view idKey, std::string_view textKey,
                                   std::int64_t seconds) {
    // The old notice goes first: storing the new id overwrites the old one, after which that
    // notice could no longer be cancelled. Two pauses in a row thus leave one reminder, counted
    // from the second.
    Unschedule(idKey);
    const std::string text = framework::LocalizationManager::GetLocalizedValue(textKey);
    GamePreferences::SetNotificationId(idKey, SendNotification("", text, seconds));
}

void NotificationManager::Unschedule(std::string_view idKey) {
    const int id = GamePreferences::GetNotificationId(idKey);
    if (id == GamePreferences::kNoNotification) return;
    CancelNotification(id);
    GamePreferences::SetNotificationId(idKey, GamePreferences::kNoNotification);
}

void NotificationManager::OnPause(bool paused) {
    // On a phone an interstitial pauses the app, though the player has not left.
    if (!paused || AdManager::instance()->IsIntertitialAdShowed()) return;
    if (HasTreasureBoxUnlocking() || AllSlotsAreEmpty()) return;
    // One key serves twice here, for the stored id and for the localized text.
    Schedule(kReminder, kReminder, kReminderSeconds);
}

void NotificationManager::OnFocus(bool focused) {
    if (!focused) return;
    GetDevice<Notifications>().CancelAllShown();
    Unschedule(kReminder);
}

}  // namespace zq::services
