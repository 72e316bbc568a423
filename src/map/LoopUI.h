#pragma once
// The loop counter of the level screen, "LOOP N" counted from 1: shown when play begins, hidden when the
// level ends or goes away, and bumped with a little text animation at every loop.

#include "engine/core/Component.h"

namespace lw {

class Text;
class TextAnimator;
class ToggleUI;

class LoopUI : public Component {
public:
    ToggleUI* loopGfx = nullptr;
    Text* loopText = nullptr;
    TextAnimator* loopTextAnim = nullptr;

    void SetLoop(int loop);

    void Start() override;
    void OnDestroy() override;

private:
    void OnLevelStart();
    void Hide();
};

}  // namespace lw
