#pragma once
// A hook on the building choice for tutorial steps that a designer wires: it listens to every card picked
// and does nothing itself.

#include "engine/core/Component.h"

namespace lw {

class BuildingFTUE : public Component {
public:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace lw
