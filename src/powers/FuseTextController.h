#pragma once
// The fuse screen's warning line: why an offered power cannot go into the fuse slots, or why a full set
// cannot be fused. The line pops in over a fading backing, stays a moment and fades out; a new warning
// starts it again from the beginning.

#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

namespace lw {

class Image;
class Text;
class TextAnimator;

class FuseTextController : public Component {
public:
    TextAnimator* anim = nullptr;
    Text* text = nullptr;
    Image* bg = nullptr;
    float alpha = 0.8f;  // the backing's shown alpha
    float showTime = 0.2f;
    float waitTime = 1.2f;
    std::string wrongPowerText = "Wrong speell";
    std::string wrongRarenessText = "Wrong rarity";
    std::string topRarenessText = "Top rarity reached";

    void WrongPower();
    void WrongRareness();
    void TopRareness();
    void Warn(const std::string& message);

private:
    Sequence seq_;
};

}  // namespace lw
