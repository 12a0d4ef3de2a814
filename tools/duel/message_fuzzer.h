#pragma once

#include "engine/core/random.h"
#include "game/net/opponent_messages.h"
#include "tools/duel/duel.h"

namespace zq::duel {

/// Plays a duel in which phone a also gets a stream of hostile messages. Each begins as one that
/// an honest opponent could send at that moment, and most are then bent: a value swapped for an
/// extreme or for another type, a key lost, the op code changed.
class MessageFuzzer {
public:
    MessageFuzzer(std::shared_ptr<const Content> content, std::uint64_t seed)
        : duel(std::move(content), seed), random(seed) {}

    /// Until the battle is over or `seconds` of it have passed. Returns the errors that phone a
    /// logged; a dropped message is only a warning. Losing the room is an error too.
    std::vector<std::string> Run(float seconds);
    int MessagesSent() const { return messagesSent; }

private:
    void SendOne();
    online::Payload Honest(net::OpponentOpCode opCode);
    online::Payload Bent(const online::Payload& payload, int depth);
    online::RemoteValue AnyValue(std::size_t type, int depth);
    float AnyFloat();
    std::string AnyText();
    std::string AnyArmyName();

    Duel duel;
    Random random;
    int messagesSent = 0;
};

}  // namespace zq::duel
