/*
 * Lets the two players exchange phrases and pictures in a battle. A pick is shown in the player's
 * own bubble, sent to the other phone and followed by closing the panel, while `ShowOpponentEmoji`
 * fills the other bubble. Each bubble hides itself on a timer. The bubbles move between a fighting
 * place and a result-page place as the match starts and ends, and the hand of cards is covered for
 * as long as the panel is open.
 */
#include "game/net/conversation_manager.h"

#include <algorithm>

#include "engine/scene/register.h"
#include "engine/ui/label.h"
#include "game/data/application_model.h"
#include "game/framework/localization_manager.h"
#include "game/framework/sound_manager.h"
#include "game/match/game_card_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_over_manager.h"
#include "game/net/photon_manager.h"

namespace zq::net {

REGISTER_COMPONENT(EmojiControl)
REGISTER_COMPONENT(ConversationManager)

void EmojiControl::Picture::Describe(Fields<Picture>& fields) {
    fields.Add("code", &Picture::code).Required();
    fields.Add("sprite", &Picture::sprite).Required();
    fields.Add("clip", &Picture::clip).Required();
}

void EmojiControl::Describe(Fields<EmojiControl>& fields) {
    // `MoveTo` uses the component's own `ui::Rect` without a check, so it is demanded here.
    fields.Needs<ui::Rect>();
    fields.Add("imageEmoji", &EmojiControl::imageEmoji).Required();
    fields.Add("textEmoji", &EmojiControl::textEmoji).Required();
    fields.Add("image", &EmojiControl::image).Required();
    fields.Add("text", &EmojiControl::text).Required();
    fields.Add("phrases", &EmojiControl::phrases);
    fields.Add("pictures", &EmojiControl::pictures);
    fields.Add("seconds", &EmojiControl::seconds);
}

void EmojiControl::ShowEmoji(std::string_view emojiCode) {
    // Hiding first also cancels the timer of the emoji before. With 2.5 seconds, one shown at 0
    // and another at 1.5 would otherwise vanish together at 2.5, where the second now stays until
    // 4.0.
    Hide();
    Invoke(seconds, &EmojiControl::Hide);
    // Phrases are looked up before pictures, so a code in both lists shows as text. A phrase
    // returns early and makes no sound.
    if (std::ranges::count(phrases, emojiCode) > 0) {
        text->SetText(framework::LocalizationManager::GetLocalizedValue(emojiCode));
        textEmoji->SetActive(true);
        return;
    }

    const Picture* picture = FindPicture(emojiCode);
    if (picture) image->SetSprite(picture->sprite);
    imageEmoji->SetActive(true);
    // An unknown code borrows only the clip of "laugh". If no picture has that code either, the
    // bubble appears in silence.
    if (const Picture* heard = picture ? picture : FindPicture("laugh")) {
        framework::SoundManager::PlayOneShotClip(heard->clip);
    }
}

// The first picture with the code wins. The pointer leads into `pictures` and holds only while
// that vector is unchanged.
const EmojiControl::Picture* EmojiControl::FindPicture(std::string_view code) const {
    const auto found = std::ranges::find(pictures, code, &Picture::code);
    return found == pictures.end() ? nullptr : &*found;
}

// Runs both from the timer and at the start of `ShowEmoji`. `CancelInvokes` may drop everything
// pending, since this is the one call that the bubble schedules.
void EmojiControl::Hide() {
    CancelInvokes();
    imageEmoji->SetActive(false);
    textEmoji->SetActive(false);
}

void EmojiControl::MoveTo(const ui::Rect& anchor) {
    ui::Rect& own = *GetComponent<ui::Rect>();
    // Only the anchor and the position are taken over; the bubble's other properties stay its own.
    own.anchor = anchor.anchor;
    own.at = anchor.at;
}

void ConversationManager::Describe(Fields<ConversationManager>& fields) {
    using Self = ConversationManager;
    fields.Add("conversationButton", &Self::conversationButton).Required();
    fields.Add("conversationPanel", &Self::conversationPanel).Required();
    fields.Add("conversationPanelOnGameOver", &Self::conversationPanelOnGameOver).Required();
    fields.Add("playerEmoji", &Self::playerEmoji).Required();
    fields.Add("opponentEmoji", &Self::opponentEmoji).Required();
    fields.Add("playerEmojiPositionOnFighting", &Self::playerEmojiPositionOnFighting).Required();
    fields.Add("opponentEmojiPositionOnFighting", &Self::opponentEmojiPositionOnFighting)
        .Required();
    fields.Add("playerEmojiPositionOnGameOver", &Self::playerEmojiPositionOnGameOver).Required();
    fields.Add("opponentEmojiPositionOnGameOver", &Self::opponentEmojiPositionOnGameOver)
        .Required();
    fields.Action("ClickConversationButton", &Self::ClickConversationButton);
    fields.Action("ClickeEmoticon", &Self::ClickeEmoticon);
}

// The match's events drive the layout, so the button and the fighting places take effect when play
// starts, not when the scene does.
void ConversationManager::Start() {
    match::GameManager::instance()->startGameDelegate.Subscribe(*this, [this] {
        conversationButton->SetActive(true);
        playerEmoji->MoveTo(*playerEmojiPositionOnFighting);
        opponentEmoji->MoveTo(*opponentEmojiPositionOnFighting);
    });
    match::GameOverManager::instance()->gameOverDelegate.Subscribe(*this, [this] {
        playerEmoji->MoveTo(*playerEmojiPositionOnGameOver);
        opponentEmoji->MoveTo(*opponentEmojiPositionOnGameOver);
        // Clear of the button that leaves the result page.
        ui::Rect& panel = *conversationPanel->GetComponent<ui::Rect>();
        panel.anchor = conversationPanelOnGameOver->anchor;
        panel.at = conversationPanelOnGameOver->at;
    });
}

void ConversationManager::ClickConversationButton() { SetOpen(!conversationPanel->ActiveSelf()); }

// Reports whether there was an open panel to close; with the panel closed, nothing happens and the
// answer is false.
bool ConversationManager::OnEscape() {
    if (!conversationPanel->ActiveSelf()) return false;
    SetOpen(false);
    return true;
}

void ConversationManager::SetOpen(bool open) {
    // Raised before the panel becomes active, and only on opening. Covering the cards follows the
    // panel both ways, so each change of its state should go through `SetOpen`.
    if (open) OnConvesationShow.Raise();
    conversationPanel->SetActive(open);
    match::GameCardManager::instance()->SetCovered(open);
}

void ConversationManager::ClickeEmoticon(std::string emojiCode) {
    // The player's own bubble does not wait for the other phone. `SetOpen(false)` then uncovers
    // the hand again.
    playerEmoji->ShowEmoji(emojiCode);
    sendEmojiToOpponent(emojiCode);
    SetOpen(false);
}

void ConversationManager::sendEmojiToOpponent(const std::string& emojiCode) {
    // In debug mode the pick comes straight back as the opponent's emoji. Nothing is sent and
    // `OnEmojiSent` is not raised, so its listeners do not answer as well.
    if (data::ApplicationModel::Instance()->isDebug) return ShowOpponentEmoji(emojiCode);
    PhotonManager::instance()->SendDataToOpponent(OpponentOpCode::Emoji,
                                                  online::Payload().Set(1, emojiCode));
    OnEmojiSent.Raise(emojiCode);
}

void ConversationManager::ShowOpponentEmoji(std::string_view emojiCode) {
    opponentEmoji->ShowEmoji(emojiCode);
}

}  // namespace zq::net
