// The parts of the SDL platform that are plain logic: line breaking, atlas packing, UTF-8, haptic timing,
// the anti-aliasing geometry and how the painter batches shapes. None of these needs a display.
#if LW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/draw/AtlasPacker.h"
#include "platform/draw/BatchPainter.h"
#include "platform/draw/GeometryBatch.h"
#include "platform/draw/SpriteSet.h"
#include "platform/draw/TextLayout.h"
#include "platform/draw/TextRenderer.h"
#include "platform/sdl/SdlHaptics.h"

namespace lw {
namespace {

// "w" is a 10-wide piece, " " a 5-wide space, "|" a forced break.
std::vector<TextPiece> Pieces(const std::string& s) {
    std::vector<TextPiece> out;
    for (char c : s)
        out.push_back(c == ' '   ? TextPiece{5, true, false}
                      : c == '|' ? TextPiece{0, false, true}
                                 : TextPiece{10, false, false});
    return out;
}

// Whether p lies in triangle abc or on its edge, whichever way round the corners go.
bool InTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 p) {
    auto side = [](Vector2 u, Vector2 v, Vector2 q) {
        return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x);
    };
    const float s0 = side(a, b, p), s1 = side(b, c, p), s2 = side(c, a, p);
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

std::string Render(const std::string& s, const std::vector<TextLine>& lines) {
    std::string out;
    for (const TextLine& l : lines) {
        if (!out.empty()) out += '/';
        out += s.substr(l.begin, l.end - l.begin);
    }
    return out;
}

TEST(TextLayout, BreaksLinesAtSpacesAndOnlyInsideOverlongWords) {
    struct Case {
        const char* text;
        float width;
        const char* lines;     // what each line draws, '/' between lines
        float firstLineWidth;  // trailing spaces do not count
    };
    const Case cases[] = {
        {"ww ww", 0, "ww ww", 45},            // no limit: one line
        {"ww ww", 45, "ww ww", 45},           // fits exactly
        {"ww ww", 44, "ww/ww", 20},           // breaks at the space, which is dropped
        {"ww ww ww", 50, "ww ww/ww", 45},     // greedy: as much as fits on the first line
        {"wwwwww", 35, "www/www", 30},        // one word wider than the line breaks inside it
        {"ww wwwwww", 35, "ww/www/www", 20},  // a long word moves down first, then breaks
        {"ww|ww", 100, "ww/ww", 20},          // forced break
        {"ww||ww", 100, "ww//ww", 20},        // an empty line between two breaks
        {"ww   ", 20, "ww   ", 20},           // trailing spaces never push to a new line
        {"", 30, "", 0},
    };
    for (const Case& c : cases) {
        auto lines = BreakLines(Pieces(c.text), c.width);
        EXPECT_EQ(Render(c.text, lines), c.lines) << c.text << " in " << c.width;
        EXPECT_FLOAT_EQ(lines.front().width, c.firstLineWidth) << c.text << " in " << c.width;
    }
}

TEST(AtlasPacker, PlacesWithoutOverlapUntilFullAndRewindKeepsMarkedPictures) {
    AtlasPacker packer(64, 64, 1);
    std::vector<AtlasRect> placed;
    auto overlaps = [](const AtlasRect& a, const AtlasRect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    for (int i = 0; i < 4; ++i) placed.push_back(*packer.Place(30, 14));
    packer.Mark();
    const int markedHeight = packer.usedHeight();
    // Fill the rest with small pictures until it says no.
    int small = 0;
    while (auto r = packer.Place(8, 8)) {
        placed.push_back(*r);
        ++small;
        ASSERT_LT(small, 100);
    }
    EXPECT_GT(small, 10);
    for (size_t i = 0; i < placed.size(); ++i) {
        const AtlasRect& a = placed[i];
        EXPECT_TRUE(a.x >= 1 && a.y >= 1 && a.x + a.w <= 63 && a.y + a.h <= 63) << i;
        for (size_t j = i + 1; j < placed.size(); ++j) {
            // With the padding each picture keeps a free pixel around it.
            AtlasRect b = placed[j];
            b = {b.x - 1, b.y - 1, b.w + 2, b.h + 2};
            EXPECT_FALSE(overlaps(a, b)) << i << " and " << j;
        }
    }
    EXPECT_FALSE(packer.Place(65, 1));
    EXPECT_TRUE(packer.FitsAfterRewind(62, 64 - markedHeight - 2));
    EXPECT_FALSE(packer.FitsAfterRewind(62, 64 - markedHeight - 1)) << "taller than the space below the mark";
    EXPECT_FALSE(packer.FitsAfterRewind(63, 1)) << "wider than the page with its padding";
    packer.Rewind();
    EXPECT_EQ(packer.usedHeight(), markedHeight);
    // After the rewind the space below the mark is handed out again, never the marked pictures' rows.
    auto again = packer.Place(8, 8);
    ASSERT_TRUE(again);
    EXPECT_GE(again->y, markedHeight);
}

TEST(Utf8, DecodesCharactersAndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> codepoints;
    };
    const Case cases[] = {
        {"A", {'A'}},
        {"\xC3\xA9", {0xE9}},                     // é
        {"\xE2\x80\x99s", {0x2019, 's'}},         // ’s
        {"\xF0\x9F\x92\xAA", {0x1F4AA}},          // four bytes
        {"\xC3", {0xFFFD}},                       // cut short
        {"\x80x", {0xFFFD, 'x'}},                 // stray continuation byte
        {"\xC0\xAF", {0xFFFD}},                   // overlong form of '/'
        {"\xED\xA0\x80", {0xFFFD}},               // a surrogate
        {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},  // broken sequence resyncs on the next byte
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        for (size_t i = 0; i < c.text.size();) got.push_back(NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.codepoints) << c.text;
    }
}

TEST(HapticPlayer, StartsEachPulseAfterTheOneBeforeAndItsPause) {
    HapticPattern pattern{{{1, 0, 0.1f, 0.05f}, {0, 1, 0.2f, 0}, {0.5f, 0.5f, 0.1f, 0}}};
    HapticPlayer player;
    player.Play(pattern);
    // Steps and how many pulses start within each: the first at once, the second 0.15 s later, the
    // third 0.2 s after that.
    struct Step {
        double seconds;
        size_t starts;
    };
    const Step steps[] = {{0, 1}, {0.1, 0}, {0.06, 1}, {0.1, 0}, {0.5, 1}, {1, 0}};
    size_t total = 0;
    for (const Step& s : steps) {
        auto started = player.Advance(s.seconds);
        EXPECT_EQ(started.size(), s.starts) << "after " << s.seconds;
        total += started.size();
    }
    EXPECT_EQ(total, 3u);
    EXPECT_FALSE(player.playing());

    // One long step catches up on every pulse, in order.
    player.Play(pattern);
    auto all = player.Advance(10);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].high, 1.0f);
    // The patterns the game asks for all play something.
    for (auto p : {HapticPattern::Selection(), HapticPattern::Light(), HapticPattern::Heavy(),
                   HapticPattern::Success(), HapticPattern::Failure()}) {
        ASSERT_FALSE(p.pulses.empty());
        for (const HapticPulse& pulse : p.pulses) EXPECT_GT(pulse.seconds, 0);
    }
}

