/*
 * Measures text and draws it as textured quads, rasterizing glyphs into the atlas when they are
 * first needed. Draw has Layout decode the runs into pieces_ (widths, for BreakLines) and info_
 * (what to draw), two lists that share their indices, then places each line and adds its quads to
 * the batch. Glyphs live in a part of the atlas that is emptied when full; generation_ counts
 * those resets, so that Layout notices when coordinates it has gathered are stale. Load has to
 * succeed before there is a font to work with.
 */
#include "platform/draw/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace lw {

namespace {

constexpr const char* kFaceFiles[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
constexpr uint32_t kReplacement = 0xFFFD;

// An inline icon is a square a little larger than the font size, centred on the middle of the capitals.
constexpr float kIconScale = 1.05f;
// Space on each side of an icon, as a share of the font size: at 40 pixels the icon is 42 wide and
// advances the pen by 42 + 2 * 2.4 = 46.8.
constexpr float kIconMargin = 0.06f;
// Height of the icon's middle above the baseline, 14.4 pixels at font size 40.
constexpr float kIconCentre = 0.36f;

// Bits 0 to 23 hold the code point (Unicode needs 21), 24 to 39 the size and 40 the weight, so the
// parts do not overlap for sizes below 65536.
uint64_t GlyphKey(uint32_t codepoint, int pixels, bool bold) {
    return static_cast<uint64_t>(codepoint) | (static_cast<uint64_t>(pixels) << 24) |
           (static_cast<uint64_t>(bold) << 40);
}

// An empty file counts as a failure, so Load reports it like a missing one.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

}  // namespace

// Decodes one UTF-8 character and moves `i` past it; `i` must be inside `s`. At least one byte is
// consumed even on bad input, so loops over a string end. For E2 82 AC, `extra` is 2, the lead
// byte leaves 2, and the two steps give 0x82 and then 0x20AC.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    // A stray continuation byte has no length (-1) and must leave before the shift below; leads
    // above F4 would pass the end of Unicode.
    if (extra < 0 || c > 0xF4) return kReplacement;
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that does not fit is not consumed: it starts the next character, so a cut-off
        // sequence does not swallow the letter after it.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Rejects forms longer than needed (C0 80 would decode to 0), values beyond Unicode, and
    // surrogates.
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

// Tries the folders in order and returns the first match, or an empty path. In each one the direct
// path is tested before the slower walk through its subfolders. `searched` may be null; otherwise
// it collects the folders tried, for the error message.
std::string TextRenderer::FindFont(const std::string& fileName, std::vector<std::string>* searched) {
    namespace fs = std::filesystem;
    std::vector<std::string> roots;
    if (const char* dir = std::getenv("LW_FONT_DIR")) roots.push_back(dir);
    if (const char* home = std::getenv("HOME")) roots.push_back(std::string(home) + "/.local/share/fonts");
    // Debian's fonts-dejavu-core first, then where other systems put fonts.
    for (const char* dir :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts", "/usr/local/share/fonts"}) {
        roots.push_back(dir);
    }
    std::error_code ec;
    for (const std::string& root : roots) {
        if (searched) searched->push_back(root);
        fs::path direct = fs::path(root) / fileName;
        if (fs::is_regular_file(direct, ec)) return direct.string();
        if (!fs::is_directory(root, ec)) continue;
        // Errors go to `ec` instead of being thrown, and one that stops the walk only moves the
        // search on to the next folder.
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec)) {
            if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path().string();
        }
    }
    return {};
}

// Both files are read before anything is replaced, so a missing font leaves the current source and
// its fonts in place.
bool TextRenderer::Load(std::unique_ptr<FontSource> source, std::string& error) {
    std::vector<unsigned char> faces[2];  // regular, bold
    for (int bold = 0; bold < 2; ++bold) {
        std::vector<std::string> searched;
        std::string path = FindFont(kFaceFiles[bold], &searched);
        if (path.empty() || !ReadFile(path, faces[bold])) {
            std::string where;
            for (const std::string& s : searched) where += (where.empty() ? "" : ", ") + s;
            error =
                std::string("font ") + kFaceFiles[bold] + " not found (looked in " + where +
                "); install the Debian package fonts-dejavu-core or point LW_FONT_DIR at a folder with it";
            return false;
        }
    }
    // The sized fonts were opened by the old source, so they go before it does. This also drops
    // failures that Font has remembered.
    fonts_.clear();
    source_ = std::move(source);
    if (!source_ || !source_->Adopt(std::move(faces[0]), std::move(faces[1]), error)) return false;
    // A trial opening in both weights makes an unusable face fail here, with a message, rather
    // than later as text that does not appear.
    if (!Font(40, false) || !Font(40, true)) {
        error = "cannot open DejaVu Sans";
        return false;
    }
    return true;
}

