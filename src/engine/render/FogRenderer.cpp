/*
 * Draws fog as a translucent block topped with ellipses. Their places and sizes come from a
 * generator restarted from the seed on every Draw, so they do not flicker between frames.
 */
#include "engine/render/FogRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace lw {

namespace {
float Unit(uint32_t& s) {
    // Unsigned overflow wraps by definition. The upper 24 bits divided by 2^24 give a value in [0,
    // 1).
    s = s * 1664525u + 1013904223u;
    return (s >> 8) / 16777216.0f;
}
}  // namespace

void FogRenderer::Draw(WorldDrawContext& ctx) {
    float a = color.a * Mathf::Clamp01(density);
    float visible = height - sink;
    if (a <= 0 || visible <= 0) return;
    Vector3 top = transform().position() + Vector3{0, visible, 0};
    Color face{color.r, color.g, color.b, a};
    Color side{color.r * 0.9f, color.g * 0.9f, color.b * 0.95f, a};
    DrawBlock(ctx, top, size, visible, face, side);
    uint32_t s = seed;
    for (int i = 0; i < puffs; ++i) {
        // Braces fix left-to-right evaluation, so x takes the first number and z the second.
        Vector3 p = top + Vector3{(Unit(s) - 0.5f) * size * 0.6f, 0, (Unit(s) - 0.5f) * size * 0.6f};
        float r = (0.18f + Unit(s) * 0.12f) * size * ctx.pixelsPerUnit;
        Vector2 c = ctx.Project(p);
        DrawCommand& cmd = ctx.list.Add(DrawCommand::Kind::Ellipse);
        cmd.rect = {c.x - r, c.y - r * 0.7f, 2 * r, 1.4f * r};
        cmd.color = {std::min(1.0f, color.r * 1.08f), std::min(1.0f, color.g * 1.08f),
                     std::min(1.0f, color.b * 1.05f), a};
    }
}

}  // namespace lw
