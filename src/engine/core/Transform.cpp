/*
 * Works out world values by recursing through parent_ on each call, with nothing cached, so a
 * change to a parent shows in its descendants at once. The hierarchy is held twice and both sides
 * must agree: in parent_, and in the list siblings() picks, the parent's children_ or the scene's
 * roots_. SetParent and SetSiblingIndex edit that list through siblings().
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace lw {

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    OnLocalPositionSet();
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    localRotation_ = parent_ ? parent_->rotation().Inverse() * world : world;
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = localRotation_ * Vector3::Scale(local, localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse: ancestors first, then translation, rotation and scale. With no
// parent or rotation, position 4 and scale 2, world x 10 gives (10 - 4) / 2 = 3. An axis scaled to
// 0 yields 0, not infinity.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 unrotated = localRotation_.Inverse() * (p - localPosition_);
    auto safe = [](float v) { return v == 0 ? 0.0f : 1.0f / v; };
    return Vector3::Scale(unrotated, {safe(localScale_.x), safe(localScale_.y), safe(localScale_.z)});
}

// The choice follows parent_ at the moment of the call, so SetParent erases before it changes
// parent_ and appends after.
std::vector<Transform*>& Transform::siblings() {
    return parent_ ? parent_->children_ : gameObject().scene()->roots_;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::MoveSubtreeToScene(GameObject* go, Scene* to) {
    Scene* from = go->scene();
    if (from != to) to->Adopt(from->Release(go));
    for (Transform* child : go->transform().children()) MoveSubtreeToScene(&child->gameObject(), to);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf counts the transform itself, so self-parenting is refused too; either would close
    // a loop that walks up parent_ could not leave.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("cannot parent '" + gameObject().name() + "' under its own child '" +
                   parent->gameObject().name() + "'");
        return;
    }
    // Read while the old parent still applies; after the switch these would give different values.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    std::erase(siblings(), this);
    Scene* target = parent ? parent->gameObject().scene() : gameObject().scene();
    if (target != gameObject().scene()) MoveSubtreeToScene(&gameObject(), target);
    parent_ = parent;
    siblings().push_back(this);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::One();
        // World scale 6 under parent scale 2 gives local 3; under a parent scale of 0 the world
        // value is kept.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    OnParentChanged();
    gameObject().UpdateActiveInHierarchy(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

int Transform::GetSiblingIndex() const {
    const auto& list = const_cast<Transform*>(this)->siblings();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = siblings();
    // Removal comes first, so the index counts places among the other siblings: moving A to 1 in
    // [A, B, C] gives [B, A, C].
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(siblings().size()));
}

// Each step takes the first child with a matching name and does not go back to try a later
// namesake. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->children_)
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

}  // namespace lw
