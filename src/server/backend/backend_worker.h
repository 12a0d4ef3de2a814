#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "server/backend/backend.h"

namespace zq::server {

/// Runs a back-end on a thread of its own, so that waiting for the disk holds up neither a frame
/// nor a room. Requests that pile up during one wait share the next one.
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
    struct Batch {
        std::vector<Request> requests;
        std::vector<Reply> replies;
    };

    /// Waits for work. An empty batch means that the worker is to stop.
    Batch TakeBatch();
    void Run();

    Backend& backend;
    std::mutex mutex;
    std::condition_variable wake;
    Batch waiting;
    bool isStopping = false;
    std::thread thread;
};

}  // namespace zq::server
