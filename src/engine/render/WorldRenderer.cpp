/*
 * The shared part of world drawing: projection, the default sort point, a block made of
 * flat-coloured triangles, and registration. A component is in the ComponentRegistry from OnEnable
 * to OnDisable, so an override that skips the base call breaks that pairing.
 */
#include "engine/render/WorldRenderer.h"

#include "engine/camera/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace lw {

Vector2 WorldDrawContext::Project(Vector3 world) const {
    Vector3 s = camera.WorldToScreenPoint(world);
    return {s.x, s.y};
}

Vector3 WorldRenderer::SortPoint() const {
    return transform().position();
}

// The block is aligned to the world axes and takes no rotation from the transform. Sides are
// picked by the camera's direction alone, and the top goes in last.
void WorldRenderer::DrawBlock(WorldDrawContext& ctx, Vector3 c, float size, float height, Color top,
                              Color side, unsigned hidden) {
    Quaternion rot = ctx.camera.transform().rotation();
    Vector3 fwd = rot * Vector3::Forward(), right = rot * Vector3::Right();
    float h = size / 2;
    // Corners of the top face, counter-clockwise from above: (-,-), (+,-), (+,+), (-,+).
    Vector3 corners[4] = {c + Vector3{-h, 0, -h}, c + Vector3{h, 0, -h}, c + Vector3{h, 0, h},
                          c + Vector3{-h, 0, h}};
    const Vector3 normals[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};  // of edge i -> i+1
    DrawCommand& cmd = ctx.list.Add(DrawCommand::Kind::Triangles);
    // Corners must come in order around the quad; it is split along a-d into triangles a, b, d and
    // a, d, e.
    auto quad = [&](Vector3 a, Vector3 b, Vector3 d, Vector3 e, Color col) {
        Vector2 pa = ctx.Project(a), pb = ctx.Project(b), pd = ctx.Project(d), pe = ctx.Project(e);
        ctx.list.AddVertex(cmd, pa, col);
        ctx.list.AddVertex(cmd, pb, col);
        ctx.list.AddVertex(cmd, pd, col);
        ctx.list.AddVertex(cmd, pa, col);
        ctx.list.AddVertex(cmd, pd, col);
        ctx.list.AddVertex(cmd, pe, col);
    };
    // With no height only the top square is drawn.
    if (height > 0) {
        Vector3 down{0, -height, 0};
        for (int i = 0; i < 4; ++i) {
            // With a view direction of (0, -0.7, 0.7), the -z side gives -0.7 and is drawn; +z
            // gives 0.7 and both x sides give 0, so they are skipped.
            if (Vector3::Dot(normals[i], fwd) >= 0) continue;  // faces away
            // A mask of 5 sets bits 0 and 2 and leaves out the -z and +z sides.
            if (hidden & (1u << i)) continue;
            Vector3 a = corners[i], b = corners[(i + 1) % 4];
            // A side exactly square to the view's right has a dot product of 0 and gets the darker
            // shade too.
            float k = Vector3::Dot(normals[i], right) < 0 ? 1.0f : 0.78f;
            Color col{side.r * k, side.g * k, side.b * k, side.a};
            quad(a, b, b + down, a + down, col);
        }
    }
    quad(corners[0], corners[1], corners[2], corners[3], top);
}

void WorldRenderer::OnEnable() {
    ComponentRegistry<WorldRenderer>::Add(this);
}

void WorldRenderer::OnDisable() {
    ComponentRegistry<WorldRenderer>::Remove(this);
}

}  // namespace lw
