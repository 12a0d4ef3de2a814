#pragma once

#include <cstdint>
#include <optional>

namespace zq::framework {

/// After a request whose outcome the phone cannot know, or a battle's result that the back-end
/// refused, the player model may differ from the back-end: a box opened there may still wait in its
/// slot here, or a stake that the back-end handed back may still be missing. The model then catches
/// up with a fresh copy of the player's data, and the menu is redrawn from it. Meanwhile nothing is
/// spent, so that no tap is judged by what the phone wrongly believes.
class BackendCatchUp {
public:
    /// Fetches the player's data, for what the request counted `sentAs` may have done
    /// (`ApplicationModel::requestsSent`); by default, for all that has been sent. A fetch already
    /// under way that was sent after that request is waited for; one sent before goes once more.
    static void Start(std::optional<std::uint64_t> sentAs = std::nullopt);
    /// From an unknown outcome until the model is the back-end's again.
    static bool IsUnderWay();
};

}  // namespace zq::framework
