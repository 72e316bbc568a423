#include "engine/render/IsoTileRenderer.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace lw {

Vector3 IsoTileRenderer::topCentre() const {
    return transform().position() + Vector3{0, lift, 0};
}

Color IsoTileRenderer::shadedTop() const {
    static constexpr float kShade[4] = {1.0f, 1.05f, 0.95f, 1.02f};
    float k = variant <= 0 ? 1.0f : kShade[variant % 4];
    return {Mathf::Clamp01(topColor.r * k), Mathf::Clamp01(topColor.g * k), Mathf::Clamp01(topColor.b * k),
            topColor.a * alpha};
}

void IsoTileRenderer::Draw(WorldDrawContext& ctx) {
    if (alpha <= 0) return;
    Vector3 top = topCentre();
    Color side = sideColor;
    side.a *= alpha;
    DrawBlock(ctx, top, size * transform().lossyScale().x, height, shadedTop(), side);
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