// Opens each size and weight once; 40 pixels regular has key 80, bold 81. The font stays owned by
// fonts_, so the pointer holds until the next Load.
SizedFont* TextRenderer::Font(int pixels, bool bold) {
    int key = pixels * 2 + (bold ? 1 : 0);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    std::unique_ptr<SizedFont> font = source_ ? source_->Open(pixels, bold) : nullptr;
    SizedFont* raw = font.get();
    // A failed opening is stored as null too, so it is not tried again for every text.
    fonts_[key] = std::move(font);
    return raw;
}

// Returns the cached glyph or rasterizes it, null when there is nothing to show for it. The
// pointer goes into glyphs_, which a later call may clear, so callers copy what they keep.
const TextRenderer::Glyph* TextRenderer::GetGlyph(uint32_t codepoint, int pixels, bool bold, AtlasPage& atlas,
                                                  const std::function<void()>& flush) {
    uint64_t key = GlyphKey(codepoint, pixels, bold);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;
    SizedFont* font = Font(pixels, bold);
    if (!font) return nullptr;
    if (!font->HasGlyph(codepoint)) {
        if (codepoint == kReplacement || codepoint == '?') return nullptr;
        const Glyph* stand =
            GetGlyph(font->HasGlyph(kReplacement) ? kReplacement : '?', pixels, bold, atlas, flush);
        if (!stand) return nullptr;
        return &(glyphs_[key] = *stand);
    }

    Glyph g;
    font->Advance(codepoint, g.advance);
    Picture p;
    int left = 0, top = 0;
    font->Render(codepoint, p, left, top);
    // A character without a bitmap, such as a space, is cached with its advance alone.
    if (p.w > 0 && p.h > 0) {
        auto place = atlas.AddTransient(p);
        // A glyph too big for the glyph space even when empty is left out rather than emptying it
        // every time it is asked for.
        if (!place && atlas.FitsAfterRewind(p)) {
            // The glyph space is full: draw what is queued, then start it over.
            flush();
            // The order matters: queued quads still sample the old glyphs, so they are flushed
            // before the space is reused. The cached coordinates then point at texels about to be
            // overwritten, hence the clear and the new generation.
            atlas.RewindTransient();
            glyphs_.clear();
            ++generation_;
            ++resets_;
            place = atlas.AddTransient(p);
        }
        if (place) {
            g.uv = atlas.Uv(*place);
            g.x = left;
            g.y = top;
            g.w = p.w;
            g.h = p.h;
        }
    }
    return &(glyphs_[key] = g);
}

// Adds up advances and kerning without touching the atlas or wrapping; only newlines start a line.
// Empty text is one line high and has no width, and unlike in BreakLines, trailing spaces count.
Vector2 TextRenderer::Measure(std::string_view utf8, float fontSize, bool bold) {
    int pixels = std::max(1, static_cast<int>(std::lround(fontSize)));
    SizedFont* font = Font(pixels, bold);
    if (!font) return {};
    float widest = 0, width = 0;
    int lines = 1;
    uint32_t previous = 0;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = NextCodepoint(utf8, i);
        if (cp == '\n') {
            widest = std::max(widest, width);
            width = 0;
            previous = 0;
            ++lines;
            continue;
        }
        int advance = 0;
        // A character the font lacks is measured as a question mark.
        if (!font->Advance(cp, advance)) font->Advance('?', advance);
        if (previous) width += static_cast<float>(font->Kerning(previous, cp));
        width += static_cast<float>(advance);
        previous = cp;
    }
    widest = std::max(widest, width);
    return {widest, static_cast<float>(font->lineSkip() * lines)};
}

// Fills pieces_ and info_ from the runs. False means that the glyph space was reset on the way:
// glyphs copied before that have stale coordinates, and the caller has to start again.
bool TextRenderer::Layout(std::span<const TextRun> runs, int pixels, const SpriteSet& sprites,
                          AtlasPage& atlas, const std::function<void()>& flush) {
    const int generation = generation_;
    pieces_.clear();
    info_.clear();
    uint32_t previous = 0;
    SizedFont* previousFont = nullptr;
    for (const TextRun& run : runs) {
        if (run.inlineSprite != kNoSprite) {
            // Leaving out unknown ids here lets Draw use the sprite without a null test.
            if (!sprites.Get(run.inlineSprite)) continue;
            float size = pixels * kIconScale;
            pieces_.push_back({size + 2 * pixels * kIconMargin, false, false});
            info_.push_back({{}, run.inlineSprite, run.color});
            previous = 0;
            continue;
        }
        SizedFont* font = Font(pixels, run.bold);
        if (!font) continue;
        if (font != previousFont) previous = 0;  // no kerning across a change of weight
        previousFont = font;
        for (size_t i = 0; i < run.text.size();) {
            uint32_t cp = NextCodepoint(run.text, i);
            if (cp == '\n') {
                pieces_.push_back({0, false, true});
                // Nothing is drawn for a newline, but the empty entry keeps info_ in step with
                // pieces_.
                info_.push_back({});
                previous = 0;
                continue;
            }
            const Glyph* g = GetGlyph(cp, pixels, run.bold, atlas, flush);
            if (generation != generation_) return false;
            if (!g) continue;
            float kern = previous ? static_cast<float>(font->Kerning(previous, cp)) : 0;
            // Kerning goes into the previous piece's advance, as it changes the gap before this
            // glyph: 27 with a kerning of -2 becomes 25. Line widths then remain plain sums of
            // advances.
            if (kern != 0 && !pieces_.empty()) pieces_.back().advance += kern;
            pieces_.push_back({static_cast<float>(g->advance), cp == ' ' || cp == '\t', false});
            info_.push_back({*g, kNoSprite, run.color});
            previous = cp;
        }
    }
    return true;
}