TEST(GeometryBatch, SharedEdgesGetNoFringeSoTilesShowNoSeams) {
    // Two triangles making a square: the diagonal is inside, the four sides are outside.
    const Vector2 square[6] = {{0, 0}, {10, 0}, {10, 10}, {0, 0}, {10, 10}, {0, 10}};
    const Color colors[6] = {};
    GeometryBatch batch;
    batch.Triangles(square, colors, nullptr, 6);
    EXPECT_EQ(batch.indices().size(), 6u + 4 * 6);
    // Every fringe vertex lies outside the square, one pixel out, and is transparent.
    for (size_t i = 6; i < batch.vertices().size(); ++i) {
        const BatchVertex& v = batch.vertices()[i];
        EXPECT_EQ(v.color.a, 0);
        bool outside = v.position.x < 0 || v.position.x > 10 || v.position.y < 0 || v.position.y > 10;
        EXPECT_TRUE(outside) << v.position.x << "," << v.position.y;
    }

    // Two separate triangles that only touch at a corner keep all six edges.
    const Vector2 apart[6] = {{0, 0}, {10, 0}, {0, 10}, {10, 0}, {20, 0}, {20, 10}};
    batch.Clear();
    batch.Triangles(apart, colors, nullptr, 6);
    EXPECT_EQ(batch.indices().size(), 6u + 6 * 6);
}

