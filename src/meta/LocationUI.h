#pragma once
// One location card of the map screen: its picture in colour when the location is open, the locked
// picture tinted and the "play to unlock" hint while it is not.

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace lw {

class GameObject;
class Image;
class RectTransform;

class LocationUI : public Component {
public:
    RectTransform* rect = nullptr;
    GameObject* playToUnlock = nullptr;
    Image* locationImg = nullptr;
    std::string locationUnlocked;
    std::string locationLocked;
    Color colorLocked = Color(0.35f, 0.38f, 0.45f, 1);
    Color colorUnlocked = Color::White();  // the picture's colour when open

    void SetLocked();
    void SetUnlocked();
    bool locked() const { return locked_; }

private:
    bool locked_ = false;
};

}  // namespace lw
