#pragma once
// The hold-and-drag hint: the hand presses (shrinks), drags right and left across the screen and back to
// where it rests, lets go, waits, and again.

#include "engine/math/Vector.h"
#include "tutorial/TutorialItem.h"

namespace lw {
class RectTransform;
namespace TutorialUI {

class Tutorial_HoldToMove : public TutorialItem {
public:
    RectTransform* hand = nullptr;
    float moveTime = 1.6f;
    float pressTime = 0.25f;
    float interval = 0.6f;
    float halfDistance = 250;

    void Awake() override;
    void Play() override;

private:
    Vector2 rest_;
};

}  // namespace TutorialUI
}  // namespace lw
