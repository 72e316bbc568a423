#pragma once
// The menu's play button: it pays one play and loads the selected location's level half a second later.
// Without enough energy it pays nothing and raises onNotEnoughEnergy (the menu opens its energy offer);
// a location that is not open cannot be played. Once a play is paid, further taps do nothing until the
// level has loaded, so a play is paid once however often the button is pressed.

#include "engine/core/Component.h"
#include "engine/signal/Signal.h"

namespace lw {

class EnergyController;
class Text;
struct EnergySettings;

class PlayButtonController : public Component {
public:
    EnergySettings* settings = nullptr;
    EnergyController* energyController = nullptr;  // counts the label down; none: the total alone
    Text* buttonEnergyTest = nullptr;              // "x{0}" with the energy per play
    float loadLvlDelay = 0.5f;                     // seconds between paying and loading

    // Raised when Play finds too little energy.
    WiredEvent<> onNotEnoughEnergy;

    void Play();
    // The selected location's index (the location screen sets it).
    void SetWorld(int val) { _currentWorld = val; }
    int currentWorld() const { return _currentWorld; }
    // A play has been paid and its level is on its way.
    bool loading() const { return loading_; }

    void Start() override;

private:
    int _currentWorld = 0;
    bool loading_ = false;
};

}  // namespace lw
