/*
 * Draw adds a token's commands in painting order: the shadow ellipse at the projected foot, the
 * rimmed disc at the raised foot, then the icon centred on the disc. World lengths become canvas
 * pixels through pixelsPerUnit and the absolute transform scale, so a mirrored transform still
 * gives positive sizes. The disc rectangle is kept for lastDiscRect(), and a fully transparent
 * token returns before touching it.
 */
#include "engine/render/TokenRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace lw {

namespace {
// Each colour channel is capped at 1 and the emission's own alpha is ignored: red 0.9 with
// emission 0.3 gives 1, not 1.2.
Color Add(Color a, Color e, float alpha) {
    return {std::min(1.0f, a.r + e.r), std::min(1.0f, a.g + e.g), std::min(1.0f, a.b + e.b), a.a * alpha};
}
}  // namespace

void TokenRenderer::Draw(WorldDrawContext& ctx) {
    if (alpha <= 0) return;
    Vector3 foot = transform().position();
    Vector3 scale = transform().lossyScale();
    float ppu = ctx.pixelsPerUnit;
    float w = 2 * radius * std::fabs(scale.x * squash.x) * ppu;
    float h = 2 * radius * std::fabs(scale.y * squash.y) * ppu;
    Vector2 ground = ctx.Project(foot);
    if (shadow) {
        // The shadow stays on the ground and shrinks as the token rises.
        float k = 1 / (1 + std::max(0.0f, elevation) * 1.5f);
        // Squash is left out, so a hit flattens the disc but not its shadow. At elevation 1, k is
        // 1 / 2.5 = 0.4.
        float rx = radius * std::fabs(scale.x) * ppu * 0.95f * k * shadowScale;
        DrawCommand& s = ctx.list.Add(DrawCommand::Kind::Ellipse);
        s.rect = {ground.x - rx, ground.y - rx * 0.45f, 2 * rx, rx * 0.9f};
        s.color = {shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * alpha};
    }
    Vector2 base = ctx.Project(foot + Vector3{0, elevation, 0});
    // Y points down, so the disc extends upwards from base.y; a smaller h lowers the top while the
    // foot stays put.
    Rect disc{base.x - w / 2, base.y - h, w, h};
    lastDisc_ = disc;
    DrawCommand& d = ctx.list.Add(DrawCommand::Kind::RoundedRect);
    d.rect = disc;
    d.radius = std::min(w, h) / 2;
    d.color = Add(baseColor, emission, alpha);
    d.borderWidth = rimWidth * ppu * std::fabs(scale.x);
    d.borderColor = {rimColor.r, rimColor.g, rimColor.b, rimColor.a * alpha};
    if (icon.empty()) return;
    uint32_t gen = RenderSystem::backendGeneration();
    // A sprite id is kept for one name and one backend generation; a change of either needs a new
    // lookup.
    if (iconName_ != icon || iconGeneration_ != gen) {
        iconName_ = icon;
        iconId_ = RenderSystem::info().SpriteByName(icon);
        iconGeneration_ = gen;
    }
    DrawCommand& i = ctx.list.Add(DrawCommand::Kind::Sprite);
    i.sprite = iconId_;
    // Margins of 18% on both sides leave 64%: a disc 100 pixels wide gets an icon 64 wide.
    i.rect = {disc.x + w * 0.18f, disc.y + h * 0.18f, w * 0.64f, h * 0.64f};
    i.color = Add(iconColor, emission, alpha);
}

}  // namespace lw
