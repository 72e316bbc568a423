#pragma once
// Watches what a world pose is made of: the local position, rotation and scale of a transform and of every
// parent up to the root. Code that derives something from world poses every frame (the camera rig, a bar
// that faces the camera) keeps one per transform it reads and skips the work while nothing changed.
// Values are compared bit for bit, so a skipped frame is exactly what the work would have produced.

#include <cstring>
#include <vector>

#include "engine/core/Transform.h"

namespace lw {

class PoseWatch {
public:
    // Whether `t` (null counts as a pose of its own) or any of its parents differs from the last call,
    // and remembers them as they are now. True on the first call.
    bool Changed(const Transform* t) {
        bool changed = !valid_;
        valid_ = true;
        size_t i = 0;
        for (const Transform* at = t; at; at = at->parent(), ++i) {
            const Link now{at->localPosition(), at->localRotation(), at->localScale()};
            if (i == size_) {
                if (i >= kInline) deeper_.push_back(now);
                ++size_;
                Slot(i) = now;
                changed = true;
            } else if (Link& seen = Slot(i); std::memcmp(&seen, &now, sizeof(Link)) != 0) {
                seen = now;
                changed = true;
            }
        }
        if (i != size_) {
            size_ = i;
            if (deeper_.size() > (i > kInline ? i - kInline : 0))
                deeper_.resize(i > kInline ? i - kInline : 0);
            changed = true;
        }
        return changed;
    }
    // Forgets what it saw: the next Changed is true.
    void Reset() { valid_ = false; }

private:
    struct Link {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    static_assert(sizeof(Link) == 10 * sizeof(float), "compared as raw bytes: no padding");
    // Chains are short (a view under a group, a hero under its characters): those stay inside the watch.
    static constexpr size_t kInline = 4;
    Link& Slot(size_t i) { return i < kInline ? near_[i] : deeper_[i - kInline]; }

    Link near_[kInline];        // the transform first, towards the root...
    std::vector<Link> deeper_;  // ...and the links past the first few
    size_t size_ = 0;
    bool valid_ = false;
};

}  // namespace lw
