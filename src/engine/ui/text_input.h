#pragma once

#include "engine/ui/input.h"
#include "engine/ui/label.h"

namespace zq::ui {

/// A line of text that the player types after tapping it. Enter submits it.
class TextInput final : public Component, public PointerListener, public KeyListener {
public:
    static void Describe(Fields<TextInput>& fields);

    const std::string& Text() const { return secret ? hiddenText : label->Text(); }
    /// Drops control characters and what goes beyond `maxLength`.
    void SetText(std::string_view text);
    /// Takes the keyboard, as a tap does.
    void Focus();

    Event<const std::string&> changed;

private:
    void OnDisable() override;
    void OnPointerDown(const Pointer&) override { Focus(); }
    void OnText(const std::string& typed) override { SetText(Text() + typed); }
    void OnKey(Key key) override;
    void OnFocusLost() override;

    Ref<Label> label;
    Ref<SceneObject> placeholder;  ///< Shown while the line is empty.
    int maxLength = 100;           ///< In characters.
    Action onSubmit;
    bool secret = false;  ///< The label shows a dot for each character.
    std::string hiddenText;
};

}  // namespace zq::ui
