/*
 * Queues calls for a later Deliver and opens sheets from named templates.
 */
#include "platform/sandbox/sheet.h"

#include <stdexcept>
#include <utility>

#include "engine/scene/app.h"
#include "engine/scene/template.h"

namespace zq::sandbox {

void Outbox::Post(std::function<void()> call) {
    GetDevice<Outbox>().calls.push_back(std::move(call));
}

void Outbox::Deliver() {
    // The queue is emptied before the first call runs, so whatever a call posts waits for the next
    // Deliver instead of changing the list being walked.
    for (const auto& call : std::exchange(calls, {})) App::Current().Run(call);
}

SceneObject& OpenSheet(std::string_view name) {
    const Template* page = GetContent().Find<Template>(name);
    if (!page) throw std::logic_error(fmt::format("there is no sheet '{}'", name));
    SceneObject& sheet = Instantiate(*page);
    KeepAcrossScenes(sheet);
    sheet.SetActive(true);
    return sheet;
}

}  // namespace zq::sandbox
