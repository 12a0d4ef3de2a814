// Who a phone is: device logins, outside identities and the account's name.

#include <fmt/core.h>

#include "server/backend/rules/rules.h"
#include "server/util/secrets.h"

namespace zq::server {
namespace {

// Turns what a phone sends into a device record and a player, and stores device ids, tokens and
// credentials only as hashes. A device login goes through `EnterDevice`, which loads or creates
// the pair in `call.device` and `call.player`, and then puts a new token on the device. Both
// outside logins end in `Link`, which works on the device and player already in the call and may
// point the device at another player. `AccountRoutes` ties the handlers to their paths and to the
// attributes they accept.
constexpr int64_t kSessionMs = 30 * kDayMs;
// Applies to device ids as well as credentials: a device id alone is enough to log in as its
// player.
constexpr int kShortestSecret = 32;
constexpr int kLongestDeviceId = 128;
constexpr int kLongestCredential = 2048;
constexpr const char* kGameServices = "GY";
constexpr const char* kSocialNetwork = "FB";

// The key is not set yet: `AddPlayer` fills it in. The user id is padded to 16 hexadecimal digits,
// so a draw of 255 gives 00000000000000ff.
Player NewPlayer(Call& call, const std::string& country) {
    const auto& start = call.economy.newPlayer;
    Player player{.userId = fmt::format("{:016x}", call.dice.Next()),
                  .country = country,
                  .medals = start.medals,
                  .coins = start.coins,
                  .gems = start.gems};
    for (const std::string& card : start.cards) player.AddCopies(card, 0);
    return player;
}

// Clears the flag and writes the player only if it was still set, so later logins cost no write.
void MarkReturning(Store& store, Player& player) {
    if (!std::exchange(player.isFirstLogin, false)) return;
    store.SavePlayer(player);
}

Response DeviceLogin(Call& call) {
    const std::string country = call.attributes.value("countryCode", call.settings.defaultCountry);
    // Checked before `EnterDevice`, which may store a new player with this country. A known device
    // keeps its player's country.
    if (!IsCountryCode(country)) throw Invalid("countryCode");
    EnterDevice(call, call.Text("deviceId"), country);
    // Must be read before the expiry is overwritten below. Zero means that the device has never
    // logged in, even if an earlier call created it.
    const bool isNew = call.device.tokenExpiresAt == 0;
    if (!isNew) MarkReturning(call.store, call.player);

    const std::string token = NewSecret();
    // Replaces the hash of the previous token, which then no longer finds a session.
    call.device.tokenHash = HashSecret(token);
    call.device.tokenExpiresAt = call.now + kSessionMs;
    call.store.SaveDevice(call.device);
    return {status::kOk,
            ToText({{"userId", call.player.userId}, {"newPlayer", isNew}, {"token", token}})};
}

Response UserIdOf(const Player& player) {
    return {status::kOk, ToText({{"userId", player.userId}})};
}

/// Gives an unclaimed identity to the caller's player. For one that another player holds, the
/// device becomes that player's, now and at every later login.
Response Link(Call& call, const char* system, const std::string& credential, bool mayLink,
              bool maySwitch) {
    const std::string hash = HashSecret(credential);
    const std::optional<int64_t> owner = call.store.FindIdentity(system, hash);
    if (!owner) {
        if (!mayLink) throw Rejection{status::kNotFound, "identity", "unknown"};
        call.store.LinkIdentity(call.player.key, system, hash);
    }
    // Covers an identity linked just now and one the player already had, so repeating a login
    // changes nothing. Past this line `owner` holds another player's key.
    if (!owner || owner == call.player.key) return UserIdOf(call.player);

    if (!maySwitch) throw Rejection{status::kConflict, "identity", "belongs to another player"};
    // Only the device moves: the identity stays with its owner, and the device keeps its token.
    // `call.player` is still the former player, so the answer is made from `other`.
    call.device.player = *owner;
    call.store.SaveDevice(call.device);
    Player other = call.store.LoadPlayer(*owner);
    MarkReturning(call.store, other);
    return UserIdOf(other);
}

Response GameServicesLogin(Call& call) {
    // `errorOnSwitch` wins over `switchIfPossible`. With neither sent, switching is allowed.
    const bool maySwitch = call.attributes.value("switchIfPossible", true) &&
                           !call.attributes.value("errorOnSwitch", false);
    return Link(call, kGameServices, call.Text("authCode"), true, maySwitch);
}

Response SocialLogin(Call& call) {
    return Link(call, kSocialNetwork, call.Text("accessToken"),
                !call.attributes.value("doNotLinkToCurrentPlayer", false),
                call.attributes.value("switchIfPossible", true));
}

Response Unlink(Call& call) {
    const std::string system = call.Text("systemId");
    if (system != kGameServices && system != kSocialNetwork) throw Invalid("systemId");
    call.store.UnlinkIdentity(call.player.key, system);
    return {};
}

Response SetAccountName(Call& call) {
    call.player.accountName = call.Text("userName");
    return {};
}

Attribute Credential(const char* name) {
    return {name, Attribute::kText, kShortestSecret, kLongestCredential};
}

Attribute OptionalText(const char* name) {
    return {.name = name, .most = kLongestCredential, .isOptional = true};
}

Attribute OptionalFlag(const char* name) {
    return {.name = name, .type = Attribute::kFlag, .isOptional = true};
}

}  // namespace

void EnterDevice(Call& call, const std::string& deviceId, const std::string& country) {
    const std::string idHash = HashSecret(deviceId);
    if (const std::optional<DeviceRecord> device = call.store.FindDevice(idHash)) {
        call.device = *device;
        call.player = call.store.LoadPlayer(device->player);
        return;
    }
    call.player = NewPlayer(call, country);
    // Comes before the device record is built, which needs the key that this call fills in.
    call.store.AddPlayer(call.player);
    // Until its first login the device has a session that has already expired, under a hash that
    // no token has: a hash is all hexadecimal digits.
    call.device = {.idHash = idHash,
                   .tokenHash = "none " + idHash,
                   .tokenExpiresAt = 0,
                   .player = call.player.key};
    call.store.AddDevice(call.device);
}

std::span<const Route> AccountRoutes() {
    // Static because the returned span only points at the array, which must outlive the call.
    static const Route routes[] = {
        {std::string(path::kDeviceLogin),
         DeviceLogin,
         {{"deviceId", Attribute::kText, kShortestSecret, kLongestDeviceId},
          OptionalText("countryCode")}},
        {std::string(path::kGameServicesLogin),
         GameServicesLogin,
         {Credential("authCode"), OptionalText("redirectUri"), OptionalText("displayName"),
          OptionalFlag("switchIfPossible"), OptionalFlag("errorOnSwitch")}},
        {std::string(path::kSocialLogin),
         SocialLogin,
         {Credential("accessToken"), OptionalFlag("doNotLinkToCurrentPlayer"),
          OptionalFlag("switchIfPossible")}},
        {std::string(path::kSession), [](Call& call) { return UserIdOf(call.player); }},
        {std::string(path::kUnlink), Unlink, {{"systemId"}}},
        {std::string(path::kAccountName), SetAccountName, {{"userName", Attribute::kText, 1}}},
    };
    return routes;
}

}  // namespace zq::server
