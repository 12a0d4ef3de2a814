/*
 * Runs the back-end on one thread that takes submitted requests in batches, sorts out those that
 * must wait, handles the rest and sends the replies. Submit and the battle book's callback only
 * touch the mutex-guarded state and wake the thread. Waiting requests are kept in `lines`, one
 * queue for each token, which only the worker's thread uses and so needs no lock.
 */
#include "server/backend/backend_worker.h"

#include <utility>

namespace zq::server {

BackendWorker::BackendWorker(Backend& backend) : backend(backend), thread([this] { Run(); }) {
    if (backend.battles) {
        // The flag is set under the mutex, so a wake-up that falls between the thread's check and
        // its sleep is not lost.
        backend.battles->OnSettleable([this] {
            {
                const std::lock_guard lock(mutex);
                isWoken = true;
            }
            wake.notify_one();
        });
    }
}

BackendWorker::~BackendWorker() {
    // Unhooked first, because the callback holds a pointer to this object.
    if (backend.battles) backend.battles->OnSettleable(nullptr);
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
        // Both lists grow under one lock, so a request and its reply keep the same index.
        waiting.requests.push_back(std::move(request));
        waiting.replies.push_back(std::move(reply));
    }
    wake.notify_one();
}

BackendWorker::Batch BackendWorker::TakeBatch(std::optional<Clock::time_point> until) {
    std::unique_lock lock(mutex);
    const auto isDue = [this] { return isStopping || isWoken || !waiting.requests.empty(); };
    if (until) {
        // May time out with nothing submitted. The empty batch still matters, as Sort then
        // releases the line whose time is up.
        wake.wait_until(lock, *until, isDue);
    } else {
        wake.wait(lock, isDue);
    }
    isWoken = false;
    return std::exchange(waiting, {});
}

std::optional<BackendWorker::Clock::time_point> BackendWorker::NextDeadline() const {
    std::optional<Clock::time_point> next;
    for (const auto& [token, line] : lines) {
        // Only the front of a line can have a deadline, and Sort leaves no empty line behind, so
        // there is always a front.
        const auto& until = line.front().until;
        if (until && (!next || *until < *next)) next = until;
    }
    return next;
}

void BackendWorker::Sort(Batch& incoming, Batch& ready, bool stopping) {
    const auto add = [&](Waiting& entry) {
        ready.requests.push_back(std::move(entry.request));
        ready.replies.push_back(std::move(entry.reply));
    };
    // Takes a line's requests in order until one has to wait.
    const auto release = [&](std::deque<Waiting>& line) {
        while (!line.empty()) {
            Waiting& first = line.front();
            // Asked once for each request: one that gets a wait has `until` set from then on, and
            // one that gets none leaves the line at once. When stopping, nobody is made to wait.
            if (!first.until && !stopping) {
                if (std::optional<Backend::Wait> wait = backend.WaitFor(first.request)) {
                    first.until = Clock::now() + std::chrono::milliseconds(wait->milliseconds);
                    first.isOver = std::move(wait->isOver);
                }
            }
            const bool isDone = !first.until || stopping || Clock::now() >= *first.until ||
                                (first.isOver && first.isOver());
            if (!isDone) return;
            add(first);
            line.pop_front();
        }
    };
    const auto releaseAll = [&] {
        for (auto line = lines.begin(); line != lines.end();) {
            release(line->second);
            line = line->second.empty() ? lines.erase(line) : std::next(line);
        }
    };
    releaseAll();
    for (size_t i = 0; i < incoming.requests.size(); ++i) {
        // Copied before the request is moved away, since it is needed as the key below.
        const std::string token = incoming.requests[i].token;
        const auto found = lines.find(token);
        Waiting entry{std::move(incoming.requests[i]), std::move(incoming.replies[i])};
        if (found != lines.end()) {
            // Joins the line even if it need not wait itself, to keep the order of its token's
            // requests.
            found->second.push_back(std::move(entry));
            continue;
        }
        std::deque<Waiting> line;
        line.push_back(std::move(entry));
        release(line);
        if (!line.empty()) lines.emplace(token, std::move(line));
    }
    // A result that came just now may end another's wait.
    releaseAll();
}

void BackendWorker::Run() {
    while (true) {
        Batch incoming = TakeBatch(NextDeadline());
        bool stopping = false;
        {
            const std::lock_guard lock(mutex);
            stopping = isStopping;
        }
        Batch batch;
        Sort(incoming, batch, stopping);
        // Stopping does not end the loop at once: Sort first releases all lines, their replies go
        // out, and a later round that finds nothing left returns.
        if (stopping && batch.requests.empty() && lines.empty()) return;
        if (batch.requests.empty()) continue;
        std::vector<Response> responses = backend.HandleAll(batch.requests);
        // The mutex is not held here, so a reply may call Submit.
        for (size_t i = 0; i < responses.size(); ++i) batch.replies[i](std::move(responses[i]));
        // After the replies, so that a room socket let in by an answer of this batch closes too
        // when a later request of the batch has ended its session.
        backend.TellEndedSessions();
    }
}

}  // namespace zq::server