TEST(GeometryBatch, RoundedRectStaysInsideItsRectPlusHalfAPixelAndFadesOut) {
    GeometryBatch batch;
    const PixelRect r{10, 20, 100, 40};
    batch.RoundedRect(r, 12, Color(1, 0, 0, 1), 3, Color(0, 0, 1, 1));
    ASSERT_FALSE(batch.empty());
    int transparent = 0;
    for (const BatchVertex& v : batch.vertices()) {
        EXPECT_GE(v.position.x, r.x - 0.5f - 1e-3f);
        EXPECT_LE(v.position.x, r.x + r.w + 0.5f + 1e-3f);
        EXPECT_GE(v.position.y, r.y - 0.5f - 1e-3f);
        EXPECT_LE(v.position.y, r.y + r.h + 0.5f + 1e-3f);
        if (v.color.a == 0) {
            ++transparent;
            EXPECT_EQ(v.color.b, 255) << "the outer edge fades the rim colour, not the fill";
        }
    }
    EXPECT_GT(transparent, 8);
    // Radii larger than half the rect are clamped: a pill, not a bow tie.
    batch.Clear();
    batch.RoundedRect(r, 500, Color(1, 1, 1, 1));
    for (const BatchVertex& v : batch.vertices()) EXPECT_LE(v.position.y, r.y + r.h + 0.5f + 1e-3f);
    // Nothing for an empty rect or a clear colour.
    batch.Clear();
    batch.RoundedRect({0, 0, 0, 10}, 2, Color(1, 1, 1, 1));
    batch.RoundedRect({0, 0, 10, 10}, 2, Color(1, 1, 1, 0));
    EXPECT_TRUE(batch.empty());
}

