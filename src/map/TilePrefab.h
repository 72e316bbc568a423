#pragma once
// A tile template: builds one tile object (with its renderer and slots) under `parent` and returns it.
// Builders open an ActivationBatch of their own, so the tile's components wake with their fields set.

#include <functional>

namespace lw {

class GameObject;
class Transform;

using TilePrefab = std::function<GameObject*(Transform* parent)>;

}  // namespace lw
