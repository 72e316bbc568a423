#include "engine/render/StructureRenderer.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace lw {

void StructureRenderer::Draw(WorldDrawContext& ctx) {
    if (alpha <= 0) return;
    const Vector3 scale = transform().lossyScale();
    const float edge = size * std::fabs(scale.x);
    const float tall = height * std::fabs(scale.y);
    const Vector3 top = transform().position() + Vector3{0, tall, 0};
    const Color topC{topColor.r, topColor.g, topColor.b, topColor.a * alpha};
    const Color sideC{sideColor.r, sideColor.g, sideColor.b, sideColor.a * alpha};
    DrawBlock(ctx, top, edge, tall, topC, sideC);

    // The four corners of the top face, and the picture on the part of it the scale gives.
    const float h = edge / 2;
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vector3 k : {Vector3{-h, 0, -h}, Vector3{h, 0, -h}, Vector3{h, 0, h}, Vector3{-h, 0, h}}) {
        const Vector2 p = ctx.Project(top + k);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    lastTop_ = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    if (icon.empty()) return;
    const uint32_t gen = RenderSystem::backendGeneration();
    if (iconName_ != icon || iconGeneration_ != gen) {
        iconName_ = icon;
        iconId_ = RenderSystem::info().SpriteByName(icon);
        iconGeneration_ = gen;
    }
    // The picture lies on the face, upright as seen: its top edge along the face's far side. A square of
    // the view's right and the ground's forward, so it never turns with the map.
    const Quaternion rot = ctx.camera.transform().rotation();
    Vector3 right = rot * Vector3::Right(), fwd = rot * Vector3::Forward();
    right.y = 0;
    fwd.y = 0;
    right = right.Normalized() * (h * iconScale);
    fwd = fwd.Normalized() * (h * iconScale);
    const Vector3 lift{0, 0.002f, 0};
    const Vector2 farLeft = ctx.Project(top + lift - right + fwd),
                  farRight = ctx.Project(top + lift + right + fwd);
    const Vector2 nearRight = ctx.Project(top + lift + right - fwd),
                  nearLeft = ctx.Project(top + lift - right - fwd);
    DrawCommand& c = ctx.list.Add(DrawCommand::Kind::Triangles);
    c.sprite = iconId_;
    const Color tint{iconColor.r, iconColor.g, iconColor.b, iconColor.a * alpha};
    ctx.list.AddVertex(c, farLeft, tint, {0, 0});
    ctx.list.AddVertex(c, farRight, tint, {1, 0});
    ctx.list.AddVertex(c, nearRight, tint, {1, 1});
    ctx.list.AddVertex(c, farLeft, tint, {0, 0});
    ctx.list.AddVertex(c, nearRight, tint, {1, 1});
    ctx.list.AddVertex(c, nearLeft, tint, {0, 1});
}

}  // namespace lw