TEST(GeometryBatch, RoundedRectFillCoversItsInsideOnceWithCornerFansAndAxisAlignedRectangles) {
    // The fill of a translucent panel must cover every pixel exactly once (twice would show darker, not at
    // all a hole), and only the corners may be fans: long slivers across a big panel cost a tiling
    // rasterizer in every tile they cross.
    struct Case {
        PixelRect r;
        float radius, border;
    };
    const Case cases[] = {
        {{30, 40, 1020, 330}, 24, 2},                           // the hero panel
        {{10, 20, 100, 40}, 12, 0},   {{0, 0, 60, 60}, 30, 3},  // a disc: the corners meet in the middle
        {{5, 5, 80, 20}, 4, 6},                                 // a rim wider than the corner radius
        {{0, 0, 50, 50}, 0.5f, 0},                              // nearly square corners
    };
    const Color fill(0.2f, 0.3f, 0.5f, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.r.w << "x" << c.r.h << " radius " << c.radius << " border " << c.border);
        GeometryBatch batch;
        batch.RoundedRect(c.r, c.radius, fill, c.border, Color(1, 1, 1, 1));
        const auto& v = batch.vertices();
        const auto& idx = batch.indices();
        const Rgba8 want = ToRgba8(fill);
        auto isFill = [&](int i) {
            const Rgba8 k = v[static_cast<size_t>(i)].color;
            return k.r == want.r && k.g == want.g && k.b == want.b && k.a == 255;
        };
        struct Tri {
            Vector2 a, b, d;
        };
        std::vector<Tri> tris;
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            if (!isFill(idx[t]) || !isFill(idx[t + 1]) || !isFill(idx[t + 2])) continue;
            const Vector2 a = v[static_cast<size_t>(idx[t])].position,
                          b = v[static_cast<size_t>(idx[t + 1])].position,
                          d = v[static_cast<size_t>(idx[t + 2])].position;
            // Where corners shrink to a point their fans have no area and draw nothing.
            if (std::fabs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) < 1e-6f) continue;
            tris.push_back({v[static_cast<size_t>(idx[t])].position,
                            v[static_cast<size_t>(idx[t + 1])].position,
                            v[static_cast<size_t>(idx[t + 2])].position});
        }
        ASSERT_FALSE(tris.empty());
        // Where the solid fill begins: past the rim and its fading edge into the fill, or half a pixel in.
        const float inset = c.border > 0 ? std::max(0.5f, c.border - 0.5f) + 1 : 0.5f;
        const float radius = std::min(c.radius, std::min(c.r.w, c.r.h) * 0.5f);
        const float rad = std::max(radius - inset, 0.0f);
        const float cx0 = c.r.x + std::max(radius, inset), cx1 = c.r.x + c.r.w - std::max(radius, inset);
        const float cy0 = c.r.y + std::max(radius, inset), cy1 = c.r.y + c.r.h - std::max(radius, inset);
        auto distanceOutside = [&](Vector2 p) {
            // Signed distance of p outside the inset rounded rectangle (negative inside).
            const float dx = std::max({cx0 - p.x, p.x - cx1, 0.0f}),
                        dy = std::max({cy0 - p.y, p.y - cy1, 0.0f});
            if (dx > 0 && dy > 0) return std::sqrt(dx * dx + dy * dy) - rad;
            if (dx > 0 || dy > 0) return std::max(dx, dy) - rad;
            return -std::min({p.x - cx0, cx1 - p.x, p.y - cy0, cy1 - p.y}) - rad;
        };
        auto covers = [](const Tri& t, Vector2 p) { return InTriangle(t.a, t.b, t.d, p); };
        int wrong = 0;
        const float step = std::max(c.r.w, c.r.h) / 97.0f;  // off any vertex's grid
        for (float y = c.r.y + 0.013f; y < c.r.y + c.r.h; y += step) {
            for (float x = c.r.x + 0.017f; x < c.r.x + c.r.w; x += step) {
                const float d = distanceOutside({x, y});
                // Chords cut inside the true arc by a fifth of a pixel at most.
                if (std::fabs(d) < 0.25f) continue;
                int n = 0;
                for (const Tri& t : tris) n += covers(t, {x, y}) ? 1 : 0;
                if (n != (d < 0 ? 1 : 0) && ++wrong < 5)
                    ADD_FAILURE() << x << "," << y << " covered " << n << " times";
            }
        }
        EXPECT_EQ(wrong, 0);
        // Every fill triangle is either inside one corner's square or half of an axis-aligned rectangle.
        for (const Tri& t : tris) {
            const float w = std::max({t.a.x, t.b.x, t.d.x}) - std::min({t.a.x, t.b.x, t.d.x});
            const float h = std::max({t.a.y, t.b.y, t.d.y}) - std::min({t.a.y, t.b.y, t.d.y});
            auto axisAligned = [](Vector2 p, Vector2 q) { return p.x == q.x || p.y == q.y; };
            const int aligned = axisAligned(t.a, t.b) + axisAligned(t.b, t.d) + axisAligned(t.d, t.a);
            EXPECT_TRUE((w <= rad + 1e-3f && h <= rad + 1e-3f) || aligned >= 2)
                << "a " << w << "x" << h << " sliver";
        }
    }
}

// Keeps what the painter hands over instead of drawing it.
struct RecordingTarget : BatchTarget {
    struct Batch {
        std::vector<BatchVertex> vertices;
        bool textured = false;
        std::vector<int> indices;
        bool opaque = false;
    };
    std::vector<Batch> batches;
    void Submit(const GeometryBatch& batch, bool textured) override {
        batches.push_back({batch.vertices(), textured, batch.indices()});
    }
    void SubmitOpaque(const GeometryBatch& batch) override {
        Submit(batch, false);
        batches.back().opaque = true;
    }
    void SetClip(const PixelClip&) override {}
    void BlurBelow(float) override {}
};

// A painter over an atlas of the generated shapes alone; canvas pixels are output pixels.
class BatchPainterTest : public testing::Test {
protected:
    void SetUp() override {
        atlas.Reset(1024, [](int, int, int, int, const uint32_t*) {});
        std::string error;
        ASSERT_TRUE(sprites.Build(atlas, {}, error)) << error;
        painter.SetViewport({0, 0, 1080, 1920}, {0, 0, 1080, 1920}, 1);
    }
    AtlasPage atlas;
    SpriteSet sprites;
    TextRenderer text;
    BatchPainter painter{sprites, text, atlas};
};

