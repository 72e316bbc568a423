#pragma once
// The frame-rate counter of test builds: "FPS:60". Show() turns it on and off.

#include "engine/core/Component.h"

namespace lw {

class Text;

class FpsHelper : public Component {
public:
    Ref<Text> fpsText;

    void Show();
    void Update() override;
};

}  // namespace lw
