/*
 * Appends shapes, sprites and free triangles to one indexed triangle list, softening the edges of
 * shapes and free triangles with thin strips that fade to zero alpha. RoundedRect and Ellipse
 * describe their outline at a given inset; Shape joins those outlines into rings and then has the
 * inside filled. Triangles instead finds the outline of a loose set from its unshared edges and
 * adds the fade there. Later calls land behind earlier ones in the index list, and returned vertex
 * numbers hold until Clear. rings_, contour_ and edges_ are scratch space, emptied before each
 * use.
 */
#include "platform/draw/GeometryBatch.h"

#include <algorithm>
#include <cmath>

namespace lw {

namespace {

// Half the width of the fading edge, in pixels.
constexpr float kFringe = 0.5f;

// Clamping comes first because the narrowing cast would wrap: 1.2 would give 306, stored as 50.
// Rounding makes 0.5 into 128.
uint8_t Channel(float v) {
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

// Red, green and blue stay, so across a fading strip only the alpha changes and the hue doesn't
// drift.
Color Transparent(Color c) {
    c.a = 0;
    return c;
}

// With y growing down, a positive angle turns clockwise on screen: at 90 degrees an offset of (1,
// 0) becomes (0, 1).
Vector2 RotatePoint(Vector2 p, Vector2 pivot, float cosA, float sinA) {
    Vector2 d = p - pivot;
    return {pivot.x + d.x * cosA - d.y * sinA, pivot.y + d.x * sinA + d.y * cosA};
}

int64_t Quantize(Vector2 p) {
    // A sixteenth of a pixel: vertices that the engine meant to share meet exactly at this grain.
    auto q = [](float v) { return static_cast<int64_t>(std::lround(v * 16.0f)) & 0xFFFFFFFF; };
    // Both coordinates share one key, x in the upper half and y in the lower. The mask keeps the
    // sign bits of a negative y out of the x half. For example, 10.0 and 10.02 both become 160 and
    // so count as the same place.
    return (q(p.x) << 32) | q(p.y);
}

}  // namespace

Rgba8 ToRgba8(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// The result is at most 32, and RoundedRect sizes its sine and cosine tables by that limit, so the
// two must change together.
int SegmentsForQuarter(float radius) {
    if (radius < 0.75f) return 1;
    // Keep the chord within a fifth of a pixel of the true arc.
    float step = 2.0f * std::acos(std::max(0.0f, 1.0f - 0.2f / radius));
    // At radius 10 the step is about 0.40 radians, and 1.571 / 0.40 rounds up to 4 segments. The
    // lower bound on the step prevents a division by zero when a huge radius makes the arc cosine
    // 0.
    int n = static_cast<int>(std::ceil((Mathf::PI / 2) / std::max(step, 1e-3f)));
    return std::clamp(n, 2, 32);
}

void GeometryBatch::Clear() {
    vertices_.clear();
    indices_.clear();
}

int GeometryBatch::AddVertex(Vector2 p, Rgba8 c, Vector2 uv) {
    vertices_.push_back(BatchVertex{{p.x, p.y}, c, uv});
    return static_cast<int>(vertices_.size()) - 1;
}

int GeometryBatch::AddVertex(Vector2 p, Color c, Vector2 uv) {
    return AddVertex(p, ToRgba8(c), uv);
}

// Builds a shape from outside to inside as rings of one colour each, with the rasterizer blending
// between neighbours. `contour` must append exactly `points` points for every inset, in the same
// order, since point j of one ring is joined to point j of the next. `interior` receives the first
// vertex of the innermost ring and fills what it encloses.
template <class Contour, class Interior>
void GeometryBatch::Shape(const Contour& contour, int points, Color fill, float border, Color borderColor,
                          const Interior& interior) {
    rings_.clear();
    if (border > 0 && borderColor.a > 0) {
        // A border of 3 gives rings at -0.5, 0.5, 2.5 and 3.5: fade in, solid border, then a
        // one-pixel blend into the fill. A border of 1 has no solid stretch, so rimEnd stays at
        // 0.5 and the blend ends at 1.5.
        float rimEnd = std::max(kFringe, border - kFringe);
        rings_.push_back({-kFringe, Transparent(borderColor)});
        rings_.push_back({kFringe, borderColor});
        if (rimEnd > kFringe) rings_.push_back({rimEnd, borderColor});
        rings_.push_back({rimEnd + 2 * kFringe, fill});
    } else {
        if (fill.a <= 0) return;
        rings_.push_back({-kFringe, Transparent(fill)});
        rings_.push_back({kFringe, fill});
    }

    int previous = -1;
    for (const Ring& ring : rings_) {
        contour_.clear();
        contour(ring.inset, contour_);
        int base = static_cast<int>(vertices_.size());
        Rgba8 c = ToRgba8(ring.color);
        for (Vector2 p : contour_) AddVertex(p, c, white_);
        // The outermost ring has nothing outside it to join. Each later one is tied to its
        // predecessor by a quad per point, and the modulo closes the loop.
        if (previous >= 0) {
            for (int j = 0; j < points; ++j) {
                int k = (j + 1) % points;
                int a = previous + j, b = previous + k, cc = base + k, d = base + j;
                indices_.insert(indices_.end(), {a, b, cc, a, cc, d});
            }
        }
        previous = base;
    }
    // A border around a transparent fill ends here as a hollow frame, its inner edge already faded
    // by the last ring.
    if (rings_.back().color.a <= 0) return;
    interior(previous, rings_.back().inset, ToRgba8(rings_.back().color));
}

// Closes the circle by joining the last point to the first, unlike SpriteFan. The rim vertices
// must already be in the batch, and only the centre is added.
void GeometryBatch::Fan(int firstPoint, int points, Vector2 centre, Rgba8 color) {
    int middle = AddVertex(centre, color, white_);
    for (int j = 0; j < points; ++j) {
        indices_.insert(indices_.end(), {middle, firstPoint + j, firstPoint + (j + 1) % points});
    }
}

void GeometryBatch::RoundedRect(PixelRect r, float radius, Color fill, float border, Color borderColor) {
    if (r.w <= 0 || r.h <= 0) return;
    // A radius above half the shorter side would make opposite corners overlap; 15 on a 40 by 20
    // rectangle becomes 10, giving round ends.
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    // The outermost ring is the largest arc, so it sets the segment count for all rings.
    const int segs = SegmentsForQuarter(radius + kFringe);
    float cosT[33], sinT[33];
    for (int s = 0; s <= segs; ++s) {
        float a = (Mathf::PI / 2) * static_cast<float>(s) / static_cast<float>(segs);
        cosT[s] = std::cos(a);
        sinT[s] = std::sin(a);
    }
    const Vector2 mid{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    auto contour = [&](float inset, std::vector<Vector2>& out) {
        // Insetting a rounded rectangle keeps the corner centres and shrinks the radius; past the
        // radius the corners are sharp and move inwards.
        float ci = std::max(radius, inset);
        // With radius 4, inset 2.5 leaves an arc of 1.5 about a centre 4 pixels in. At inset 6 the
        // arc is 0 and all points of a corner coincide, which keeps the point count equal between
        // rings.
        float rad = std::max(radius - inset, 0.0f);
        // Stopping at the middle keeps the left and right sides from crossing when the inset
        // exceeds half the size.
        float x0 = std::min(r.x + ci, mid.x), x1 = std::max(r.x + r.w - ci, mid.x);
        float y0 = std::min(r.y + ci, mid.y), y1 = std::max(r.y + r.h - ci, mid.y);
        // Clockwise on screen, starting at the left end of the top-left corner.
        for (int s = 0; s <= segs; ++s) out.push_back({x0 - cosT[s] * rad, y0 - sinT[s] * rad});
        for (int s = 0; s <= segs; ++s) out.push_back({x1 + sinT[s] * rad, y0 - cosT[s] * rad});
        for (int s = 0; s <= segs; ++s) out.push_back({x1 + cosT[s] * rad, y1 + sinT[s] * rad});
        for (int s = 0; s <= segs; ++s) out.push_back({x0 - sinT[s] * rad, y1 + cosT[s] * rad});
    };
    // The fill inside the innermost ring: a small fan in each corner about the corner's centre and five
    // axis-aligned rectangles between them. One fan from the middle would be long slivers across the
    // whole shape, which a tiling rasterizer pays for in every tile they cross.
    auto interior = [&](int first, float inset, Rgba8 color) {
        // These centres must be computed just as in the contour, or the fans and bands would not
        // meet the innermost ring.
        const float ci = std::max(radius, inset);
        const float x0 = std::min(r.x + ci, mid.x), x1 = std::max(r.x + r.w - ci, mid.x);
        const float y0 = std::min(r.y + ci, mid.y), y1 = std::max(r.y + r.h - ci, mid.y);
        const int n = segs + 1;
        const Vector2 centres[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        int centre[4];
        for (int k = 0; k < 4; ++k) {
            centre[k] = AddVertex(centres[k], color, white_);
            for (int s = 0; s < segs; ++s) {
                indices_.insert(indices_.end(), {centre[k], first + k * n + s, first + k * n + s + 1});
            }
        }
        // Corner k's arc starts at point k * n and ends at k * n + segs.
        auto start = [&](int k) { return first + k * n; };
        auto end = [&](int k) { return first + k * n + segs; };
        auto quad = [&](int a, int b, int c, int d) { indices_.insert(indices_.end(), {a, b, c, a, c, d}); };
        quad(end(0), start(1), centre[1], centre[0]);      // top band
        quad(centre[3], centre[2], end(2), start(3));      // bottom band
        quad(start(0), centre[0], centre[3], end(3));      // left band
        quad(centre[1], end(1), start(2), centre[2]);      // right band
        quad(centre[0], centre[1], centre[2], centre[3]);  // middle
    };
    Shape(contour, 4 * (segs + 1), fill, border, borderColor, interior);
}

void GeometryBatch::Ellipse(Vector2 centre, Vector2 radii, Color fill, float border, Color borderColor) {
    if (radii.x <= 0 || radii.y <= 0) return;
    // The count is fixed once from the longer radius and used for every ring, as Shape requires.
    const int points = 4 * SegmentsForQuarter(std::max(radii.x, radii.y) + kFringe);
    auto contour = [&](float inset, std::vector<Vector2>& out) {
        // A border thicker than the radius collapses the inner rings to the centre instead of
        // turning them inside out.
        float rx = std::max(radii.x - inset, 0.0f), ry = std::max(radii.y - inset, 0.0f);
        for (int i = 0; i < points; ++i) {
            float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(points);
            out.push_back({centre.x + std::cos(a) * rx, centre.y + std::sin(a) * ry});
        }
    };
    Shape(contour, points, fill, border, borderColor,
          [&](int first, float, Rgba8 color) { Fan(first, points, centre, color); });
}

// Blends from top to bottom and has hard edges, with no fading strip. It is skipped only when both
// ends are transparent, so a fade to nothing still draws.
void GeometryBatch::Solid(PixelRect r, Color top, Color bottom) {
    Rgba8 t = ToRgba8(top), b = ToRgba8(bottom);
    if (t.a == 0 && b.a == 0) return;
    int base = AddVertex(Vector2{r.x, r.y}, t, white_);
    AddVertex(Vector2{r.x + r.w, r.y}, t, white_);
    AddVertex(Vector2{r.x + r.w, r.y + r.h}, b, white_);
    AddVertex(Vector2{r.x, r.y + r.h}, b, white_);
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Corners go round the outline in order, since the quad is split along the diagonal from corner 0
// to corner 2.
void GeometryBatch::Quad(const Vector2 (&corners)[4], const Vector2 (&uv)[4], Color tint) {
    Rgba8 c = ToRgba8(tint);
    if (c.a == 0) return;
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) AddVertex(corners[i], c, uv[i]);
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void GeometryBatch::Sprite(PixelRect r, UvRect uv, Color tint, float rotationDegrees) {
    Vector2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    if (rotationDegrees != 0) {
        float a = rotationDegrees * Mathf::Deg2Rad;
        Vector2 pivot{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        for (Vector2& p : corners) p = RotatePoint(p, pivot, std::cos(a), std::sin(a));
    }
    // The uvs follow the corners' order before rotation, so the picture turns with the rectangle.
    const Vector2 uvs[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
    Quad(corners, uvs, tint);
}

// `centre` and `rim` are given in the unrotated rectangle. The rim is open: n points make n - 1
// triangles, so a full turn must repeat its first point at the end.
void GeometryBatch::SpriteFan(PixelRect r, UvRect uv, Color tint, Vector2 centre,
                              const std::vector<Vector2>& rim, float rotationDegrees) {
    Rgba8 c = ToRgba8(tint);
    if (c.a == 0 || rim.size() < 2 || r.w <= 0 || r.h <= 0) return;
    float a = rotationDegrees * Mathf::Deg2Rad, cosA = std::cos(a), sinA = std::sin(a);
    Vector2 pivot{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    auto emit = [&](Vector2 p) {
        // The uv comes from the position before rotation; a point a quarter of the way across gets
        // a u a quarter of the way from u0 to u1. The division is why empty rectangles are turned
        // away above.
        Vector2 t{uv.u0 + (p.x - r.x) / r.w * (uv.u1 - uv.u0), uv.v0 + (p.y - r.y) / r.h * (uv.v1 - uv.v0)};
        return AddVertex(rotationDegrees != 0 ? RotatePoint(p, pivot, cosA, sinA) : p, c, t);
    };
    int middle = emit(centre);
    int first = static_cast<int>(vertices_.size());
    for (Vector2 p : rim) emit(p);
    for (int i = 0; i + 1 < static_cast<int>(rim.size()); ++i) {
        indices_.insert(indices_.end(), {middle, first + i, first + i + 1});
    }
}

// Turns everything added since `firstVertex`, so a caller notes the vertex count before drawing
// what is to be rotated. Indices don't change.
void GeometryBatch::Rotate(size_t firstVertex, Vector2 pivot, float degrees) {
    float a = degrees * Mathf::Deg2Rad, cosA = std::cos(a), sinA = std::sin(a);
    for (size_t i = firstVertex; i < vertices_.size(); ++i) {
        Vector2 p = RotatePoint(Vector2{vertices_[i].position.x, vertices_[i].position.y}, pivot, cosA, sinA);
        vertices_[i].position = {p.x, p.y};
    }
}

void GeometryBatch::Triangles(const Vector2* positions, const Color* colors, const Vector2* uv, int count) {
    // Taken before the faces are added, so that corner i of the input is vertex faces + i and the
    // fringes can reuse it.
    const int faces = static_cast<int>(vertices_.size());
    TriangleFaces(positions, colors, uv, count);
    Fringes(positions, colors, uv, count, nullptr, nullptr, faces);
}

void GeometryBatch::TriangleFaces(const Vector2* positions, const Color* colors, const Vector2* uv,
                                  int count) {
    const int base = static_cast<int>(vertices_.size());
    // Leftover corners that make no whole triangle are dropped: 8 becomes 6.
    const int corners = count / 3 * 3;
    for (int i = 0; i < corners; ++i) AddVertex(positions[i], colors[i], uv ? uv[i] : white_);
    for (int i = 0; i < corners; ++i) indices_.push_back(base + i);
}

void GeometryBatch::TriangleFringes(const Vector2* positions, const Color* colors, const Vector2* uv,
                                    int count, FringeFilter keep, void* context) {
    // The -1 says that the faces are not in this batch, so each fringe brings its own copies of
    // the edge's corners.
    Fringes(positions, colors, uv, count, keep, context, -1);
}

// Finds edges that belong to a single triangle and extends each outwards by a fading strip. Edges
// shared by two or more triangles get none, as a strip there would lie over the neighbour.
void GeometryBatch::Fringes(const Vector2* positions, const Color* colors, const Vector2* uv, int count,
                            FringeFilter keep, void* context, int faces) {
    const int triangles = count / 3;
    edges_.clear();
    for (int t = 0; t < triangles; ++t) {
        for (int e = 0; e < 3; ++e) {
            int64_t a = Quantize(positions[t * 3 + e]), b = Quantize(positions[t * 3 + (e + 1) % 3]);
            // An edge shorter than the grain has no usable direction.
            if (a == b) continue;
            // Ordering the ends makes p-q and q-p the same edge, since neighbours often run along
            // it in opposite directions.
            edges_.push_back({std::min(a, b), std::max(a, b), t, e});
        }
    }
    std::sort(edges_.begin(), edges_.end(),
              [](const Edge& l, const Edge& r) { return l.a != r.a ? l.a < r.a : l.b < r.b; });
    for (size_t i = 0; i < edges_.size();) {
        size_t j = i + 1;
        while (j < edges_.size() && edges_[j].a == edges_[i].a && edges_[j].b == edges_[i].b) ++j;
        // Sorting has put equal edges side by side, so a run of one is part of the outline.
        if (j - i == 1) {
            const Edge& edge = edges_[i];
            int ia = edge.triangle * 3 + edge.corner, ib = edge.triangle * 3 + (edge.corner + 1) % 3;
            int io = edge.triangle * 3 + (edge.corner + 2) % 3;
            Vector2 p = positions[ia], q = positions[ib], o = positions[io];
            Vector2 d = q - p;
            float len = d.Length();
            // Two ends can be almost together yet round to different keys, and dividing by their
            // distance would blow up the normal.
            if (len > 1e-4f) {
                Vector2 n{-d.y / len, d.x / len};
                // The triangle's third corner tells which side is inside, so the input may wind
                // either way.
                if (n.x * (o.x - p.x) + n.y * (o.y - p.y) > 0) n = -n;
                // The strip is one whole pixel wide and starts at the edge itself, whereas Shape's
                // fade lies half a pixel to each side.
                n = n * (2 * kFringe);
                if (!keep || keep(context, p, q, n)) {
                    const Vector2 ua = uv ? uv[ia] : white_, ub = uv ? uv[ib] : white_;
                    Rgba8 ca = ToRgba8(colors[ia]), cb = ToRgba8(colors[ib]);
                    // The edge's own corners where the faces are in this batch, else copies of them.
                    const int pa = faces >= 0 ? faces + ia : AddVertex(p, ca, ua);
                    const int pb = faces >= 0 ? faces + ib : AddVertex(q, cb, ub);
                    ca.a = 0;
                    cb.a = 0;
                    const int fa = AddVertex(p + n, ca, ua), fb = AddVertex(q + n, cb, ub);
                    indices_.insert(indices_.end(), {pa, pb, fb, pa, fb, fa});
                }
            }
        }
        i = j;
    }
}

}  // namespace lw
