#pragma once
// One currency tile of the chest's rewards: the picture, and the number part that shows once the amount
// has arrived.

#include "engine/core/Component.h"

namespace lw {

class GameObject;
class Image;
class Text;

class ChestRewardItemUI : public Component {
public:
    GameObject* gfx = nullptr;  // the inner part with the number
    Image* icon = nullptr;
    Text* text = nullptr;

    void SetAmount(int amount);
    void SetEmpty();
};

}  // namespace lw