void TextRenderer::Draw(const DrawCommand& command, std::span<const TextRun> runs, PixelRect rect,
                        float scale, const SpriteSet& sprites, AtlasPage& atlas, GeometryBatch& batch,
                        const std::function<void()>& flush) {
    const int pixels = static_cast<int>(std::lround(command.fontSize * scale));
    if (pixels < 2 || runs.empty()) return;
    // The regular face sets line height and ascent for the whole block, so bold runs share its
    // baselines.
    SizedFont* font = Font(pixels, false);
    if (!font) return;
    // A reset of the glyph space in the middle invalidates what was gathered; the second try has room.
    if (!Layout(runs, pixels, sprites, atlas, flush) && !Layout(runs, pixels, sprites, atlas, flush)) return;

    // A width of 0 means no limit, leaving only the newlines to break lines.
    std::vector<TextLine> lines = BreakLines(pieces_, command.wrap ? rect.w : 0);
    const int skip = font->lineSkip();
    const int ascent = font->ascent();
    const float blockHeight = static_cast<float>(skip) * static_cast<float>(lines.size());
    float top = rect.y;
    // Two lines of 20 pixels in a rectangle 100 high start 30 down when centred and 60 down at the
    // bottom. A block taller than the rectangle gives a negative offset and sticks out above it.
    if (command.valign == TextVAlign::Middle) top += (rect.h - blockHeight) * 0.5f;
    if (command.valign == TextVAlign::Bottom) top += rect.h - blockHeight;

    // Taken after Layout, whose flush may have changed what the batch holds; from here on the
    // vertices belong to this text alone.
    const size_t firstVertex = batch.vertices().size();
    // One pass over the laid-out pieces, moved by `shift` and, when `tint` is given, all in that colour
    // (times each piece's alpha).
    auto pass = [&](Vector2 shift, const Color* tint) {
        for (size_t l = 0; l < lines.size(); ++l) {
            const TextLine& line = lines[l];
            float x = rect.x;
            if (command.align == TextAlign::Center) x += (rect.w - line.width) * 0.5f;
            if (command.align == TextAlign::Right) x += rect.w - line.width;
            // Whole pixels for the pen: glyph bitmaps then land texel on pixel, which keeps them sharp.
            float pen = std::round(x) + shift.x;
            const float baseline =
                std::round(top) + static_cast<float>(skip * static_cast<int>(l) + ascent) + shift.y;
            for (int i = line.begin; i < line.end; ++i) {
                const Piece& p = info_[i];
                const Color c = tint ? Color{tint->r, tint->g, tint->b, tint->a * p.color.a} : p.color;
                if (p.sprite != kNoSprite) {
                    const SpriteSet::Sprite* s = sprites.Get(p.sprite);
                    float size = pixels * kIconScale;
                    float aspect = s->size.y > 0 ? s->size.x / s->size.y : 1;
                    PixelRect r{pen + pixels * kIconMargin, baseline - pixels * kIconCentre - size * 0.5f,
                                size * aspect, size};
                    batch.Sprite(r, s->uv[SpriteSet::LevelFor(*s, size)], c);
                } else if (p.glyph.w > 0) {
                    PixelRect r{pen + static_cast<float>(p.glyph.x), baseline + static_cast<float>(p.glyph.y),
                                static_cast<float>(p.glyph.w), static_cast<float>(p.glyph.h)};
                    batch.Sprite(r, p.glyph.uv, c);
                }
                // Advances for pieces that draw nothing as well, which is what makes spaces and
                // missing bitmaps take up room.
                pen += pieces_[i].advance;
            }
        }
    };
    if (command.outlineWidth > 0) {
        // The outline is the text stamped around itself in eight directions, under the text.
        const float w = std::max(1.0f, std::round(command.outlineWidth * scale));
        // 0.7071 is 1/√2, so the diagonal copies lie as far out as the straight ones: w = 2 gives
        // about 1.41 in each direction.
        const float d = w * 0.7071f;
        for (Vector2 shift : {Vector2{w, 0}, Vector2{-w, 0}, Vector2{0, w}, Vector2{0, -w}, Vector2{d, d},
                              Vector2{-d, d}, Vector2{d, -d}, Vector2{-d, -d}})
            pass(shift, &command.outlineColor);
    }
    // Comes last so that the text covers the inner parts of its outline copies.
    pass({0, 0}, nullptr);
    if (command.rotation != 0) {
        // Turns outline and text together about the middle of the rectangle, after they were laid
        // out upright on whole pixels.
        batch.Rotate(firstVertex, {rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f}, command.rotation);
    }
}

}  // namespace lw
