#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "server/backend/backend.h"

namespace zq::server {

/// Runs a back-end on a thread of its own, so that waiting for the disk holds up neither a frame
/// nor a room. Requests that pile up during one wait share the next one.
///
/// A result that must wait (`Backend::WaitFor`) is put aside until it need wait no longer, and the
/// requests that its player sends meanwhile wait behind it, so that a fetch of the player's data
/// after a time-out shows what the result came to.
class BackendWorker {
public:
    /// Called on the worker's thread.
    using Reply = std::function<void(Response)>;

    explicit BackendWorker(Backend& backend);
    /// Answers what was submitted before it returns.
    ~BackendWorker();

    /// Requests are handled in the order in which they are submitted.
    void Submit(Request request, Reply reply);

private:
    using Clock = std::chrono::steady_clock;

    struct Batch {
        std::vector<Request> requests;
        std::vector<Reply> replies;
    };

    struct Waiting {
        Request request;
        Reply reply;
        /// Set for the first of a player's line while it waits.
        std::optional<Clock::time_point> until;
        std::function<bool()> isOver;
    };

    /// Waits for work, for a wake-up, or until `until`.
    Batch TakeBatch(std::optional<Clock::time_point> until);
    void Run();
    /// Moves what need wait no longer, and what is new and need not wait, into `ready`.
    void Sort(Batch& incoming, Batch& ready, bool isStopping);
    std::optional<Clock::time_point> NextDeadline() const;

    Backend& backend;
    std::mutex mutex;
    std::condition_variable wake;
    Batch waiting;
    bool isStopping = false;
    bool isWoken = false;
    /// By token, in order of arrival. Only the worker's thread touches it.
    std::map<std::string, std::deque<Waiting>> lines;
    std::thread thread;
};

}  // namespace zq::server
