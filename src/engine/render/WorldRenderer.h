#pragma once
// Base of the components that draw something in the world. Each frame the render system sorts the
// enabled ones back to front, by `sortingLayer` first (ground, things on it, floating labels) and then by
// distance from the camera, and asks each to add its primitives, projected to canvas pixels.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/render/RenderList.h"

namespace lw {

class Camera;

struct WorldDrawContext {
    RenderList& list;
    const Camera& camera;
    float pixelsPerUnit;  // canvas pixels per world unit
    // A world point in canvas pixels.
    Vector2 Project(Vector3 world) const;
};

class WorldRenderer : public Component {
public:
    enum Layer : int { kGroundLayer = 0, kObjectLayer = 1, kOverlayLayer = 2 };
    int sortingLayer = kObjectLayer;
    float sortingOffset = 0;  // world units towards the camera, to settle ties

    // The point whose distance from the camera orders it (its position by default).
    virtual Vector3 SortPoint() const;
    virtual void Draw(WorldDrawContext& ctx) = 0;

    // Subclasses that override these call them first.
    void OnEnable() override;
    void OnDisable() override;

protected:
    // A square block seen from the camera: the sides that face it, then the top, as one triangle list.
    // `topCentre` is the middle of the top face; the block reaches `height` below it. The side facing the
    // view's left gets `side`, the one facing its right a darker shade of it. `hidden` leaves sides out
    // (bit i: the side beyond the top's edge towards -z, +x, +z, -x for i = 0 to 3).
    static void DrawBlock(WorldDrawContext& ctx, Vector3 topCentre, float size, float height, Color top,
                          Color side, unsigned hidden = 0);
};

}  // namespace lw
