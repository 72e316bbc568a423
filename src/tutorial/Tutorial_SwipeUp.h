#pragma once
// The swipe-up hint: the hand slides up from its rest position, fading out as it goes.

#include "engine/math/Vector.h"
#include "tutorial/TutorialItem.h"

namespace lw {
class Image;
namespace TutorialUI {

class Tutorial_SwipeUp : public TutorialItem {
public:
    Image* hand = nullptr;
    float moveTime = 0.9f;
    float distance = 150;

    void Awake() override;
    void Play() override;

private:
    Vector2 rest_;
};

}  // namespace TutorialUI
}  // namespace lw