TEST_F(BatchPainterTest, DiscsAndRoundedRectsDrawFromTheAtlasDiscWhereThatLooksTheSameElseAsGeometry) {
    const SpriteSet::Sprite* disc = sprites.Get(sprites.Find("ui/circle"));
    ASSERT_TRUE(disc);

    const Color opaque = Color::Rgb(0x5877B8), translucent = Color::Rgb(0x5877B8, 0.6f);
    const Color rim = Color::Rgb(0xF2F4F8, 0.85f);
    using K = DrawCommand::Kind;
    struct Case {
        const char* what;
        K kind;
        Vector2 size;
        float radius;  // rounded rects; an ellipse's is half its width
        Color fill;
        float border;
        int rimQuads, fillQuads;  // both 0: drawn as geometry
    };
    const Case cases[] = {
        {"a token with a rim", K::Ellipse, {100, 100}, 0, opaque, 4, 1, 1},
        {"a token without a rim", K::Ellipse, {60, 60}, 0, opaque, 0, 0, 1},
        {"a translucent dot without a rim", K::Ellipse, {40, 40}, 0, translucent, 0, 0, 1},
        {"a rim that would show through a translucent fill", K::Ellipse, {100, 100}, 0, translucent, 4, 0, 0},
        {"larger than the disc's raster: its edge would blur", K::Ellipse, {140, 140}, 0, opaque, 4, 0, 0},
        {"an oval", K::Ellipse, {100, 60}, 0, opaque, 0, 0, 0},
        {"a square rounded into a disc: four corners each", K::RoundedRect, {90, 90}, 45, opaque, 3, 4, 4},
        {"a slot: the rim's middle, under the fill, left out", K::RoundedRect, {90, 90}, 30, opaque, 3, 8, 9},
        {"a pill: no middle row", K::RoundedRect, {120, 90}, 45, opaque, 3, 6, 6},
        {"a translucent bar without a rim", K::RoundedRect, {300, 40}, 12, translucent, 0, 0, 9},
        {"a translucent panel with a rim", K::RoundedRect, {300, 200}, 24, translucent, 2, 0, 0},
        {"corners sharper than a pixel", K::RoundedRect, {90, 90}, 0.5f, opaque, 0, 0, 0},
        {"a rim wider than the corner: the fill's corner is sharp",
         K::RoundedRect,
         {90, 90},
         4,
         opaque,
         6,
         0,
         0},
        {"corners too large for the raster", K::RoundedRect, {400, 400}, 80, opaque, 0, 0, 0},
    };
    const float widen = disc->size.x / (disc->size.x - 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderList list;
        auto& e = list.Add(c.kind);
        const Vector2 at{200, 300};
        e.rect = {at.x, at.y, c.size.x, c.size.y};
        e.radius = c.radius;
        e.color = c.fill;
        e.borderWidth = c.border;
        e.borderColor = rim;
        RecordingTarget target;
        painter.Begin(target);
        painter.Paint(list, 0, list.size());
        painter.Flush();
        ASSERT_EQ(target.batches.size(), 1u);
        const auto& batch = target.batches[0];
        if (c.rimQuads + c.fillQuads == 0) {
            // Rings of flat colour, sampling only the white texel.
            EXPECT_GT(batch.vertices.size(), 8u);
            for (const BatchVertex& v : batch.vertices) {
                EXPECT_EQ(v.uv.x, sprites.whiteUv().x);
                EXPECT_EQ(v.uv.y, sprites.whiteUv().y);
            }
            continue;
        }
        EXPECT_TRUE(batch.textured);
        ASSERT_EQ(batch.vertices.size(), 4u * (c.rimQuads + c.fillQuads));
        // The raster's disc ends a pixel inside it, so a corner's piece reaches past the rect by that share
        // of the radius and the disc's edge lands on the rect's edge.
        const float radius = c.kind == K::Ellipse ? c.size.x * 0.5f : c.radius;
        auto expectCorner = [&](const BatchVertex& v, float inset, float r, Rgba8 color) {
            EXPECT_NEAR(v.position.x, at.x + inset + r - r * widen, 1e-3f);
            EXPECT_NEAR(v.position.y, at.y + inset + r - r * widen, 1e-3f);
            EXPECT_EQ(v.color.a, color.a);
            EXPECT_EQ(v.color.b, color.b);
        };
        // Rim underneath, fill on top and smaller by the rim's width.
        if (c.rimQuads > 0) expectCorner(batch.vertices[0], 0, radius, ToRgba8(rim));
        const float inset = c.rimQuads > 0 ? c.border : 0;
        expectCorner(batch.vertices[4 * c.rimQuads], inset, radius - inset, ToRgba8(c.fill));
        // Every corner samples the disc's picture.
        for (const BatchVertex& v : batch.vertices) {
            bool inDisc = false;
            for (int l = 0; l < disc->levels; ++l) {
                const UvRect& uv = disc->uv[l];
                inDisc |= v.uv.x >= uv.u0 && v.uv.x <= uv.u1 && v.uv.y >= uv.v0 && v.uv.y <= uv.v1;
            }
            EXPECT_TRUE(inDisc) << v.uv.x << "," << v.uv.y;
        }
    }
}

