#include "tests/support/page_shots.h"

#include <gtest/gtest.h>

namespace zq::test {
namespace {

constexpr render::PixelSize kSmall{540, 960}, kLarge{1080, 1920};

headless::HeadlessOptions Speaking(SystemLanguage language, headless::HeadlessOptions options) {
    options.language = language;
    return options;
}

}  // namespace

PageShots::PageShots(SystemLanguage language, std::string languageName)
    : phone(GameContent(), Speaking(language, server->Phone()), kLarge),
      languageName(std::move(languageName)) {}

void PageShots::Save(const std::string& page, float settleSeconds) {
    phone.RunFor(settleSeconds);
    for (const render::PixelSize size : {kSmall, kLarge}) {
        GetDevice<render::Display>().Resize(size);
        phone.Screenshot(fmt::format("{}-{}-{}", page, languageName, size.width));
    }
}

void ForEachLanguageAndSize(const std::function<void(PageShots&)>& walk) {
    for (const auto& [language, name] : {std::pair{SystemLanguage::English, "en"},
                                         {SystemLanguage::French, "fr"},
                                         {SystemLanguage::ChineseTraditional, "tw"}}) {
        SCOPED_TRACE(name);
        PageShots game(language, name);
        walk(game);
    }
}

}  // namespace zq::test
