#include "engine/render/IsoTileRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace lw {

namespace {

// Where the tiles drawn this frame stand, by the middle of their tops; made once per render-list build, in
// storage kept from frame to frame.
struct TileTop {
    uint64_t place;
    float y, edge;
    bool opaque;
};
struct TileIndex {
    uint64_t builtFor = ~0ull;
    std::vector<TileTop> tops;  // by place
};

uint64_t PlaceKey(float x, float z) {
    // A 64th of a unit: tiles meant to be neighbours meet at this grain.
    auto q = [](float v) { return static_cast<uint64_t>(static_cast<uint32_t>(std::lround(v * 64.0f))); };
    return q(x) << 32 | q(z);
}

const TileIndex& Tiles() {
    static TileIndex index;
    if (index.builtFor == RenderSystem::rebuildCount()) return index;
    index.builtFor = RenderSystem::rebuildCount();
    index.tops.clear();
    for (WorldRenderer* r : ComponentRegistry<WorldRenderer>::items()) {
        const auto* tile = dynamic_cast<const IsoTileRenderer*>(r);
        if (!tile) continue;
        const Vector3 c = tile->topCentre();
        index.tops.push_back({PlaceKey(c.x, c.z), c.y, tile->size * tile->transform().lossyScale().x,
                              tile->alpha >= 1 && tile->topColor.a >= 1});
    }
    std::sort(index.tops.begin(), index.tops.end(),
              [](const TileTop& a, const TileTop& b) { return a.place < b.place; });
    return index;
}

}  // namespace

Vector3 IsoTileRenderer::topCentre() const {
    return transform().position() + Vector3{0, lift, 0};
}

Color IsoTileRenderer::shadedTop() const {
    static constexpr float kShade[4] = {1.0f, 1.05f, 0.95f, 1.02f};
    float k = variant <= 0 ? 1.0f : kShade[variant % 4];
    return {Mathf::Clamp01(topColor.r * k), Mathf::Clamp01(topColor.g * k), Mathf::Clamp01(topColor.b * k),
            topColor.a * alpha};
}

unsigned IsoTileRenderer::CoveredSides(const WorldDrawContext& ctx) const {
    const float edge = size * transform().lossyScale().x;
    // A side's drop on screen stays inside the tops in front only while the block is no taller than wide.
    if (height > edge || edge <= 0) return 0;
    const Vector3 fwd = ctx.camera.transform().rotation() * Vector3::Forward();
    const Vector3 normals[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    const Vector3 top = topCentre();
    const TileIndex& index = Tiles();
    auto standsAt = [&](Vector3 offset) {
        const uint64_t place = PlaceKey(top.x + offset.x * edge, top.z + offset.z * edge);
        auto t = std::lower_bound(index.tops.begin(), index.tops.end(), place,
                                  [](const TileTop& a, uint64_t p) { return a.place < p; });
        for (; t != index.tops.end() && t->place == place; ++t) {
            if (t->opaque && std::fabs(t->y - top.y) < 1e-4f && std::fabs(t->edge - edge) < 1e-4f)
                return true;
        }
        return false;
    };
    unsigned facing = 0;
    Vector3 between{0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        if (Vector3::Dot(normals[i], fwd) >= 0) continue;
        if (!standsAt(normals[i])) return 0;
        facing |= 1u << i;
        between = between + normals[i];
    }
    // Two sides face the camera: the tile across the corner between them covers where they meet.
    const bool two = facing != 0 && (facing & (facing - 1)) != 0;
    if (two && !standsAt(between)) return 0;
    return facing;
}

void IsoTileRenderer::Draw(WorldDrawContext& ctx) {
    if (alpha <= 0) return;
    Vector3 top = topCentre();
    Color side = sideColor;
    side.a *= alpha;
    DrawBlock(ctx, top, size * transform().lossyScale().x, height, shadedTop(), side, CoveredSides(ctx));
    if (decoration.empty()) return;
    uint32_t gen = RenderSystem::backendGeneration();
    if (decorationName_ != decoration || decorationGeneration_ != gen) {
        decorationName_ = decoration;
        decorationId_ = RenderSystem::info().SpriteByName(decoration);
        decorationGeneration_ = gen;
    }
    float px = decorationScale * ctx.pixelsPerUnit;
    Vector2 foot = ctx.Project(top);
    DrawCommand& c = ctx.list.Add(DrawCommand::Kind::Sprite);
    c.sprite = decorationId_;
    c.rect = {foot.x - px / 2, foot.y - px * 0.9f, px, px};
    c.color = {1, 1, 1, alpha};
}

}  // namespace lw
