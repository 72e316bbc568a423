#pragma once
// Turns a render list into batches of triangles, the same way for every renderer: shapes, sprites
// (nine-slice, fills, rotation), text and free triangles all go into one GeometryBatch that samples the
// atlas, and the batch goes to the backend only where the clip changes, at backdrops, or (for
// rasterizers that pay for sampling) where a large flat shape is cheaper drawn without a texture.
//
// The backend says how to draw a batch, set a clip and blur under a backdrop (BatchTarget); everything
// about what the triangles are lives here.

#include <cstddef>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/RenderList.h"
#include "platform/draw/AtlasPage.h"
#include "platform/draw/GeometryBatch.h"
#include "platform/draw/SpriteSet.h"
#include "platform/draw/TextRenderer.h"

namespace lw {

// A clip in whole output pixels.
struct PixelClip {
    int x = 0, y = 0, w = 0, h = 0;
};
PixelClip Intersect(const PixelClip& a, const PixelClip& b);

class BatchTarget {
public:
    virtual ~BatchTarget() = default;
    // Draws the batch's triangles, sampling the atlas when `textured` (else colour only).
    virtual void Submit(const GeometryBatch& batch, bool textured) = 0;
    // Draws a batch of untextured, wholly opaque triangles; it may skip blending. By default it is
    // drawn as any untextured batch, which gives the same picture.
    virtual void SubmitOpaque(const GeometryBatch& batch) { Submit(batch, false); }
    // Limits drawing to `clip` from now on.
    virtual void SetClip(const PixelClip& clip) = 0;
    // A backdrop was reached with everything before it drawn: blur it now if the backend does that here.
    // The dim on top is the painter's.
    virtual void BlurBelow(float radiusPixels) = 0;
};

class BatchPainter {
public:
    BatchPainter(SpriteSet& sprites, TextRenderer& text, AtlasPage& atlas)
        : sprites_(sprites), text_(text), atlas_(atlas) {}

    // Flat shapes at least this many output pixels large get a batch without texture (0: never).
    void SetOwnBatchArea(float pixels) { ownBatchArea_ = pixels; }
    // Runs of flat, wholly opaque triangle sets (the map's blocks) go out as one opaque batch of their faces,
    // then a batch of the fringes that no later set of the run covers. For rasterizers that pay for
    // blending and for thin triangles.
    void SetOpaqueRuns(bool on) { opaqueRuns_ = on; }
    // Where the canvas lies in the target and output pixels per canvas pixel.
    void SetViewport(const Rect& viewport, const PixelClip& pixels, float scale);
    const Rect& viewport() const { return viewport_; }
    const PixelClip& viewportPixels() const { return viewportPixels_; }
    float scale() const { return scale_; }

    // Starts a target: the clip is the whole canvas again and the batch samples the atlas.
    void Begin(BatchTarget& target);
    // Adds commands [begin, end) of the list.
    void Paint(const RenderList& list, size_t begin, size_t end);
    // Sends what is queued to the target.
    void Flush();
    // A flat rectangle over the whole canvas (dims and the like).
    void Cover(Color color);
    // The clip in force now.
    const PixelClip& clip() const { return clips_.back(); }

    PixelRect ToPixels(const Rect& canvas) const;
    Vector2 ToPixels(Vector2 canvas) const;

private:
    void Use(bool textured, float area);
    void DrawSprite(const DrawCommand& c);
    // An ellipse drawn with the atlas's disc instead of geometry, where that looks the same; false: not here.
    bool DrawDisc(const DrawCommand& c, PixelRect r);
    // A rounded rectangle as nine quads cut from the atlas's disc, where that looks the same.
    bool DrawRoundedFromDisc(const DrawCommand& c, PixelRect r);
    // A sprite filled `amount` of a turn from the top, clockwise or not, as rectangles and right triangles.
    void RadialFill(PixelRect r, UvRect uv, Color tint, float amount, bool clockwise);
    void DrawTriangles(const RenderList& list, const DrawCommand& c);
    // Whether `c` is a set of untextured triangles opaque in every corner.
    bool IsOpaqueFlat(const RenderList& list, const DrawCommand& c) const;
    // Paints the run of opaque flat triangle sets from `first` (see SetOpaqueRuns); returns where it ends,
    // or `first` when the run is too short to be worth its two batches.
    size_t PaintOpaqueRun(const RenderList& list, size_t first, size_t end);
    // TriangleFringes' filter: whether the fringe beyond edge p-q of run set fringeSet_ shows.
    static bool FringeShows(void* painter, Vector2 p, Vector2 q, Vector2 out);

    SpriteSet& sprites_;
    TextRenderer& text_;
    AtlasPage& atlas_;
    BatchTarget* target_ = nullptr;
    GeometryBatch batch_;
    float ownBatchArea_ = 0;
    bool textured_ = true;  // the batch being filled samples the atlas
    bool opaque_ = false;   // ... or is untextured and drawn without blending
    bool opaqueRuns_ = false;
    SpriteId discSprite_ = kNoSprite;
    Rect viewport_;
    PixelClip viewportPixels_;
    float scale_ = 1;
    std::vector<PixelClip> clips_;

    std::vector<Vector2> positions_;
    std::vector<Color> colors_;
    std::vector<Vector2> uvs_;
    std::vector<Vector2> rim_;
    // The opaque run being painted: every set's corners in output pixels, and where each set lies.
    struct RunSet {
        size_t begin, end;
        Vector2 lo, hi;
    };
    std::vector<Vector2> runPositions_;
    std::vector<Color> runColors_;
    std::vector<RunSet> runSets_;
    size_t fringeSet_ = 0;
};

}  // namespace lw
