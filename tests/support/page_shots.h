#pragma once

#include "tests/support/menu_app.h"
#include "tests/support/screen_app.h"

namespace zq::test {

/// The whole game in one language, on a phone that takes pictures of its pages.
class PageShots {
public:
    PageShots(SystemLanguage language, std::string languageName);

    void Start() { StartGame(phone); }
    /// Lets the page settle, and saves it as build/screens/PAGE-fr-540.png and PAGE-fr-1080.png.
    void Save(const std::string& page, float settleSeconds = 0.6f);

    std::shared_ptr<headless::SimulatedServer> server = headless::SimulatedServer::Make();
    ScreenApp phone;
    Driver player{phone};

private:
    std::string languageName;
};

/// Plays a walk through some pages once in each language; `Save` takes both sizes.
void ForEachLanguageAndSize(const std::function<void(PageShots&)>& walk);

}  // namespace zq::test
