#include "platform/draw/BatchPainter.h"

#include <algorithm>
#include <cmath>

namespace lw {

PixelClip Intersect(const PixelClip& a, const PixelClip& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0 || x1 <= x0 || y1 <= y0) return {a.x, a.y, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

void BatchPainter::SetViewport(const Rect& viewport, const PixelClip& pixels, float scale) {
    viewport_ = viewport;
    viewportPixels_ = pixels;
    scale_ = scale;
}

void BatchPainter::Begin(BatchTarget& target) {
    target_ = &target;
    batch_.Clear();
    batch_.SetWhiteUv(sprites_.whiteUv());
    textured_ = true;
    opaque_ = false;
    discSprite_ = sprites_.Find("ui/circle");
    clips_.assign(1, viewportPixels_);
    target_->SetClip(clips_.back());
}

void BatchPainter::Flush() {
    if (batch_.empty() || !target_) return;
    if (opaque_) {
        target_->SubmitOpaque(batch_);
    } else {
        target_->Submit(batch_, textured_);
    }
    batch_.Clear();
}

void BatchPainter::Cover(Color color) {
    Use(false, viewport_.width * viewport_.height);
    batch_.Solid({viewport_.x, viewport_.y, viewport_.width, viewport_.height}, color, color);
}

PixelRect BatchPainter::ToPixels(const Rect& c) const {
    return {viewport_.x + c.x * scale_, viewport_.y + c.y * scale_, c.width * scale_, c.height * scale_};
}

Vector2 BatchPainter::ToPixels(Vector2 c) const {
    return {viewport_.x + c.x * scale_, viewport_.y + c.y * scale_};
}

void BatchPainter::Use(bool textured, float area) {
    if (opaque_) {
        Flush();
        opaque_ = false;
    }
    if (textured || ownBatchArea_ <= 0) {
        if (!textured_) {
            Flush();
            textured_ = true;
        }
        return;
    }
    // Sampling the atlas's white texel costs more per pixel than plain colour in software rasterizers
    // (Mesa's llvmpipe, SDL's own), so big flat shapes get a batch without texture. Small ones ride
    // along in the textured batch rather than cost a draw call of their own.
    if (textured_ && (batch_.empty() || area >= ownBatchArea_)) {
        Flush();
        textured_ = false;
    }
}

void BatchPainter::Paint(const RenderList& list, size_t begin, size_t end) {
    const auto commands = list.commands();
    for (size_t i = begin; i < end; ++i) {
        const DrawCommand& c = commands[i];
        switch (c.kind) {
            case DrawCommand::Kind::Triangles:
                if (opaqueRuns_ && IsOpaqueFlat(list, c)) {
                    const size_t after = PaintOpaqueRun(list, i, end);
                    if (after > i) {
                        i = after - 1;
                        break;
                    }
                }
                DrawTriangles(list, c);
                break;
            case DrawCommand::Kind::RoundedRect: {
                PixelRect r = ToPixels(c.rect);
                if (DrawRoundedFromDisc(c, r)) break;
                Use(false, r.w * r.h);
                batch_.RoundedRect(r, c.radius * scale_, c.color, c.borderWidth * scale_, c.borderColor);
                break;
            }
            case DrawCommand::Kind::Ellipse: {
                PixelRect r = ToPixels(c.rect);
                if (DrawDisc(c, r)) break;
                Use(false, r.w * r.h);
                batch_.Ellipse({r.x + r.w * 0.5f, r.y + r.h * 0.5f}, {r.w * 0.5f, r.h * 0.5f}, c.color,
                               c.borderWidth * scale_, c.borderColor);
                break;
            }
            case DrawCommand::Kind::Sprite:
                DrawSprite(c);
                break;
            case DrawCommand::Kind::Text:
                Use(true, 0);
                text_.Draw(c, list.runs(c), ToPixels(c.rect), scale_, sprites_, atlas_, batch_,
                           [this] { Flush(); });
                break;
            case DrawCommand::Kind::PushClip: {
                Flush();
                PixelRect r = ToPixels(c.rect);
                int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
                int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
                clips_.push_back(Intersect(clips_.back(), PixelClip{x0, y0, x1 - x0, y1 - y0}));
                target_->SetClip(clips_.back());
                break;
            }
            case DrawCommand::Kind::PopClip:
                Flush();
                if (clips_.size() > 1) clips_.pop_back();
                target_->SetClip(clips_.back());
                break;
            case DrawCommand::Kind::Backdrop:
                Flush();
                if (c.radius > 0) target_->BlurBelow(c.radius * scale_);
                Cover(c.color);
                break;
        }
    }
}

bool BatchPainter::DrawDisc(const DrawCommand& c, PixelRect r) {
    // A round token's disc and rim as geometry is some two hundred thin triangles, which a software
    // rasterizer pays for one by one; the atlas's smooth disc draws it as one quad for the rim and one
    // for the fill laid over it. Only where that is the same picture: a fill the rim cannot show through,
    // a disc no larger than the atlas's largest raster (so its edge stays as sharp as the geometry's) and
    // no more oval than a token's.
    if (discSprite_ == kNoSprite) return false;
    const SpriteSet::Sprite* s = sprites_.Get(discSprite_);
    const float longest = std::max(r.w, r.h), shortest = std::min(r.w, r.h);
    const bool rim = c.borderWidth > 0 && c.borderColor.a > 0;
    if (!s || (rim && c.color.a < 1) || longest > s->size.x || shortest <= 0 || longest > 1.25f * shortest) {
        return false;
    }
    // The raster's disc stops a pixel short of its edge: widen the quad so the disc's edge lies on ours.
    const float widen = s->size.x / (s->size.x - 2);
    auto disc = [&](float inset, Color color) {
        const float w = (r.w - 2 * inset) * 0.5f, h = (r.h - 2 * inset) * 0.5f;
        if (w <= 0 || h <= 0 || color.a <= 0) return;
        const Vector2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        const UvRect& uv = s->uv[SpriteSet::LevelFor(*s, 2 * std::max(w, h) * widen)];
        batch_.Sprite({centre.x - w * widen, centre.y - h * widen, 2 * w * widen, 2 * h * widen}, uv, color);
    };
    Use(true, 0);
    if (rim) disc(0, c.borderColor);
    disc(rim ? c.borderWidth * scale_ : 0, c.color);
    return true;
}

bool BatchPainter::DrawRoundedFromDisc(const DrawCommand& c, PixelRect r) {
    // The same trade for rounded rectangles (slots, bars, buttons, the world's tokens): nine quads that
    // take their corners from the disc's quarters and their edges from the disc's middle row and column,
    // so corners and edges fade as the disc's edge does. A rim is the same shape in the rim's colour
    // under the fill. Translucent fills over a rim, corners sharper than a pixel or too large for the
    // raster stay geometry.
    if (discSprite_ == kNoSprite || r.w <= 0 || r.h <= 0) return false;
    const SpriteSet::Sprite* s = sprites_.Get(discSprite_);
    const float radius = std::clamp(c.radius * scale_, 0.0f, std::min(r.w, r.h) * 0.5f);
    const float border = c.borderWidth * scale_;
    const bool rim = border > 0 && c.borderColor.a > 0;
    const float widen = s ? s->size.x / (s->size.x - 2) : 1;
    const PixelRect inner{r.x + border, r.y + border, r.w - 2 * border, r.h - 2 * border};
    const bool hasInner = !rim || (inner.w > 0 && inner.h > 0);
    const float innerRadius = rim ? radius - border : radius;
    if (!s || (rim && c.color.a < 1) || radius < 1 || (hasInner && innerRadius < 1) ||
        2 * radius * widen > s->size.x) {
        return false;
    }
    // `keep`: how far in from the outer edge the pieces along the edges must reach (the rest lies under an
    // opaque fill); infinite draws all nine.
    auto slice = [&](PixelRect q, float rad, Color color, float keep) {
        if (color.a <= 0) return;
        const float out = rad * widen;
        const UvRect& uv = s->uv[SpriteSet::LevelFor(*s, 2 * out)];
        const float um = (uv.u0 + uv.u1) * 0.5f, vm = (uv.v0 + uv.v1) * 0.5f;
        const float xs[4] = {q.x + rad - out, q.x + rad, q.x + q.w - rad, q.x + q.w - rad + out};
        const float ys[4] = {q.y + rad - out, q.y + rad, q.y + q.h - rad, q.y + q.h - rad + out};
        const float us[4] = {uv.u0, um, um, uv.u1};
        const float vs[4] = {uv.v0, vm, vm, uv.v1};
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                float x0 = xs[x], x1 = xs[x + 1], y0 = ys[y], y1 = ys[y + 1];
                float u0 = us[x], u1 = us[x + 1], v0 = vs[y], v1 = vs[y + 1];
                if (x == 1 && y == 1 && keep < rad) continue;  // wholly under the fill
                // An edge piece is cut back to the band along its edge; texture coordinates follow.
                auto cut = [](float& a, float& b, float& ta, float& tb, float limit, bool fromStart) {
                    if (b - a <= 0) return;
                    if (fromStart && limit < b) {
                        tb = ta + (limit - a) / (b - a) * (tb - ta);
                        b = limit;
                    } else if (!fromStart && limit > a) {
                        ta = tb - (b - limit) / (b - a) * (tb - ta);
                        a = limit;
                    }
                };
                if (x == 1 && y == 0) cut(y0, y1, v0, v1, q.y + keep, true);
                if (x == 1 && y == 2) cut(y0, y1, v0, v1, q.y + q.h - keep, false);
                if (y == 1 && x == 0) cut(x0, x1, u0, u1, q.x + keep, true);
                if (y == 1 && x == 2) cut(x0, x1, u0, u1, q.x + q.w - keep, false);
                const float w = x1 - x0, h = y1 - y0;
                if (w <= 0 || h <= 0) continue;
                batch_.Sprite({x0, y0, w, h}, {u0, v0, u1, v1}, color);
            }
        }
    };
    constexpr float kEverything = 1e30f;
    Use(true, 0);
    // The fill is opaque wherever there is a rim: under it only the rim's band and the fill's fading edge
    // show, two pixels past the rim.
    if (rim) slice(r, radius, c.borderColor, hasInner ? border + 2 : kEverything);
    if (hasInner) slice(rim ? inner : r, innerRadius, c.color, kEverything);
    return true;
}

