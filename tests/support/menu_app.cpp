/*
 * Runs frames until the main menu can be used, and throws if the simulated time runs out first.
 */
#include "tests/support/menu_app.h"

#include <stdexcept>

namespace zq::test {

void WaitForMenu(TestApp& phone, float patience) {
    const auto isReady = [&] {
        const SceneObject* loadingPage = SceneRoot().FindChild("Loading/LoadingPage");
        // The scene's name is tested first, so the loading page is dereferenced only once "Main"
        // is active.
        return phone.app.Scenes().ActiveName() == "Main" && !loadingPage->ActiveSelf();
    };
    if (!phone.RunUntil(isReady, patience)) throw std::runtime_error("the menu does not come");
}

}  // namespace zq::test
