#pragma once
// Operations on the direct children of a transform.

#include <vector>

namespace lw {

class Transform;

struct TransformExtensions {
    TransformExtensions() = delete;

    // The direct children in sibling order, as a list of the caller's own: changes of the hierarchy
    // afterwards do not change it.
    static std::vector<Transform*> GetChildren(const Transform* t);
    static void SetChildrenActive(const Transform* t, bool active);
    // Destroys every direct child now. Callbacks of a dying child may destroy or move its siblings; each
    // child that was there at the call is destroyed all the same.
    static void DestroyAllChildImmediate(const Transform* t);
};

}  // namespace lw
