#pragma once
// The menu's summary of the hero's strength: one attack number (the plain hit plus every equipped
// power's number, level and rareness), the defence number, and a bar per element with the equipped
// powers' numbers of that element.

#include "combat/Element.h"
#include "engine/core/Component.h"

namespace lw {

class Slider;
class StatsController;
class Text;

class MenuPlayerStats : public Component {
public:
    StatsController* stats = nullptr;  // the hero's, loaded from the save document's equipped powers
    Text* attackText = nullptr;
    Text* defenceText = nullptr;
    Slider* fireSlider = nullptr;
    Slider* earthSlider = nullptr;
    Slider* waterSlider = nullptr;
    int levelMulti = 10;
    int rarenessMulti = 20;
    // Shows the powers anew (UpdateStats, DisplayDefence) at every menu load.
    bool refreshOnMenuLoad = false;

    void UpdateStats();
    void DisplayDamage();
    void DisplayDefence();
    void DisplayElements();
    Slider* SliderByElement(Element element) const;

    void Start() override;
    void OnDestroy() override;
};

}  // namespace lw
