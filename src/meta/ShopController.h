#pragma once
// Keeps the shop tab locked (padlock picture, no taps) until the equip tutorial is done; looked at on
// every menu load.

#include <string>

#include "engine/core/Component.h"

namespace lw {

class Button;
class Image;

class ShopController : public Component {
public:
    Button* shopTab = nullptr;
    Image* tabIcon = nullptr;
    std::string lockIcon;
    std::string shopIcon;

    void CheckTab();

    void Start() override;
    void OnDestroy() override;
};

}  // namespace lw
