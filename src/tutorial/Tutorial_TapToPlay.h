#pragma once
// The tap hint: a ring under the hand pulses in and out while the hand presses down and lifts.

#include "tutorial/TutorialItem.h"

namespace lw {
class Image;
class RectTransform;
namespace TutorialUI {

class Tutorial_TapToPlay : public TutorialItem {
public:
    RectTransform* hand = nullptr;
    Image* circle = nullptr;
    float moveTime = 0.5f;

    void Play() override;
};

}  // namespace TutorialUI
}  // namespace lw
