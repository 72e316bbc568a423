#pragma once
// Makes the working parts of a building from its template: the Build with its card and place type, the
// spawning part, the area effects and the landing animation, wired to the building's events (placed:
// hand out spawns, give the ground its effects, fall into place; removed: let go of the spawners). The
// graphics go under the child "Gfx", which the landing moves; the content side adds the look there.

#include <functional>

namespace lw {

class GameObject;
class Transform;
struct BuildPrefab;

struct BuildFactory {
    BuildFactory() = delete;

    using Look = std::function<void(GameObject& building, Transform& gfx, const BuildPrefab& prefab)>;

    // A building object named after the template, under `parent`, without graphics.
    static GameObject* Make(const BuildPrefab& prefab, Transform* parent);
    // Registers the template with the running engine's object pool under its name; `look` (optional)
    // adds the graphics to each instance. The template must outlive the pool.
    static void Register(const BuildPrefab& prefab, Look look = {});
};

}  // namespace lw
