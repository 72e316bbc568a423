#pragma once
// Lets a narrator script point the arrow at spots of the map: `delay` seconds after asked, the arrow stands
// over target `index`; the next fight takes it away.

#include <vector>

#include "engine/core/Component.h"

namespace lw {

class ArrowFTUEController;
class Transform;

class NarrativeFingerController : public Component {
public:
    float delay = 0.3f;
    std::vector<Transform*> targets;
    ArrowFTUEController* finger = nullptr;  // found in the scene when not set

    void Start() override;
    void OnDestroy() override;

    // An index outside `targets` changes nothing, writes an error line and answers false.
    bool ShowTarget(int index);
    void HideTarget();
};

}  // namespace lw
