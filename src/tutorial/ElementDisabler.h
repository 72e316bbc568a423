#pragma once
// Keeps the element banners of the level's own buildings hidden until the element tutorial is done, and
// lets a tutorial level run on its own building offer.
//
// Whether banners show is decided once, when it wakes: finishing the element tutorial in the middle of a
// level does not show the banners of later buildings of that level.

#include "engine/core/Component.h"

namespace lw {

struct BuildManagerSettings;

class ElementDisabler : public Component {
public:
    const BuildManagerSettings* buildManagerSettings = nullptr;  // none: the level keeps its offer
    bool _isActive = false;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace lw
