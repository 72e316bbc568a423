#pragma once
// Triangles in output pixels, all sampling one atlas texture, for any backend that draws indexed
// triangles with a colour and a texture coordinate per vertex (SDL_RenderGeometry, WebGL). Untextured shapes
// sample the atlas's white texel, so a whole frame is one texture and flushes only where the clip
// changes or the backdrop needs what was drawn. Shapes get a one-pixel fringe that fades to transparent
// (the way Dear ImGui anti-aliases), which keeps circles and corners smooth at any window size without
// multisampling.

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace lw {

// Pixel rectangle with a top-left origin (the render list's convention).
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
};

// Atlas coordinates of a picture, normalized.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// A colour as four 8-bit channels, the way vertices carry it.
struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};
Rgba8 ToRgba8(Color c);

// One vertex: 20 bytes, laid out as BatchVertex is (position, colour, texture coordinate).
struct BatchVertex {
    Vector2 position;
    Rgba8 color;
    Vector2 uv;
};

class GeometryBatch {
public:
    void SetWhiteUv(Vector2 uv) { white_ = uv; }
    void Clear();
    bool empty() const { return indices_.empty(); }
    const std::vector<BatchVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

    // A rounded rectangle; a border > 0 draws a rim of that width inside the edge in `borderColor`.
    void RoundedRect(PixelRect r, float radius, Color fill, float border = 0, Color borderColor = {});
    void Ellipse(Vector2 centre, Vector2 radii, Color fill, float border = 0, Color borderColor = {});
    // A flat rectangle with a vertical gradient (no fringe: backgrounds and dims meet the clip edge).
    void Solid(PixelRect r, Color top, Color bottom);
    // A textured quad; corners in order top-left, top-right, bottom-right, bottom-left.
    void Quad(const Vector2 (&corners)[4], const Vector2 (&uv)[4], Color tint);
    // A textured axis-aligned rectangle, optionally rotated (degrees, clockwise on screen) about its centre.
    void Sprite(PixelRect r, UvRect uv, Color tint, float rotationDegrees = 0);
    // A fan from `centre` through `rim` (a closed convex outline), sampling uv linearly over `r`.
    void SpriteFan(PixelRect r, UvRect uv, Color tint, Vector2 centre, const std::vector<Vector2>& rim,
                   float rotationDegrees = 0);
    // Free triangles (three vertices each). `uv` is null for untextured ones. Outer edges (used by one
    // triangle only) get the fading fringe; edges shared inside the set do not, so tiles drawn as
    // several faces show no seams.
    void Triangles(const Vector2* positions, const Color* colors, const Vector2* uv, int count);
    // The same triangles in two parts, for a caller that draws the faces in one batch and the fringes in
    // another: the faces alone, or the fringes alone. `keep(p, q, out)` decides for each outer edge p-q
    // (its fringe reaching `out` beyond it) whether its fringe is drawn; null keeps all.
    using FringeFilter = bool (*)(void* context, Vector2 p, Vector2 q, Vector2 out);
    void TriangleFaces(const Vector2* positions, const Color* colors, const Vector2* uv, int count);
    void TriangleFringes(const Vector2* positions, const Color* colors, const Vector2* uv, int count,
                         FringeFilter keep = nullptr, void* context = nullptr);
    // Turns every vertex added since `firstVertex` about `pivot` (degrees, clockwise on screen).
    void Rotate(size_t firstVertex, Vector2 pivot, float degrees);

private:
    struct Ring {
        float inset;
        Color color;
    };
    // Rings of the outline from the fringe inwards, then `interior(first, inset, colour)` fills what the
    // innermost ring (its vertices from `first`, `inset` pixels in) encloses.
    template <class Contour, class Interior>
    void Shape(const Contour& contour, int points, Color fill, float border, Color borderColor,
               const Interior& interior);
    // The fringes of TriangleFringes; `faces` >= 0: the triangles' corners are this batch's vertices from
    // there on (Triangles), and the fringes share them.
    void Fringes(const Vector2* positions, const Color* colors, const Vector2* uv, int count,
                 FringeFilter keep, void* context, int faces);
    // Triangles from a new vertex at `centre` to each pair of the `points` vertices from `firstPoint`.
    void Fan(int firstPoint, int points, Vector2 centre, Rgba8 color);
    int AddVertex(Vector2 p, Color c, Vector2 uv);
    int AddVertex(Vector2 p, Rgba8 c, Vector2 uv);

    std::vector<BatchVertex> vertices_;
    std::vector<int> indices_;
    std::vector<Ring> rings_;
    std::vector<Vector2> contour_;
    struct Edge {
        int64_t a, b;  // quantized end points, ordered
        int triangle, corner;
    };
    std::vector<Edge> edges_;
    Vector2 white_{0, 0};
};

// How many straight pieces a quarter circle of `radius` pixels needs to look round.
int SegmentsForQuarter(float radius);

}  // namespace lw
