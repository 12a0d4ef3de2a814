/*
 * Sends notifications to the desktop's service as D-Bus method calls, without matching a reply to
 * its call. Show opens a private connection when it first needs one and queues a call; Deliver
 * later moves the waiting bytes and collects the ids that come back; CancelAllShown closes
 * notifications by those ids. An id is therefore known only after a Deliver that follows its Show.
 */
#include "platform/desktop/desktop_notifications.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace zq::desktop {
namespace {

using Message = std::unique_ptr<DBusMessage, decltype(&dbus_message_unref)>;

Message CallOf(const char* method) {
    constexpr const char* kService = "org.freedesktop.Notifications";
    return {
        dbus_message_new_method_call(kService, "/org/freedesktop/Notifications", kService, method),
        &dbus_message_unref};
}

void AppendEmptyArray(DBusMessage& message, const char* itemSignature) {
    DBusMessageIter arguments, array;
    dbus_message_iter_init_append(&message, &arguments);
    dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, itemSignature, &array);
    dbus_message_iter_close_container(&arguments, &array);
}

}  // namespace

DesktopNotifications::~DesktopNotifications() {
    // The library does not share a private connection, so its owner has to close it before giving
    // up the last reference.
    if (!bus) return;
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
}

bool DesktopNotifications::Connect() {
    // Without an address the library would start a bus of its own.
    if (!bus && std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        bus = dbus_bus_get_private(DBUS_BUS_SESSION, nullptr);
        // By default the library ends the whole process when a bus connection is lost.
        if (bus) dbus_connection_set_exit_on_disconnect(bus, false);
    }
    return bus != nullptr;
}

void DesktopNotifications::Show(const outside::Notification& notification) {
    const char* title = notification.title.c_str();
    const char* text = notification.text.c_str();
    // The library takes only valid UTF-8 as string arguments, so a notification with other bytes
    // is dropped before a call is built.
    if (!dbus_validate_utf8(title, nullptr) || !dbus_validate_utf8(text, nullptr)) return;
    if (!Connect()) return;

    const char* icon = "applications-games";
    const dbus_uint32_t replacesNone = 0;
    const dbus_int32_t usualTimeout = -1;
    const Message call = CallOf("Notify");
    // The service reads its arguments by position, so the appends down to the timeout must keep
    // this order. The title goes in twice, as the application's name and as the summary.
    dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &title, DBUS_TYPE_UINT32, &replacesNone,
                             DBUS_TYPE_STRING, &icon, DBUS_TYPE_STRING, &title, DBUS_TYPE_STRING,
                             &text, DBUS_TYPE_INVALID);
    AppendEmptyArray(*call, "s");     // No actions.
    AppendEmptyArray(*call, "{sv}");  // No hints.
    dbus_message_append_args(call.get(), DBUS_TYPE_INT32, &usualTimeout, DBUS_TYPE_INVALID);
    dbus_connection_send(bus, call.get(), nullptr);
}

void DesktopNotifications::CancelAllShown() {
    KeptNotifications::CancelAllShown();
    // Ids enter the list only in Deliver and only with an open bus, so bus is set whenever this
    // loop has work. The exchange empties the list first, so no id is closed twice.
    for (const dbus_uint32_t id : std::exchange(shownIds, {})) {
        const Message call = CallOf("CloseNotification");
        dbus_message_append_args(call.get(), DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
        dbus_connection_send(bus, call.get(), nullptr);
    }
}

void DesktopNotifications::Deliver() {
    KeptNotifications::Deliver();
    if (!bus) return;
    // A timeout of 0 sends and reads what it can at once and does not wait for more.
    dbus_connection_read_write(bus, 0);
    while (const Message reply{dbus_connection_pop_message(bus), &dbus_message_unref}) {
        dbus_uint32_t id = 0;
        // The answer to Notify carries one unsigned number, the id. The answer to
        // CloseNotification has no arguments and fails the second test; signals and errors fail
        // the first.
        if (dbus_message_get_type(reply.get()) == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
            dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
            shownIds.push_back(id);
        }
    }
}

}  // namespace zq::desktop
