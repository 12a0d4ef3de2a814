/*
 * Gives static access to values that outlive a run of the game. The class holds no state: each
 * call goes to the device's store, so a value set in one place is seen at once in all others. Most
 * accessors are one fixed key on top of `GetInt`, `GetBool` or `GetString` and their setters, and
 * a missing entry yields the fallback, which is 0, false or empty unless stated. All keys share
 * one space, including those that callers pass in.
 */
#pragma once

#include <string>
#include <string_view>

#include "game/data/card.h"

namespace zq::data {

/// The game's languages. The numbers are stored in the preferences.
enum class LanguageCode { tw, en, fr };
// The names stand in the order of the enumerators: tw is 0, en 1, fr 2. A new language belongs at
// the end of both lists, because one put in between would change what the stored numbers mean.
ENUM_NAMES(LanguageCode, "tw", "en", "fr")

/// What the phone remembers and the back-end does not: the decks, tutorial marks, switches and
/// counters. Every setter saves at once.
class GamePreferences {
public:
    using Text = std::string_view;

    /// The back-end turns away a client whose code is below its `minVersionCode`.
    static constexpr int VERSION_CODE = 12;
    static constexpr Text APP_NAME = "Zentor Quell";
    // Neither `SetDeck` nor `SetDeckCard` tests its number against this, so callers must keep to 1
    // to 3.
    static constexpr int kDecks = 3;
    static constexpr int kArmySlots = 8;
    static constexpr int kNoNotification = -1;

    /// The chosen deck, counted from 1.
    static int GetDeck();
    static void SetDeck(int deck) { SetInt("deck", deck); }
    static std::string GetDeckCard(int deck, Card::Type type, int index);
    static void SetDeckCard(int deck, Card::Type type, int index, Text name);
    // A deck has one general, kept at index 0 of its own type. The result is empty while none is
    // stored.
    static std::string GetDeckGeneral() { return GetDeckCard(GetDeck(), Card::Type::General, 0); }
    static std::string GetDeckArmy(int index);

    static bool GetGuideState(Text step);
    static void SetGuideState(Text step);
    static bool GetRecordCompletStageState(Text stage);
    static void RecordStageComplet(Text stage);
    static int GetFinishGameTimes() { return GetInt("finishGameTimes"); }
    // Counts up from the fallback 0, so the first call stores 1.
    static void IncreaseFinishGameTimes() { SetInt("finishGameTimes", GetFinishGameTimes() + 1); }

    // Music, like sound below, is on until the player turns it off: a missing entry reads as 1.
    static bool GetIsMusicOn() { return GetInt("music", 1) != 0; }
    static void SetMusicOn(bool on) { SetBool("music", on); }
    static bool GetIsSoundOn() { return GetInt("sound", 1) != 0; }
    static void SetSoundOn(bool on) { SetBool("sound", on); }
    /// At the first start it follows the system's language; from then on it stays.
    static LanguageCode GetLocalizationCode();
    static void SetLanguageCode(LanguageCode code) { SetInt("languageCode", int(code)); }

    // The key goes into the store without a prefix, so it must differ from the fixed keys here,
    // such as "music" or "deck". Storing `kNoNotification` reads the same as having no entry.
    static int GetNotificationId(Text key) { return GetInt(key, kNoNotification); }
    static void SetNotificationId(Text key, int id) { SetInt(key, id); }

    // Empty as long as no id was stored.
    static std::string GetUserId() { return GetString("userId"); }
    static void SetUserId(Text id) { SetString("userId", id); }
    static bool GetDoesGooglePlayConnect() { return GetBool("doesGooglePlayConnect"); }
    static void SetDoesGooglePlayConnect(bool does) { SetBool("doesGooglePlayConnect", does); }
    static bool GetDoesFacebookConnect() { return GetBool("doesFacebookConnect"); }
    static void SetDoesFacebookConnect(bool does) { SetBool("doesFacebookConnect", does); }
    static bool GetDidSwitchAccount() { return GetBool("didSwitchAccount"); }
    static void SetDidSwitchAccount(bool did) { SetBool("didSwitchAccount", did); }

    static bool GetDidRateThisGame() { return GetBool("didRateThisGame"); }
    static void SetDidRateThisGame(bool did) { SetBool("didRateThisGame", did); }
    static int GetAppOpenTimesForRateThisGame() { return GetInt("appOpenTimesForRateThisGame"); }
    static void SetAppOpenTimesForRateThisGame(int n) { SetInt("appOpenTimesForRateThisGame", n); }
    // The 2 belongs to the key: a mark stored under the name without it is not read.
    static bool GetDidShowAdConfirm() { return GetBool("didShowAdConfirm2"); }
    static void SetDidShowAdConfirm(bool did) { SetBool("didShowAdConfirm2", did); }

    static int GetLevelStarts(int level);
    static void SetLevelStarts(int level, int stars);
    // A level that was never written counts as unlocked, since a missing entry reads as false.
    static bool GetIsLevelLock(int level);
    static void SetIsLevelLock(int level, bool isLocked);

    static int GetInt(Text key, int fallback = 0);
    static void SetInt(Text key, int value);
    /// A stored -1 counts as missing.
    static bool GetBool(Text key, bool fallback = false);
    // Writes nothing but 1 or 0, so a stored boolean cannot be mistaken for the -1 of a missing
    // one.
    static void SetBool(Text key, bool value) { SetInt(key, value ? 1 : 0); }
    // With the default fallback, a missing entry and a stored empty text look alike.
    static std::string GetString(Text key, Text fallback = {});
    static void SetString(Text key, Text value);
    static void DeleteAll();
};

}  // namespace zq::data
