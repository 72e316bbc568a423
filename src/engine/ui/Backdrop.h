#pragma once
// The backdrop of a modal screen: everything drawn before it (the world and the screens below) is
// blurred by `blurRadius` canvas pixels and dimmed by the colour's alpha (55% by default). It takes
// pointer hits, so nothing behind a modal screen can be pressed.

#include "engine/ui/Graphic.h"

namespace lw {

class Backdrop : public Graphic {
public:
    Backdrop() { color = Color(0, 0, 0, 0.55f); }
    float blurRadius = 16;

    void Draw(UiDrawContext& ctx) override;
};

}  // namespace lw
