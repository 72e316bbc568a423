#pragma once
// The swipe hint: the hand flicks right from its rest position, then left, fading out on every flick.

#include "engine/math/Vector.h"
#include "tutorial/TutorialItem.h"

namespace lw {
class Image;
namespace TutorialUI {

class Tutorial_Swipe : public TutorialItem {
public:
    Image* hand = nullptr;
    float moveTime = 1.2f;
    float halfDistance = 150;

    void Awake() override;
    void Play() override;

private:
    Vector2 rest_;
};

}  // namespace TutorialUI
}  // namespace lw