void BatchPainter::DrawSprite(const DrawCommand& c) {
    PixelRect r = ToPixels(c.rect);
    if (r.w <= 0 || r.h <= 0) return;
    const SpriteSet::Sprite* s = sprites_.Get(c.sprite);
    if (!s) {
        // No sprite: a plain tinted rectangle, as an image without a picture shows.
        Use(false, r.w * r.h);
        Vector2 w = sprites_.whiteUv();
        batch_.Sprite(r, {w.x, w.y, w.x, w.y}, c.color, c.rotation);
        return;
    }
    Use(true, 0);
    const size_t firstVertex = batch_.vertices().size();
    if (c.slice > 0 && c.fill == FillMethod::None) {
        const UvRect& uv = s->uv[0];
        float border = std::min({c.slice * scale_, r.w * 0.5f, r.h * 0.5f});
        float ub = c.slice / s->size.x * (uv.u1 - uv.u0), vb = c.slice / s->size.y * (uv.v1 - uv.v0);
        const float xs[4] = {r.x, r.x + border, r.x + r.w - border, r.x + r.w};
        const float ys[4] = {r.y, r.y + border, r.y + r.h - border, r.y + r.h};
        const float us[4] = {uv.u0, uv.u0 + ub, uv.u1 - ub, uv.u1};
        const float vs[4] = {uv.v0, uv.v0 + vb, uv.v1 - vb, uv.v1};
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                batch_.Sprite({xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]},
                              {us[x], vs[y], us[x + 1], vs[y + 1]}, c.color);
            }
        }
        if (c.rotation != 0) batch_.Rotate(firstVertex, {r.x + r.w * 0.5f, r.y + r.h * 0.5f}, c.rotation);
        return;
    }
    UvRect uv = s->uv[SpriteSet::LevelFor(*s, std::max(r.w, r.h))];
    const float amount = Mathf::Clamp01(c.fillAmount);
    switch (c.fill) {
        case FillMethod::None:
            batch_.Sprite(r, uv, c.color, c.rotation);
            break;
        case FillMethod::Horizontal: {
            PixelRect part = r;
            UvRect pu = uv;
            part.w = r.w * amount;
            if (c.fillFromEnd) {
                part.x = r.x + r.w - part.w;
                pu.u0 = uv.u1 - (uv.u1 - uv.u0) * amount;
            } else {
                pu.u1 = uv.u0 + (uv.u1 - uv.u0) * amount;
            }
            if (amount > 0) batch_.Sprite(part, pu, c.color);
            if (c.rotation != 0) batch_.Rotate(firstVertex, {r.x + r.w * 0.5f, r.y + r.h * 0.5f}, c.rotation);
            break;
        }
        case FillMethod::Vertical: {
            PixelRect part = r;
            UvRect pu = uv;
            part.h = r.h * amount;
            if (c.fillFromEnd) {
                pu.v1 = uv.v0 + (uv.v1 - uv.v0) * amount;
            } else {
                part.y = r.y + r.h - part.h;
                pu.v0 = uv.v1 - (uv.v1 - uv.v0) * amount;
            }
            if (amount > 0) batch_.Sprite(part, pu, c.color);
            if (c.rotation != 0) batch_.Rotate(firstVertex, {r.x + r.w * 0.5f, r.y + r.h * 0.5f}, c.rotation);
            break;
        }
        case FillMethod::Radial360:
            if (amount <= 0) break;
            if (amount >= 1) {
                batch_.Sprite(r, uv, c.color, c.rotation);
                break;
            }
            RadialFill(r, uv, c.color, amount, c.fillClockwise);
            if (c.rotation != 0) batch_.Rotate(firstVertex, {r.x + r.w * 0.5f, r.y + r.h * 0.5f}, c.rotation);
            break;
    }
}

