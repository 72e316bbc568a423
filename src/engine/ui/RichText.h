#pragma once
// The small rich-text language of the game's labels:
//   <color=#RRGGBB> or <color=#RRGGBBAA> or <color=name> ... </color>   (nests; an unclosed colour runs to
//                                                                       the end; a stray </color> is dropped)
//   <b> ... </b>                                                        (bold)
//   <sprite=N>, <sprite index=N>, <sprite name="icon">                  (an inline icon; N indexes the
//                                                                       label's sprite table)
//   <sprite=N color=#RRGGBBAA>                                          (the icon in its own colour)
// Anything else between angle brackets, and any malformed tag, stays in the text as written.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace lw {

struct RichSpan {
    std::string text;  // empty for an inline icon
    bool hasColor = false;
    Color color;
    bool bold = false;
    int spriteIndex = -1;    // <sprite=N>
    std::string spriteName;  // <sprite name=...>
    bool isSprite() const { return spriteIndex >= 0 || !spriteName.empty(); }
};

namespace RichText {
// Splits `source` into spans of one style; neighbouring text of the same style is one span.
void Parse(std::string_view source, std::vector<RichSpan>& out);
// The text without its tags (inline icons dropped).
std::string StripTags(std::string_view source);
// A colour by the names labels may use (red, green, blue, white, black, yellow, orange, purple, grey).
bool NamedColor(std::string_view name, Color& out);
}  // namespace RichText

}  // namespace lw
