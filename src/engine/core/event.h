#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"

namespace zq {

/// Tells its subscribers, in the order in which they subscribed. A subscription ends with its
/// owner. One made while the event is being raised is first called the next time.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(const Tracked& owner, Handler handler) {
        // Sweeping only before the list grows keeps subscribing cheap and the list bounded.
        if (raising == 0 && subscriptions.size() == subscriptions.capacity()) {
            std::erase_if(subscriptions, [](const Subscription& s) { return !s.owner.Alive(); });
        }
        subscriptions.push_back({owner.Life(), std::make_unique<Handler>(std::move(handler))});
    }

    template <class Owner, class Class>
    void Subscribe(Owner& owner, void (Class::*method)(Args...)) {
        Class* receiver = &owner;
        Subscribe(owner, [receiver, method](Args... args) { (receiver->*method)(args...); });
    }

    void Unsubscribe(const Tracked& owner) {
        for (Subscription& s : subscriptions) {
            if (s.owner.slot == owner.Life().slot) s.owner = {};
        }
    }

    void Raise(Args... args) {
        const Raising guard(raising);
        for (std::size_t i = 0, count = subscriptions.size(); i < count; ++i) {
            if (subscriptions[i].owner.Alive()) (*subscriptions[i].handler)(args...);
        }
    }

private:
    struct Subscription {
        Lifetime owner;
        std::unique_ptr<Handler> handler;  ///< Stays in place while a running handler subscribes.
    };
    struct Raising {
        explicit Raising(int& depth) : depth(depth) { ++depth; }
        ~Raising() { --depth; }
        int& depth;
    };

    std::vector<Subscription> subscriptions;
    int raising = 0;
};

}  // namespace zq
