#include "server/backend/backend_worker.h"

#include <gmock/gmock.h>

#include <future>
#include <string>
#include <vector>

#include "server/backend/model/store.h"
#include "server/util/json.h"

namespace zq::server {
namespace {

using testing::ElementsAre;

// A room socket is let in by the answer to a session check; were it told first that a login of
// the same batch ended that session, it would stay open on a dead token.
TEST(BackendWorker, TellsOfAnEndedSessionAfterTheAnswersOfItsBatch) {
    Backend backend(Economy::Load(), {}, OpenStoreInMemory());
    const Request login{std::string(path::kDeviceLogin), "",
                        R"({"deviceId":"the-long-secret-of-the-device-named-me"})"};
    const Request check{std::string(path::kSession),
                        Json::parse(backend.Handle(login).body)["token"].get<std::string>()};
    std::vector<std::string> events;
    backend.sessionEnded = [&](const std::string&) { events.push_back("ended"); };
    {
        BackendWorker worker(backend);
        std::promise<void> holding, release;
        // The first reply holds the worker, so that the next two are taken as one batch.
        worker.Submit(check, [&, released = release.get_future().share()](Response) {
            holding.set_value();
            released.wait();
        });
        holding.get_future().wait();
        worker.Submit(check, [&](const Response& answer) {
            events.push_back("answered " + std::to_string(answer.status));
        });
        worker.Submit(login, [](Response) {});
        release.set_value();
    }
    EXPECT_THAT(events, ElementsAre("answered 200", "ended"));
}

}  // namespace
}  // namespace zq::server
