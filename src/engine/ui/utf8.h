#pragma once

#include <string>
#include <string_view>

namespace zq::ui {

/// Takes the first character off a text that is not empty. A broken sequence reads as U+FFFD.
char32_t TakeCharacter(std::string_view& text);
void AppendCharacter(std::string& text, char32_t character);
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view characters);

}  // namespace zq::ui
