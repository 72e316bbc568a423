#pragma once
// A small burst of light over an interface element: a ring that widens and fades and a few sparks that
// fly out from the middle. The menu plays one on a fuse and on an upgrade.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace lw {

class Image;

class SparkBurstUI : public Component {
public:
    Image* ring = nullptr;
    std::vector<Image*> sparks;
    float duration = 0.8f;
    float ringScale = 1.8f;  // of its own size, at the end
    float sparkReach = 180;  // interface units from the middle
    Color color = Color::White();

    void Play();
    bool playing() const { return playing_; }

private:
    bool playing_ = false;
};

}  // namespace lw