TEST_F(BatchPainterTest, ARadialFillCoversItsSweepOnceWithRectanglesAndAtMostOneSlantedTriangle) {
    const SpriteId white = sprites.Find("ui/white");
    ASSERT_NE(white, kNoSprite);

    struct Case {
        float amount;
        bool clockwise;
        Vector2 size;
    };
    const Case cases[] = {
        {0.1f, true, {100, 100}},  {0.125f, true, {100, 100}}, {0.2f, true, {100, 100}},
        {0.25f, true, {100, 100}}, {0.55f, true, {100, 100}},  {0.85f, true, {100, 100}},
        {0.3f, false, {100, 100}}, {0.7f, false, {160, 60}},   {0.05f, true, {160, 60}},
        {0.95f, false, {60, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "amount " << c.amount << (c.clockwise ? " clockwise " : " anticlockwise ") << c.size.x
                     << "x" << c.size.y);
        RenderList list;
        auto& pie = list.Add(DrawCommand::Kind::Sprite);
        pie.sprite = white;
        pie.rect = {200, 300, c.size.x, c.size.y};
        pie.fill = FillMethod::Radial360;
        pie.fillAmount = c.amount;
        pie.fillClockwise = c.clockwise;
        RecordingTarget target;
        painter.Begin(target);
        painter.Paint(list, 0, list.size());
        painter.Flush();
        ASSERT_EQ(target.batches.size(), 1u);
        const auto& b = target.batches[0];
        struct Tri {
            Vector2 p[3];
        };
        std::vector<Tri> tris;
        int slanted = 0;
        for (size_t t = 0; t + 2 < b.indices.size(); t += 3) {
            Tri tri;
            for (int k = 0; k < 3; ++k) {
                const BatchVertex& v = b.vertices[static_cast<size_t>(b.indices[t + k])];
                tri.p[k] = v.position;
            }
            tris.push_back(tri);
            // Rectangles' halves and the wedge where the sweep ends have two sides along the axes.
            int aligned = 0;
            for (int k = 0; k < 3; ++k) {
                const Vector2 a = tri.p[k], d = tri.p[(k + 1) % 3];
                aligned += (a.x == d.x || a.y == d.y) ? 1 : 0;
            }
            slanted += aligned >= 2 ? 0 : 1;
        }
        EXPECT_EQ(slanted, 0) << "every piece has two sides along the axes";
        // Right triangles other than a rectangle's halves: at most the one where the sweep ends.
        int wedges = 0;
        for (size_t t = 0; t < tris.size(); ++t) {
            // A rectangle's two halves come one after the other and share their diagonal; a wedge has no
            // such partner.
            bool partnered = false;
            for (size_t u = 0; u < tris.size() && !partnered; ++u) {
                if (u == t) continue;
                int shared = 0;
                for (const Vector2& a : tris[t].p)
                    for (const Vector2& d : tris[u].p) shared += (a.x == d.x && a.y == d.y) ? 1 : 0;
                partnered = shared == 2 && (t / 2 == u / 2);
            }
            wedges += partnered ? 0 : 1;
        }
        EXPECT_LE(wedges, 1);

        // Every point whose angle from the top, turning the fill's way, is inside the sweep is covered
        // once; every other point not at all.
        const Vector2 centre{200 + c.size.x / 2, 300 + c.size.y / 2};
        auto covers = [](const Tri& t, Vector2 q) { return InTriangle(t.p[0], t.p[1], t.p[2], q); };
        int wrong = 0;
        for (float y = 300.37f; y < 300 + c.size.y; y += 2.9f) {
            for (float x = 200.41f; x < 200 + c.size.x; x += 2.9f) {
                const float dx = x - centre.x, dy = y - centre.y;
                float turn = std::atan2(c.clockwise ? dx : -dx, -dy) / (2 * Mathf::PI);
                if (turn < 0) turn += 1;
                const float distance = std::hypot(dx, dy);
                // Points within half a pixel of the start or end ray lie on a piece's edge: either way is
                // right.
                const float sweepEnd = c.amount * 2 * Mathf::PI;
                const float fromStart = std::fabs(std::sin(turn * 2 * Mathf::PI)) * distance;
                const float toEnd = std::fabs(std::sin(turn * 2 * Mathf::PI - sweepEnd)) * distance;
                if (fromStart < 0.5f || toEnd < 0.5f) continue;
                int n = 0;
                for (const Tri& t : tris) n += covers(t, {x, y}) ? 1 : 0;
                const int want = turn < c.amount ? 1 : 0;
                if (n != want && ++wrong < 4)
                    ADD_FAILURE() << x << "," << y << " covered " << n << ", not " << want;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(BatchPainterTest, OpaqueBlocksGoOutWithoutBlendingAndKeepOnlyTheFringesNoLaterBlockCovers) {
    painter.SetOwnBatchArea(30000);
    painter.SetOpaqueRuns(true);

    // A map of isometric blocks back to front, as the world draws its tiles: top face and two sides.
    auto block = [](RenderList& list, Vector2 c, Color top, float alpha) {
        const Vector2 n{c.x, c.y - 31}, e{c.x + 62, c.y}, s{c.x, c.y + 31}, w{c.x - 62, c.y}, down{0, 34};
        auto& cmd = list.Add(DrawCommand::Kind::Triangles);
        cmd.color = Color(1, 1, 1, alpha);
        for (Vector2 p : {n, e, s, n, s, w}) list.AddVertex(cmd, p, top);
        for (Vector2 p : {w, s, s + down, w, s + down, w + down})
            list.AddVertex(cmd, p, Color(top.r * 0.7f, top.g * 0.7f, top.b * 0.7f));
        for (Vector2 p : {s, e, e + down, s, e + down, s + down})
            list.AddVertex(cmd, p, Color(top.r * 0.5f, top.g * 0.5f, top.b * 0.5f));
    };
    struct Case {
        const char* what;
        int side;
        float alpha;
        bool opaqueBatch;
    };
    const Case cases[] = {
        {"a 4 x 4 map", 4, 1, true},
        {"a 9 x 9 map goes out in two pieces", 9, 1, true},
        {"a translucent map blends as before", 4, 0.5f, false},
        {"a lone block is not worth two batches", 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderList list;
        for (int sum = 0; sum <= 2 * (c.side - 1); ++sum)
            for (int i = 0; i < c.side; ++i) {
                const int j = sum - i;
                if (j < 0 || j >= c.side) continue;
                block(list, {540.0f + (i - j) * 62.0f, 700.0f + (i + j) * 31.0f},
                      (i + j) % 2 ? Color::Rgb(0x7CC46A) : Color::Rgb(0xC9A56E), c.alpha);
            }
        RecordingTarget target;
        painter.Begin(target);
        painter.Paint(list, 0, list.size());
        painter.Flush();
        ASSERT_FALSE(target.batches.empty());
        if (!c.opaqueBatch) {
            for (const auto& b : target.batches) EXPECT_FALSE(b.opaque);
            continue;
        }
        // Pieces of at most 64 blocks, each its faces without blending and then its fringes.
        ASSERT_EQ(target.batches.size() % 2, 0u);
        auto covers = [](const DrawVertex* v, Vector2 x) {
            return InTriangle(v[0].position, v[1].position, v[2].position, x);
        };
        const auto commands = list.commands();
        size_t first = 0;
        for (size_t b = 0; b < target.batches.size(); b += 2) {
            const auto& faces = target.batches[b];
            EXPECT_TRUE(faces.opaque);
            EXPECT_FALSE(target.batches[b + 1].opaque);
            for (const BatchVertex& v : faces.vertices) EXPECT_EQ(v.color.a, 255);
            const size_t blocks = faces.vertices.size() / 18, last = first + blocks;
            EXPECT_LE(blocks, 64u);
            ASSERT_LE(last, commands.size());
            // Independently: every block's fringes as a lone block would have them, and whether a later
            // block of the same piece covers the fringe's outer middle (the next piece's faces are drawn
            // after these fringes, in painter's order).
            std::vector<Vector2> shown, drawn;
            for (size_t k = first; k < last; ++k) {
                const auto vertices = list.vertices(commands[k]);
                std::vector<Vector2> positions;
                std::vector<Color> colors;
                for (const DrawVertex& v : vertices)
                    positions.push_back(v.position), colors.push_back(v.color);
                GeometryBatch alone;
                alone.Triangles(positions.data(), colors.data(), nullptr, static_cast<int>(positions.size()));
                const auto& av = alone.vertices();
                for (size_t f = positions.size(); f + 1 < av.size(); f += 2) {
                    const Vector2 outer = (av[f].position + av[f + 1].position) * 0.5f;
                    bool hidden = false;
                    for (size_t later = k + 1; later < last && !hidden; ++later) {
                        const auto lv = list.vertices(commands[later]);
                        for (size_t t = 0; t + 2 < lv.size() && !hidden; t += 3)
                            hidden = covers(&lv[t], outer);
                    }
                    if (!hidden) shown.push_back(outer);
                }
            }
            const auto& fv = target.batches[b + 1].vertices;
            for (size_t f = 0; f + 3 < fv.size(); f += 4) {
                ASSERT_EQ(fv[f + 2].color.a, 0);
                drawn.push_back((fv[f + 2].position + fv[f + 3].position) * 0.5f);
            }
            // The map's outline keeps its fringes; those under later blocks are gone.
            EXPECT_LT(drawn.size(), blocks * 6);
            EXPECT_EQ(drawn.size(), shown.size());
            for (Vector2 d : drawn) {
                bool expected = false;
                for (Vector2 e : shown)
                    expected |= std::fabs(d.x - e.x) < 1e-3f && std::fabs(d.y - e.y) < 1e-3f;
                EXPECT_TRUE(expected) << "a fringe at " << d.x << "," << d.y << " lies under a later block";
            }
            first = last;
        }
        EXPECT_EQ(first, commands.size()) << "every block drawn";
        EXPECT_EQ(target.batches.size(), c.side * c.side > 64 ? 4u : 2u);
    }
}

TEST(SpriteSet, SmallDrawsSampleTheSmallerRasters) {
    SpriteSet::Sprite icon;
    icon.size = {128, 128};
    icon.levels = 3;
    struct Case {
        float pixels;
        int level;
    };
    const Case cases[] = {{200, 0}, {128, 0}, {65, 0}, {64, 1}, {40, 1}, {32, 2}, {10, 2}};
    for (const Case& c : cases) EXPECT_EQ(SpriteSet::LevelFor(icon, c.pixels), c.level) << c.pixels;
    SpriteSet::Sprite single;
    single.size = {50, 50};
    EXPECT_EQ(SpriteSet::LevelFor(single, 4), 0);
}

TEST(SpriteSet, GeneratedShapesHaveSoftEdgesAndHalvingAveragesCoverage) {
    Picture circle = MakeCircle(64);
    EXPECT_EQ(circle.Alpha(32, 32), 255);
    EXPECT_EQ(circle.Alpha(0, 0), 0);
    // Somewhere on the rim the coverage is partial: the edge is anti-aliased.
    bool partial = false;
    for (int x = 0; x < 64; ++x) partial |= circle.Alpha(x, 32) > 0 && circle.Alpha(x, 32) < 255;
    EXPECT_TRUE(partial);

    Picture rounded = MakeRoundedSquare(8);
    EXPECT_EQ(rounded.w, 18);
    EXPECT_EQ(rounded.Alpha(0, 0), 0);    // corner cut
    EXPECT_EQ(rounded.Alpha(0, 9), 255);  // straight edge full
    Picture checker(2, 2);
    checker.SetAlpha(0, 0, 1);
    checker.SetAlpha(1, 1, 1);
    EXPECT_EQ(HalfSize(checker).Alpha(0, 0), 128);
}

}  // namespace
}  // namespace lw

#endif  // LW_HAS_WINDOW
