/*
 * Turns tagged label text into spans of one style in a single pass from left to right. Parse looks
 * at each '<' and its closing '>'; a recognised tag first flushes the text before it in the style
 * in force so far, then changes the colour stack or the bold depth, or adds an icon. Parser
 * appends to the caller's vector and joins neighbouring text of equal style. An unrecognised tag
 * costs nothing: only its '<' is stepped over, and it goes out with the surrounding text.
 * StripTags runs the same parse and keeps just the text.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace lw {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for bytes above 127.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips one pair of matching quotes. The length check keeps a lone quote character from counting
// as both ends, and mismatched ends leave the value as it is.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The whole value has to be a non-negative number: "12" passes, while "12a", "-3" and a number too
// large for int fail. `out` may already have been written when this returns false, so use it only
// on success.
bool ParseIndex(std::string_view v, int& out) {
    v = Unquote(v);
    if (v.empty()) return false;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return ec == std::errc() && end == v.data() + v.size() && out >= 0;
}

// The attributes of a sprite tag: "sprite=N", or "sprite" with "index=N" or "name=...", optionally followed
// by "color=..." that tints this one icon whatever colour surrounds it. Values may be quoted; an attribute
// we do not know makes the whole tag text.
bool ParseSprite(std::string_view body, int& index, std::string_view& name, std::optional<Color>& tint) {
    bool first = true, found = false;
    size_t i = 0;
    while (i < body.size()) {
        while (i < body.size() && body[i] == ' ') ++i;
        if (i >= body.size()) break;
        size_t start = i;
        char quote = 0;
        // A space ends the token only outside quotes, so name="gold coin" stays one token. An
        // unclosed quote runs to the end of the tag.
        while (i < body.size() && (quote || body[i] != ' ')) {
            if (quote && body[i] == quote)
                quote = 0;
            else if (!quote && (body[i] == '"' || body[i] == '\''))
                quote = body[i];
            ++i;
        }
        std::string_view token = body.substr(start, i - start);
        size_t eq = token.find('=');
        std::string key = Lower(token.substr(0, eq));
        std::string_view value =
            eq == std::string_view::npos ? std::string_view() : Unquote(token.substr(eq + 1));
        if (first) {
            first = false;
            if (key != "sprite") return false;
            // A bare "sprite" names no icon yet, so `found` stays false until an index or a name
            // follows.
            if (eq == std::string_view::npos) continue;
            if (!ParseIndex(value, index)) return false;
            found = true;
        } else if (key == "index") {
            if (!ParseIndex(value, index)) return false;
            found = true;
        } else if (key == "name") {
            if (value.empty()) return false;
            name = value;
            found = true;
        } else if (key == "color") {
            Color c;
            // The hex parser is tried only for values that start with '#'; everything else has to
            // be a known colour name.
            if (!((!value.empty() && value.front() == '#' && Color::TryParseHex(value, c)) ||
                  RichText::NamedColor(value, c)))
                return false;
            tint = c;
        } else {
            return false;
        }
    }
    // "sprite color=red" gets here with a tint but no icon, and so is refused and stays text.
    return found;
}

struct Style {
    bool hasColor = false;
    Color color;
    bool bold = false;
};

class Parser {
public:
    explicit Parser(std::vector<RichSpan>& out) : out_(out) {}

    void Text(std::string_view piece, const Style& st) {
        if (piece.empty()) return;
        if (!out_.empty()) {
            RichSpan& last = out_.back();
            // Colours are compared only when both sides have one, because the colour of an
            // uncoloured span carries no meaning.
            if (!last.isSprite() && last.hasColor == st.hasColor &&
                (!st.hasColor || last.color == st.color) && last.bold == st.bold) {
                last.text.append(piece);
                return;
            }
        }
        RichSpan s;
        s.text.assign(piece);
        s.hasColor = st.hasColor;
        s.color = st.color;
        s.bold = st.bold;
        out_.push_back(std::move(s));
    }

    // Icons get a span each and are never merged, so two equal icons in a row stay two.
    void Sprite(int index, std::string_view name, const Style& st) {
        RichSpan s;
        s.spriteIndex = index;
        s.spriteName.assign(name);
        s.hasColor = st.hasColor;
        s.color = st.color;
        s.bold = st.bold;
        out_.push_back(std::move(s));
    }

private:
    std::vector<RichSpan>& out_;
};

}  // namespace

bool RichText::NamedColor(std::string_view name, Color& out) {
    static const struct {
        const char* name;
        uint32_t rgb;
    } kNames[] = {{"red", 0xFF0000},   {"green", 0x00FF00},  {"blue", 0x0000FF},   {"white", 0xFFFFFF},
                  {"black", 0x000000}, {"yellow", 0xFFFF00}, {"orange", 0xFF8000}, {"purple", 0xA020F0},
                  {"grey", 0x808080},  {"gray", 0x808080}};
    // Names match in any letter case. `out` is written only on a match.
    std::string n = Lower(name);
    for (auto& k : kNames)
        if (n == k.name) return out = Color::Rgb(k.rgb), true;
    return false;
}

// `s` must not view text held by `out`, which is emptied before the scan starts.
void RichText::Parse(std::string_view s, std::vector<RichSpan>& out) {
    out.clear();
    Parser p(out);
    Style st;
    std::vector<Color> colors;  // the colour stack
    // A depth rather than a flag: after two <b> tags, one </b> still leaves the text bold.
    int bold = 0;
    auto style = [&] {
        st.hasColor = !colors.empty();
        st.color = colors.empty() ? Color::White() : colors.back();
        st.bold = bold > 0;
    };
    size_t textStart = 0, i = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        size_t close = s.find('>', i + 1);
        size_t reopen = s.find('<', i + 1);
        // In "a < b <b>c" the first '<' meets another '<' before any '>', so it is passed over and
        // the real tag after it is still found.
        if (close == std::string_view::npos || (reopen != std::string_view::npos && reopen < close)) {
            ++i;  // a lone '<' is text
            continue;
        }
        std::string_view body = s.substr(i + 1, close - i - 1);
        // The lowered copy is only for recognising the tag. Values are cut from `body`, which
        // keeps the letter case of sprite names.
        std::string lower = Lower(body);
        bool handled = true;
        Style before = st;
        int spriteIndex = -1;
        std::string_view spriteName;
        std::optional<Color> spriteTint;
        bool isSprite = false;
        if (lower == "b") {
            ++bold;
        } else if (lower == "/b") {
            // With nothing open the tag still counts as handled, so a stray </b> vanishes from the
            // text.
            if (bold > 0) --bold;
        } else if (lower == "/color") {
            if (!colors.empty()) colors.pop_back();
        } else if (lower.starts_with("color=")) {
            std::string_view v = Unquote(body.substr(6));
            Color c;
            if ((!v.empty() && v.front() == '#' && Color::TryParseHex(v, c)) || NamedColor(v, c))
                colors.push_back(c);
            else
                handled = false;
        } else if (lower.starts_with("sprite=") || lower.starts_with("sprite ")) {
            handled = isSprite = ParseSprite(body, spriteIndex, spriteName, spriteTint);
        } else {
            handled = false;
        }
        if (!handled) {
            // `textStart` stays where it was, so the refused tag is flushed later together with
            // the text around it.
            ++i;  // not ours: the '<' and what follows stay text
            continue;
        }
        // Text goes out before the icon and before the style changes. For "a<b>c", the '<' is at 1
        // and the '>' at 3: "a" is flushed plain, scanning resumes at 4, and "c" is flushed bold
        // by the last call.
        p.Text(s.substr(textStart, i - textStart), before);
        if (isSprite) {
            // The tint goes into a copy, so the text after the icon keeps the surrounding colour.
            Style own = before;
            if (spriteTint) own.hasColor = true, own.color = *spriteTint;
            p.Sprite(spriteIndex, spriteName, own);
        }
        style();
        i = textStart = close + 1;
    }
    p.Text(s.substr(textStart), st);
}

std::string RichText::StripTags(std::string_view source) {
    std::vector<RichSpan> spans;
    Parse(source, spans);
    std::string out;
    for (auto& s : spans) out += s.text;
    return out;
}

}  // namespace lw
