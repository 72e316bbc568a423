#pragma once
// The player level and its progress in the menu's top bar, shown anew at every menu load.

#include "engine/core/Component.h"

namespace lw {

class Slider;
class Text;

class PlayerLevelUI : public Component {
public:
    Text* levelText = nullptr;
    Slider* levelSlider = nullptr;

    void Show();

    void Start() override;
    void OnDestroy() override;
};

}  // namespace lw
