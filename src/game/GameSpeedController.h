#pragma once
// The level's speed toggle: normal speed or `speedMulti` times faster. Every level ends at normal speed;
// nothing about speed is saved.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace lw {

class AmplitudeHelper;
class Button;
class Image;
class Text;

class GameSpeedController : public Component {
public:
    float speedMulti = 2;
    Button* speedBtn = nullptr;
    Image* btnGraphic = nullptr;
    Text* speedText = nullptr;
    Image* icon = nullptr;
    std::vector<std::string> sprites;  // [0] normal speed, [1] fast
    std::vector<Color> colors;         // [0] normal speed, [1] fast
    bool _isOn = false;
    Ref<AmplitudeHelper> amplitude;  // found when it first runs

    void Start() override;
    void OnDestroy() override;

    void ToggleSpeed();
    void ShowButton();
    void HideButton();
    void On();
    void Off();

    // "x2" for 2, "x1.5" for 1.5: the general number format.
    static std::string SpeedLabel(float multiplier);

private:
    void Show(int index);
};

}  // namespace lw
