#pragma once
// The screen of a won level: on top of the end screen's behaviour, its effects play while it is shown and
// stop when it goes.

#include <vector>

#include "engine/core/GameObject.h"
#include "ui/EndUI.h"

namespace lw {

class WinUI : public EndUI {
public:
    // An effect plays while its object is on (its animators and emitters start when enabled).
    std::vector<Ref<GameObject>> effects;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace lw
