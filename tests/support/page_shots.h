#pragma once

#include "tests/support/menu_app.h"
#include "tests/support/screen_app.h"

namespace zq::test {

/// The whole game in one language and at one size, on a phone that takes pictures of its pages.
class PageShots {
public:
    PageShots(SystemLanguage language, std::string_view languageName, render::PixelSize size);

    void Start() { StartGame(phone); }
    /// Lets the page settle, and saves it as build/screens/PAGE-fr-540.png or the like.
    void Save(const std::string& page, float settleSeconds = 0.6f);

    std::shared_ptr<headless::SimulatedServer> server = headless::SimulatedServer::Make();
    ScreenApp phone;
    Driver player{phone};

private:
    std::string suffix;
};

/// Plays a walk through some pages in each language, at 540x960 and at 1080x1920.
void ForEachLanguageAndSize(const std::function<void(PageShots&)>& walk);

}  // namespace zq::test
