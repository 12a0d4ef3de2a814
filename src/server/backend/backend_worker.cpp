#include "server/backend/backend_worker.h"

#include <utility>

namespace zq::server {

BackendWorker::BackendWorker(Backend& backend) : backend(backend), thread([this] { Run(); }) {}

BackendWorker::~BackendWorker() {
    {
        const std::lock_guard lock(mutex);
        isStopping = true;
    }
    wake.notify_one();
    thread.join();
}

void BackendWorker::Submit(Request request, Reply reply) {
    {
        const std::lock_guard lock(mutex);
        waiting.requests.push_back(std::move(request));
        waiting.replies.push_back(std::move(reply));
    }
    wake.notify_one();
}

BackendWorker::Batch BackendWorker::TakeBatch() {
    std::unique_lock lock(mutex);
    wake.wait(lock, [this] { return isStopping || !waiting.requests.empty(); });
    return std::exchange(waiting, {});
}

void BackendWorker::Run() {
    for (Batch batch = TakeBatch(); !batch.requests.empty(); batch = TakeBatch()) {
        std::vector<Response> responses = backend.HandleAll(batch.requests);
        for (size_t i = 0; i < responses.size(); ++i) batch.replies[i](std::move(responses[i]));
        // After the replies, so that a room socket let in by an answer of this batch closes too
        // when a later request of the batch has ended its session.
        backend.TellEndedSessions();
    }
}

}  // namespace zq::server
