/*
 * Lists, switches or destroys the direct children of a transform; a null transform counts as one
 * without children.
 */
#include "util/TransformExtensions.h"

#include "engine/core/GameObject.h"

namespace lw {

std::vector<Transform*> TransformExtensions::GetChildren(const Transform* t) {
    if (!t) return {};
    return t->children();
}

void TransformExtensions::SetChildrenActive(const Transform* t, bool active) {
    if (!t) return;
    // OnEnable and OnDisable may reparent; walk a copy by handle.
    std::vector<Ref<GameObject>> children;
    for (Transform* child : t->children()) children.emplace_back(&child->gameObject());
    // A child destroyed by an earlier one's callback yields null here and is skipped.
    for (auto& child : children)
        if (GameObject* go = child.get()) go->SetActive(active);
}

void TransformExtensions::DestroyAllChildImmediate(const Transform* t) {
    if (!t) return;
    // The handles are collected before the first destruction, which would otherwise change the
    // list being walked.
    std::vector<Ref<GameObject>> children;
    for (Transform* child : t->children()) children.emplace_back(&child->gameObject());
    for (auto& child : children) DestroyImmediate(child.get());
}

}  // namespace lw