void BatchPainter::RadialFill(PixelRect r, UvRect uv, Color tint, float amount, bool clockwise) {
    // The rectangle turned `amount` of a full turn from the top, quarter by quarter about its centre. A
    // quarter the sweep has passed is one axis-aligned rectangle; the quarter it ends in is a rectangle and
    // a right triangle at most. A fan from the centre would be all slanted triangles, which a software
    // rasterizer fills several times slower than rectangles.
    const Vector2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    const float hw = r.w * 0.5f, hh = r.h * 0.5f;
    auto uvAt = [&](Vector2 p) {
        return Vector2{uv.u0 + (p.x - r.x) / r.w * (uv.u1 - uv.u0),
                       uv.v0 + (p.y - r.y) / r.h * (uv.v1 - uv.v0)};
    };
    auto rect = [&](Vector2 a, Vector2 b) {
        const Vector2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
        if (hi.x - lo.x <= 0 || hi.y - lo.y <= 0) return;
        const Vector2 ul = uvAt(lo), uh = uvAt(hi);
        batch_.Sprite({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, {ul.x, ul.y, uh.x, uh.y}, tint);
    };
    auto triangle = [&](Vector2 a, Vector2 b, Vector2 d) {
        rim_.assign({b, d});
        batch_.SpriteFan(r, uv, tint, a, rim_);
    };
    // Quarter q starts along the ray `from` (up, then right, down, left clockwise) and ends along `to`.
    const float side = clockwise ? 1.0f : -1.0f;
    const Vector2 rays[4] = {{0, -1}, {side, 0}, {0, 1}, {-side, 0}};
    float left = amount * 4;  // quarters still to sweep
    for (int q = 0; q < 4 && left > 0; ++q, left -= 1) {
        const Vector2 from = rays[q], to = rays[(q + 1) % 4];
        const Vector2 extent{hw, hh};
        // The quarter's corners: the centre, where the start ray meets the edge (s), the outer corner (k),
        // where the end ray meets the edge (e).
        const Vector2 s = centre + Vector2{from.x * extent.x, from.y * extent.y};
        const Vector2 e = centre + Vector2{to.x * extent.x, to.y * extent.y};
        const Vector2 k = s + (e - centre);
        if (left >= 1) {
            rect(centre, k);
            continue;
        }
        // Where the end of the sweep meets the quarter's outer edges.
        const float angle = left * Mathf::PI / 2;
        const float along = std::sin(angle), ahead = std::cos(angle);  // towards `to`, towards `from`
        const float reachFrom = std::fabs(from.x) * extent.x + std::fabs(from.y) * extent.y;
        const float reachTo = std::fabs(to.x) * extent.x + std::fabs(to.y) * extent.y;
        if (along * reachFrom <= ahead * reachTo) {
            // Before the corner: on the edge through s.
            const float t = ahead > 0 ? reachFrom * along / ahead : reachTo;
            triangle(centre, s, s + to * t);
        } else {
            // Past the corner: on the edge through e, at height u from the centre towards `from`.
            const float u = along > 0 ? reachTo * ahead / along : reachFrom;
            const Vector2 p = e + from * u, base = centre + from * u;
            rect(base, k);
            triangle(centre, base, p);
        }
    }
}

bool BatchPainter::IsOpaqueFlat(const RenderList& list, const DrawCommand& c) const {
    if (c.kind != DrawCommand::Kind::Triangles || c.sprite != kNoSprite || c.vertexCount < 3) return false;
    for (const DrawVertex& v : list.vertices(c)) {
        if (ToRgba8(v.color * c.color).a != 255) return false;
    }
    return true;
}

size_t BatchPainter::PaintOpaqueRun(const RenderList& list, size_t first, size_t end) {
    // Blocks drawn back to front cover most of each other's outlines: an opaque batch draws every face in
    // order, and only the fringes that still show afterwards are drawn, after all the faces. A fringe that a
    // later face covers is left out; one that nothing later covers lies over the background or over an
    // earlier face, which is what it would have blended with in order anyway.
    constexpr size_t kShortestRun = 4;
    // Each fringe is looked for under every later set of its run: a longer run goes out in pieces of this
    // many sets (a piece's fringes then go under the next piece's faces, which is painter's order too).
    constexpr size_t kLongestRun = 64;
    const auto commands = list.commands();
    size_t last = first;
    while (last < end && last - first < kLongestRun && IsOpaqueFlat(list, commands[last])) ++last;
    if (last - first < kShortestRun) return first;
    runPositions_.clear();
    runColors_.clear();
    runSets_.clear();
    for (size_t k = first; k < last; ++k) {
        const DrawCommand& c = commands[k];
        const auto vertices = list.vertices(c);
        RunSet set{runPositions_.size(),
                   runPositions_.size() + vertices.size() / 3 * 3,
                   {1e30f, 1e30f},
                   {-1e30f, -1e30f}};
        for (const DrawVertex& v : vertices) {
            const Vector2 p = ToPixels(v.position);
            runPositions_.push_back(p);
            runColors_.push_back(v.color * c.color);
            set.lo = {std::min(set.lo.x, p.x), std::min(set.lo.y, p.y)};
            set.hi = {std::max(set.hi.x, p.x), std::max(set.hi.y, p.y)};
        }
        runSets_.push_back(set);
    }
    if (!opaque_) {
        Flush();
        opaque_ = true;
        textured_ = false;
    }
    for (const RunSet& set : runSets_) {
        batch_.TriangleFaces(runPositions_.data() + set.begin, runColors_.data() + set.begin, nullptr,
                             static_cast<int>(set.end - set.begin));
    }
    Flush();
    opaque_ = false;
    textured_ = false;
    for (fringeSet_ = 0; fringeSet_ < runSets_.size(); ++fringeSet_) {
        const RunSet& set = runSets_[fringeSet_];
        batch_.TriangleFringes(runPositions_.data() + set.begin, runColors_.data() + set.begin, nullptr,
                               static_cast<int>(set.end - set.begin), &BatchPainter::FringeShows, this);
    }
    return last;
}

bool BatchPainter::FringeShows(void* painter, Vector2 p, Vector2 q, Vector2 out) {
    const auto* self = static_cast<const BatchPainter*>(painter);
    auto inside = [](Vector2 a, Vector2 b, Vector2 c, Vector2 x) {
        auto side = [](Vector2 u, Vector2 v, Vector2 w) {
            return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
        };
        const float s0 = side(a, b, x), s1 = side(b, c, x), s2 = side(c, a, x);
        return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    };
    // Along the edge, most of the way out across the fringe: covered there at both ends and in the
    // middle, it is covered.
    for (float t : {0.02f, 0.5f, 0.98f}) {
        const Vector2 x = p + (q - p) * t + out * 0.75f;
        bool covered = false;
        for (size_t s = self->fringeSet_ + 1; s < self->runSets_.size() && !covered; ++s) {
            const RunSet& set = self->runSets_[s];
            if (x.x < set.lo.x || x.x > set.hi.x || x.y < set.lo.y || x.y > set.hi.y) continue;
            for (size_t k = set.begin; k + 2 < set.end && !covered; k += 3) {
                const Vector2* v = self->runPositions_.data() + k;
                covered = inside(v[0], v[1], v[2], x);
            }
        }
        if (!covered) return true;
    }
    return false;
}

void BatchPainter::DrawTriangles(const RenderList& list, const DrawCommand& c) {
    auto vertices = list.vertices(c);
    const SpriteSet::Sprite* s = c.sprite != kNoSprite ? sprites_.Get(c.sprite) : nullptr;
    positions_.clear();
    colors_.clear();
    uvs_.clear();
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const DrawVertex& v : vertices) {
        positions_.push_back(ToPixels(v.position));
        lo = {std::min(lo.x, positions_.back().x), std::min(lo.y, positions_.back().y)};
        hi = {std::max(hi.x, positions_.back().x), std::max(hi.y, positions_.back().y)};
        colors_.push_back(v.color * c.color);
        if (s) {
            // Vertex uv spans the sprite: (0,0) its top-left, (1,1) its bottom-right.
            const UvRect& uv = s->uv[0];
            uvs_.push_back({uv.u0 + v.uv.x * (uv.u1 - uv.u0), uv.v0 + v.uv.y * (uv.v1 - uv.v0)});
        }
    }
    if (positions_.empty()) return;
    Use(s != nullptr, (hi.x - lo.x) * (hi.y - lo.y));
    batch_.Triangles(positions_.data(), colors_.data(), s ? uvs_.data() : nullptr,
                     static_cast<int>(positions_.size()));
}

}  // namespace lw
