#pragma once
// A label. Its text may carry rich-text tags (RichText.h) when `richText` is on; inline icons come from
// the label's own sprite table or else the global one. Sizes are interface units at the reference canvas
// (title 72, header 54, body 40, small 32). With `autoSize` the font shrinks (down to `fontSizeMin`) until
// the text fits its rectangle. Text is measured through the render backend (RenderSystem::info()).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace lw {

class Text : public Graphic {
public:
    Text();

    const std::string& text() const { return text_; }
    void SetText(std::string text);

    float fontSize = 40;
    bool bold = false;
    TextAlign alignment = TextAlign::Left;
    TextVAlign verticalAlignment = TextVAlign::Middle;
    bool wrap = true;
    bool richText = true;
    bool autoSize = false;
    float fontSizeMin = 18;
    float fontSizeMax = 72;
    float lineSpacing = 1;  // multiple of the font's line height
    // A dark edge round every glyph, in canvas pixels (0: none), so that the text reads over any picture.
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
    // Sprite names for <sprite=N>; empty: the global table.
    std::vector<std::string> spriteTable;

    static void SetGlobalSpriteTable(std::vector<std::string> names);
    static const std::vector<std::string>& globalSpriteTable();

    // The text split into styled spans (one plain span when rich text is off).
    const std::vector<RichSpan>& spans();
    // The text as shown, without tags.
    std::string plainText();
    // The sprite name of an inline icon span ("" when the index is outside the table).
    const std::string& SpriteNameOf(const RichSpan& span) const;

    // The font size it is drawn at (auto-size applied, for the current rectangle).
    float resolvedFontSize();
    // The size the text wants: one line's width (or the longest line); the height for the current width.
    float preferredWidth();
    float preferredHeight();
    // Width and line count of the text laid out at `size` within `maxWidth` (0: no wrapping).
    struct Extent {
        float width = 0;
        float height = 0;
        int lines = 0;
    };
    Extent Measure(float size, float maxWidth);
    // Where a wrapped text breaks at `size` within `maxWidth`: the spaces that become line breaks, as
    // (span, first, end) character ranges. The render list gets the lines broken here, so that every
    // backend shows exactly the lines the label was measured (and auto-sized) with.
    struct Break {
        size_t span = 0, first = 0, end = 0;
    };
    const std::vector<Break>& Breaks(float size, float maxWidth);

    // Parses and measures again now instead of on next use.
    void ForceMeshUpdate();
    // Counts the rebuilds, so that callers can tell a refresh happened.
    uint64_t meshVersion() const { return meshVersion_; }

    void Draw(UiDrawContext& ctx) override;

private:
    void EnsureParsed();
    // The one line breaking both measuring and drawing use; fills `breaks` when given.
    Extent Lay(float size, float maxWidth, std::vector<Break>* breaks);

    std::string text_;
    std::vector<RichSpan> spans_;
    bool dirty_ = true;
    uint64_t meshVersion_ = 0;
    std::string scratch_;  // one word at a time while measuring
    struct MeasureKey {
        float size = -1, maxWidth = -1;
        uint64_t version = 0;
        bool bold = false, wrap = false;
        float lineSpacing = 0;
        uint32_t backend = 0;
    } measureKey_[2];  // unwrapped (preferred width) and wrapped (preferred height) questions
    Extent measured_[2];
    MeasureKey breakKey_;
    std::vector<Break> breaks_;
    // auto-size cache
    float autoKeyW_ = -1, autoKeyH_ = -1, autoKeyMin_ = -1, autoKeyMax_ = -1;
    uint64_t autoKeyVersion_ = 0;
    float autoSize_ = 0;
};

}  // namespace lw
