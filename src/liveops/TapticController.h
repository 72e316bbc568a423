#pragma once
// The vibration button: flips the player's vibration setting, shows whether it is on, and switches the
// haptics with it. The choice is kept in the save document, so it holds in later runs.

#include <string>

#include "engine/core/Component.h"

namespace lw {

class Image;

class TapticController : public Component {
public:
    Image* vibrationImg = nullptr;
    std::string vibrationOn;   // sprite while vibration is on
    std::string vibrationOff;  // sprite while it is off

    void Start() override;

    // Bound to the vibration button.
    void OnVibrationClick();

private:
    void Show(bool on);
};

}  // namespace lw
