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

void WorldRenderer::OnEnable() {
    ComponentRegistry<WorldRenderer>::Add(this);
}

void WorldRenderer::OnDisable() {
    ComponentRegistry<WorldRenderer>::Remove(this);
}

}  // namespace lw
