/*
 * Turns a label's string into styled spans, measures and wraps them through the render backend,
 * and emits them as one draw command with a run per span. Changing the text only marks it dirty;
 * the next use of the spans parses it and raises a version number that the measuring, line-break
 * and auto-size caches all compare, so they expire together. One layout pass serves both measuring
 * and drawing, which keeps the drawn lines equal to the measured ones.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/PerEngine.h"
#include "engine/render/RenderSystem.h"

namespace lw {

namespace {
struct GlobalSprites {
    std::vector<std::string> names;
};
}  // namespace

Text::Text() {
    color = Color::Rgb(0xF2F4F8);
}

// Labels need no reparse after this: Draw looks sprite names up each time, and the layout gives
// every sprite the same width whichever it is.
void Text::SetGlobalSpriteTable(std::vector<std::string> names) {
    PerEngine<GlobalSprites>::Get().names = std::move(names);
}

const std::vector<std::string>& Text::globalSpriteTable() {
    return PerEngine<GlobalSprites>::Get().names;
}

void Text::SetText(std::string text) {
    // An unchanged string keeps the version, and with it every cached measurement.
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}

void Text::EnsureParsed() {
    if (!dirty_) return;
    dirty_ = false;
    ++meshVersion_;
    if (richText) {
        RichText::Parse(text_, spans_);
    } else {
        spans_.clear();
        // Empty plain text yields no span at all, which Lay reports as zero lines and Draw skips.
        if (!text_.empty()) {
            spans_.emplace_back();
            spans_.back().text = text_;
        }
    }
}

// Also picks up a changed richText, which does not mark the text dirty by itself.
void Text::ForceMeshUpdate() {
    dirty_ = true;
    autoKeyW_ = -1;
    EnsureParsed();
}

const std::vector<RichSpan>& Text::spans() {
    EnsureParsed();
    return spans_;
}

std::string Text::plainText() {
    std::string out;
    for (const RichSpan& s : spans()) out += s.text;
    return out;
}

// A name in the span wins over its index. A label's own table replaces the global one entirely, so
// an index beyond it gives the empty name rather than a global sprite. The result refers into the
// span or the table and lasts only as long as they stay unchanged.
const std::string& Text::SpriteNameOf(const RichSpan& span) const {
    static const std::string none;
    if (!span.spriteName.empty()) return span.spriteName;
    const auto& table = spriteTable.empty() ? globalSpriteTable() : spriteTable;
    if (span.spriteIndex >= 0 && span.spriteIndex < static_cast<int>(table.size()))
        return table[span.spriteIndex];
    return none;
}

namespace {
// Takes auto parameters because MeasureKey is private to Text and cannot be named here. Exact
// float comparison is enough, since a key stores the arguments just as they were passed.
bool SameKey(const auto& a, const auto& b) {
    return a.size == b.size && a.maxWidth == b.maxWidth && a.version == b.version && a.bold == b.bold &&
           a.wrap == b.wrap && a.lineSpacing == b.lineSpacing && a.backend == b.backend;
}
}  // namespace

Text::Extent Text::Measure(float size, float maxWidth) {
    EnsureParsed();
    // The layout asks every frame; the answer only changes with the text or the question.
    MeasureKey key{size, maxWidth, meshVersion_, bold, wrap, lineSpacing, RenderSystem::backendGeneration()};
    // Two slots let a layout alternate between preferred width (maxWidth 0) and preferred height
    // (say, 300) without each question evicting the other's answer.
    const int slot = maxWidth > 0 ? 1 : 0;
    if (SameKey(measureKey_[slot], key)) return measured_[slot];
    measured_[slot] = Lay(size, maxWidth, nullptr);
    measureKey_[slot] = key;
    return measured_[slot];
}

// Holds a single answer: the returned list is refilled by the next call with a different key.
const std::vector<Text::Break>& Text::Breaks(float size, float maxWidth) {
    EnsureParsed();
    MeasureKey key{size, maxWidth, meshVersion_, bold, wrap, lineSpacing, RenderSystem::backendGeneration()};
    if (!SameKey(breakKey_, key)) {
        breaks_.clear();
        Lay(size, maxWidth, &breaks_);
        breakKey_ = key;
    }
    return breaks_;
}

Text::Extent Text::Lay(float size, float maxWidth, std::vector<Break>* breaks) {
    RenderBackendInfo& info = RenderSystem::info();
    // Every line gets this height, whatever bold words or sprites it holds.
    float lineHeight = info.MeasureText("A", size, false).y * lineSpacing;
    bool wrapping = wrap && maxWidth > 0;
    // The width of spaces waits in pending until something follows them on the same line, so
    // trailing spaces never widen the result.
    float line = 0, pending = 0, widest = 0;
    int lines = 1;
    Break spaces;  // the spaces before the word being placed
    bool haveSpaces = false;
    auto place = [&](float w) {
        // With maxWidth 100, a line of 60, spaces of 10 and a word of 40 make 110: the line closes
        // at 60, the next starts at 40 and the spaces vanish. The line > 0 test keeps an overlong
        // word from leaving an empty line before it.
        if (wrapping && line > 0 && line + pending + w > maxWidth + 0.01f) {
            widest = std::max(widest, line);
            ++lines;
            line = w;
            if (breaks && haveSpaces) breaks->push_back(spaces);
        } else {
            line += pending + w;
        }
        pending = 0;
        haveSpaces = false;
    };
    std::string& piece = scratch_;
    for (size_t si = 0; si < spans_.size(); ++si) {
        const RichSpan& s = spans_[si];
        bool b = bold || s.bold;
        if (s.isSprite()) {
            // An inline icon is placed like a word as wide as the font size.
            place(size);
            continue;
        }
        const std::string& t = s.text;
        size_t i = 0;
        while (i < t.size()) {
            if (t[i] == '\n') {
                // A newline in the text is not recorded as a Break, because Draw copies it along
                // with the text.
                widest = std::max(widest, line);
                ++lines;
                line = pending = 0;
                haveSpaces = false;
                ++i;
            } else if (t[i] == ' ') {
                size_t j = t.find_first_not_of(' ', i);
                if (j == std::string::npos) j = t.size();
                piece.assign(t, i, j - i);
                pending += info.MeasureText(piece, size, b).x;
                spaces = {si, i, j};
                haveSpaces = true;
                i = j;
            } else {
                size_t j = t.find_first_of(" \n", i);
                if (j == std::string::npos) j = t.size();
                piece.assign(t, i, j - i);
                place(info.MeasureText(piece, size, b).x);
                i = j;
            }
        }
    }
    widest = std::max(widest, line);
    // The count started at 1 for the line being filled; without spans there is none, and the
    // height becomes 0.
    if (spans_.empty()) lines = 0;
    return {widest, lines * lineHeight, lines};
}

float Text::resolvedFontSize() {
    if (!autoSize) return fontSize;
    EnsureParsed();
    Vector2 box = rectTransform().size();
    if (box.x == autoKeyW_ && box.y == autoKeyH_ && autoKeyVersion_ == meshVersion_ &&
        autoKeyMin_ == fontSizeMin && autoKeyMax_ == fontSizeMax)
        return autoSize_;
    // The largest whole size that fits, by bisection: a smaller font never needs more room.
    int lo = static_cast<int>(std::ceil(fontSizeMin)), hi = static_cast<int>(std::floor(fontSizeMax));
    // Stays the answer when no size fits, so the text may then overflow its box.
    int best = lo;
    while (lo <= hi) {
        // With limits 18 and 72 the first try is 45; if it fits, the search goes on in 46 to 72
        // and tries 59 next.
        int mid = (lo + hi) / 2;
        Extent e = Measure(static_cast<float>(mid), wrap ? box.x : 0);
        // Width is tested even when wrapping, since a single word can be wider than the box.
        if (e.width <= box.x + 0.01f && e.height <= box.y + 0.01f)
            best = mid, lo = mid + 1;
        else
            hi = mid - 1;
    }
    autoKeyW_ = box.x, autoKeyH_ = box.y, autoKeyVersion_ = meshVersion_;
    autoKeyMin_ = fontSizeMin, autoKeyMax_ = fontSizeMax;
    autoSize_ = static_cast<float>(best);
    return autoSize_;
}

// Asks at fontSize even when autoSize is on, so the wish does not depend on the fitted size.
float Text::preferredWidth() {
    return Measure(fontSize, 0).width;
}

float Text::preferredHeight() {
    return Measure(fontSize, wrap ? rectTransform().size().x : 0).height;
}

void Text::Draw(UiDrawContext& ctx) {
    EnsureParsed();
    if (spans_.empty()) return;
    const UiGeometry& g = ctx.geometry;
    DrawCommand& c = ctx.list.Add(DrawCommand::Kind::Text);
    c.rect = g.rect;
    c.rotation = g.rotation;
    c.color = ctx.color;
    const float size = resolvedFontSize();
    // Layout runs in unscaled units for both font size and box; the canvas scale is applied only
    // to what goes into the command.
    c.fontSize = size * g.scale;
    // Wrapped text goes out broken into the lines it was measured with (see Breaks).
    const Vector2 box = rectTransform().size();
    const bool wrapping = wrap && box.x > 0;
    const std::vector<Break>* lineBreaks = wrapping ? &Breaks(size, box.x) : nullptr;
    size_t nextBreak = 0;
    // The breaks are already in the text as newlines, so the backend must not wrap it a second
    // time.
    c.wrap = false;
    c.outlineWidth = outlineWidth * g.scale;
    c.outlineColor = {outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * ctx.color.a};
    c.align = alignment;
    c.valign = verticalAlignment;
    RenderBackendInfo& info = RenderSystem::info();
    Color tint = canvasTint();
    for (size_t si = 0; si < spans_.size(); ++si) {
        const RichSpan& s = spans_[si];
        TextRun& r = ctx.list.AddRun(c);
        // A span's own colour replaces the label's, but still takes the canvas tint and the
        // label's alpha, so it fades along with the rest.
        if (s.hasColor) {
            r.color = s.color * tint;
            r.color.a *= color.a;
        } else {
            r.color = ctx.color;
        }
        r.bold = bold || s.bold;
        if (s.isSprite()) {
            const std::string& name = SpriteNameOf(s);
            r.inlineSprite = name.empty() ? kNoSprite : info.SpriteByName(name);
        } else if (lineBreaks && nextBreak < lineBreaks->size() && (*lineBreaks)[nextBreak].span == si) {
            // The spaces where a line ends become the break.
            size_t from = 0;
            r.text.clear();
            // Breaks come in text order, so one index moving forward serves all spans. For "go  on
            // now" with a break at 2 to 4, this appends "go" and a newline, and the rest, "on
            // now", follows after the loop.
            while (nextBreak < lineBreaks->size() && (*lineBreaks)[nextBreak].span == si) {
                const Break& b = (*lineBreaks)[nextBreak++];
                r.text.append(s.text, from, b.first - from);
                r.text += '\n';
                from = b.end;
            }
            r.text.append(s.text, from, std::string::npos);
        } else {
            r.text = s.text;
        }
    }
}

}  // namespace lw
