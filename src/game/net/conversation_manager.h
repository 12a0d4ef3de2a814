#pragma once

#include "engine/scene/component.h"
#include "engine/ui/input.h"

namespace zq::audio {
struct AudioClip;
}
namespace zq::ui {
class Image;
class Label;
class Rect;
struct Sprite;
}  // namespace zq::ui

namespace zq::net {

/// One player's speech bubble, which shows a phrase or a picture for a moment.
class EmojiControl final : public Component {
public:
    static void Describe(Fields<EmojiControl>& fields);

    /// A code that it does not know laughs, with the picture that was shown last.
    void ShowEmoji(std::string_view emojiCode);
    /// Takes the place of `anchor`, which has the same parent.
    void MoveTo(const ui::Rect& anchor);

private:
    struct Picture {
        static void Describe(Fields<Picture>& fields);

        std::string code;
        const ui::Sprite* sprite = nullptr;
        const audio::AudioClip* clip = nullptr;
    };

    const Picture* FindPicture(std::string_view code) const;
    void Hide();

    Ref<SceneObject> imageEmoji;
    Ref<SceneObject> textEmoji;
    Ref<ui::Image> image;
    Ref<ui::Label> text;
    std::vector<std::string> phrases;  ///< Codes that are also the keys of their texts.
    std::vector<Picture> pictures;
    float seconds = 2.5f;
};

/// The chat of a battle: a panel of phrases and pictures that takes the hand's place, and a bubble
/// for each player. It opens with the start of play and stays usable after game over.
/// Escape closes the panel, as its button does.
class ConversationManager final : public Component,
                                  public Single<ConversationManager>,
                                  public ui::EscapeListener {
public:
    static void Describe(Fields<ConversationManager>& fields);

    /// Opens or closes the panel.
    void ClickConversationButton();
    /// The player has picked an emoji.
    void ClickeEmoticon(std::string emojiCode);
    void ShowOpponentEmoji(std::string_view emojiCode);

    Event<> OnConvesationShow;
    /// With its code; for the built-in opponent to answer.
    Event<const std::string&> OnEmojiSent;

private:
    void Start() override;
    bool OnEscape() override;
    void SetOpen(bool open);
    void sendEmojiToOpponent(const std::string& emojiCode);

    Ref<SceneObject> conversationButton;
    Ref<SceneObject> conversationPanel;
    Ref<ui::Rect> conversationPanelOnGameOver;
    Ref<EmojiControl> playerEmoji;
    Ref<EmojiControl> opponentEmoji;
    Ref<ui::Rect> playerEmojiPositionOnFighting;
    Ref<ui::Rect> opponentEmojiPositionOnFighting;
    Ref<ui::Rect> playerEmojiPositionOnGameOver;
    Ref<ui::Rect> opponentEmojiPositionOnGameOver;
};

}  // namespace zq::net
