#pragma once

#include <functional>
#include <vector>

#include "engine/scene/component.h"

namespace zq::sandbox {

/// Holds what the stand-ins have to tell the game until the next frame, as a real service would.
class Outbox final : public Device {
public:
    static void Post(std::function<void()> call);
    void Deliver() override;

private:
    std::vector<std::function<void()>> calls;
};

/// Lays a page of content/pages/sandbox.yaml over the game. It stays through scene loads.
SceneObject& OpenSheet(std::string_view name);

/// A page that an outside service would show, and that ends with one result.
template <class Result>
class Sheet : public Component {
public:
    std::function<void(const Result&)> ended;

protected:
    void End(Result result) {
        if (Object().IsDoomed()) return;
        Destroy(Object());
        Outbox::Post([call = std::move(ended), result = std::move(result)] { call(result); });
    }
};

}  // namespace zq::sandbox
