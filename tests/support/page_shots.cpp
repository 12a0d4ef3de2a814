/*
 * Plays the same walk in a fresh game for each pairing of language and size, six in all, and names
 * each picture after its pairing. The language enters through the phone's options before launch,
 * and the size through its display.
 */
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

// The server is declared before the phone, so it already exists when its options are read here.
PageShots::PageShots(SystemLanguage language, std::string_view languageName, render::PixelSize size)
    : phone(GameContent(), Speaking(language, server->Phone()), size),
      suffix(fmt::format("-{}-{}", languageName, size.width)) {}

void PageShots::Save(const std::string& page, float settleSeconds) {
    phone.RunFor(settleSeconds);
    phone.Screenshot(page + suffix);
}

void ForEachLanguageAndSize(const std::function<void(PageShots&)>& walk) {
    for (const auto& [language, name] : {std::pair{SystemLanguage::English, "en"},
                                         {SystemLanguage::French, "fr"},
                                         {SystemLanguage::ChineseTraditional, "tw"}}) {
        // Playing it again costs less than repainting every text and picture after a resize.
        for (const render::PixelSize size : {kSmall, kLarge}) {
            // Declared before the game and so destroyed after it: errors reported when the phone
            // is torn down also carry the language and width.
            SCOPED_TRACE(fmt::format("{} {}", name, size.width));
            PageShots game(language, name, size);
            walk(game);
        }
    }
}

}  // namespace zq::test
