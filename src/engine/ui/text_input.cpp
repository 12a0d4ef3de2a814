/*
 * Edits one line of text through the keyboard focus. Typing and Backspace both build a whole new
 * text and pass it to SetText, which filters it, updates label and placeholder and raises
 * `changed`. With `secret` set, the real text lives in `hiddenText` and the label holds only dots.
 */
#include "engine/ui/text_input.h"

#include "engine/scene/register.h"
#include "engine/ui/utf8.h"

namespace zq::ui {

REGISTER_COMPONENT(TextInput)

void TextInput::Describe(Fields<TextInput>& fields) {
    fields.Add("label", &TextInput::label).Required();
    fields.Add("placeholder", &TextInput::placeholder);
    fields.Add("maxLength", &TextInput::maxLength);
    fields.Add("secret", &TextInput::secret);
    fields.Add("onSubmit", &TextInput::onSubmit);
}

void TextInput::SetText(std::string_view text) {
    std::u32string characters = DecodeUtf8(text);
    std::erase_if(characters, [](char32_t c) { return c < ' ' || c == 0x7f; });
    characters = characters.substr(0, std::size_t(maxLength));
    const std::string kept = EncodeUtf8(characters);
    if (placeholder) placeholder->SetActive(kept.empty());
    // Has to precede the writes below, because Text() reads what they change.
    if (kept == Text()) return;
    if (secret) hiddenText = kept;
    label->SetText(secret ? EncodeUtf8(std::u32string(characters.size(), U'•')) : kept);
    changed.Raise(kept);
}

void TextInput::Focus() {
    Input::Get().SetFocus({this, Life()});
    label->showsCaret = true;
}

void TextInput::OnDisable() {
    if (label && label->showsCaret) Input::Get().SetFocus({});
}

void TextInput::OnKey(Key key) {
    if (key == Key::Enter) onSubmit();
    if (key != Key::Backspace || Text().empty()) return;
    std::u32string characters = DecodeUtf8(Text());
    // Works on decoded characters, so that a two-byte letter goes in one stroke and not by halves.
    characters.pop_back();
    SetText(EncodeUtf8(characters));
}

void TextInput::OnFocusLost() { label->showsCaret = false; }

}  // namespace zq::ui
