#include "ui/FpsHelper.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

namespace lw {

void FpsHelper::Show() {
    gameObject().SetActive(!gameObject().activeSelf());
}

void FpsHelper::Update() {
    Text* t = fpsText.get();
    float dt = Time::unscaledDeltaTime();
    if (!t || dt <= 0) return;
    // The frame time is a float: 1/60 s is stored a hair above 1/60, and 1 over it a hair below 60. The
    // small allowance keeps a frame that is 1/60 s long counted as 60 before cutting toward zero.
    int fps = static_cast<int>(1.0 / dt + 1e-4);
    t->SetText("FPS:" + std::to_string(fps));
}

}  // namespace lw
