/*
 * Keeps the game's settings in the device's flat store of keys and values. The named accessors
 * build a key and hand over to the four basic ones for numbers and strings, whose setters save
 * after each write. Booleans have no form of their own and are stored as the numbers 1 and 0. The
 * key formats are what finds values stored by an earlier run, so changing one makes those values
 * unreachable.
 */
#include "game/data/game_preferences.h"

#include <fmt/core.h>

#include "engine/system/app_platform.h"
#include "engine/system/preferences.h"

namespace zq::data {
namespace {

// Lies outside both what `SetBool` writes (0 and 1) and the language numbers (0 to 2), so as a
// fallback it can be told from a stored value.
constexpr int kMissing = -1;

Preferences& Store() { return GetDevice<Preferences>(); }

// The type is part of the key because a general and an army card may share an index: slot 0 of
// deck 2 exists once for each type.
std::string DeckKey(int deck, Card::Type type, int index) {
    return fmt::format("deckCard_{}_{}_{}", deck, NameOf(type), index);
}
std::string GuideKey(std::string_view step) { return fmt::format("guide_{}", step); }
// The spelling is part of the stored key, as is `starts` below. Correcting either would lose what
// is recorded.
std::string StageKey(std::string_view stage) {
    return fmt::format("RecordCompletStageState{}", stage);
}
std::string StarsKey(int level) { return fmt::format("level{}_starts", level); }
std::string LockKey(int level) { return fmt::format("level{}_isLock", level); }

LanguageCode CodeFor(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseTraditional:
            return LanguageCode::tw;
        case SystemLanguage::French:
            return LanguageCode::fr;
        default:
            return LanguageCode::en;
    }
}

}  // namespace

int GamePreferences::GetDeck() {
    const int deck = GetInt("deck");
    // Decks count from 1, so the 0 that `GetInt` gives for a missing entry means that none was
    // chosen yet, and deck 1 is used.
    return deck == 0 ? 1 : deck;
}

std::string GamePreferences::GetDeckCard(int deck, Card::Type type, int index) {
    return GetString(DeckKey(deck, type, index));
}

void GamePreferences::SetDeckCard(int deck, Card::Type type, int index, Text name) {
    SetString(DeckKey(deck, type, index), name);
}

std::string GamePreferences::GetDeckArmy(int index) {
    return GetDeckCard(GetDeck(), Card::Type::Army, index);
}

bool GamePreferences::GetGuideState(Text step) { return GetBool(GuideKey(step)); }
// A mark is only ever set to true here; `DeleteAll` clears it together with the rest.
void GamePreferences::SetGuideState(Text step) { SetBool(GuideKey(step), true); }

bool GamePreferences::GetRecordCompletStageState(Text stage) { return GetBool(StageKey(stage)); }
void GamePreferences::RecordStageComplet(Text stage) { SetBool(StageKey(stage), true); }

int GamePreferences::GetLevelStarts(int level) { return GetInt(StarsKey(level)); }
void GamePreferences::SetLevelStarts(int level, int stars) { SetInt(StarsKey(level), stars); }

bool GamePreferences::GetIsLevelLock(int level) { return GetBool(LockKey(level)); }
void GamePreferences::SetIsLevelLock(int level, bool isLocked) {
    SetBool(LockKey(level), isLocked);
}

LanguageCode GamePreferences::GetLocalizationCode() {
    // At the first start the fallback of -1 names no language either, so it takes the same way as
    // an unknown number.
    const int stored = GetInt("languageCode", kMissing);
    // A number that names no language, such as one of a later version, counts as none: with it
    // every text would show as its key.
    if (!NameOf(LanguageCode(stored)).empty()) return LanguageCode(stored);
    const LanguageCode code = CodeFor(GetDevice<AppPlatform>().Language());
    SetLanguageCode(code);
    return code;
}

int GamePreferences::GetInt(Text key, int fallback) { return Store().GetInt(key, fallback); }

void GamePreferences::SetInt(Text key, int value) {
    Store().SetInt(key, value);
    Store().Save();
}

bool GamePreferences::GetBool(Text key, bool fallback) {
    // Reading with -1 tells a missing entry from a stored false. With a fallback of true, no entry
    // gives true, but a stored 0 gives false.
    const int stored = GetInt(key, kMissing);
    return stored == kMissing ? fallback : stored != 0;
}

std::string GamePreferences::GetString(Text key, Text fallback) {
    return Store().GetString(key, fallback);
}

void GamePreferences::SetString(Text key, Text value) {
    Store().SetString(key, value);
    Store().Save();
}

// The user id and the language go too, so the next `GetLocalizationCode` follows the system's
// language again.
void GamePreferences::DeleteAll() {
    Store().DeleteAll();
    Store().Save();
}

}  // namespace zq::data
