#pragma once
// Base of the level's end screens: the continue button (and the screen's other buttons with it) stays
// hidden when the screen comes up until something (the end of the reward animation, a designer binding)
// calls ShowContinueButton.

#include "engine/core/Component.h"
#include "ui/EndScreenInfo.h"

#include <vector>

namespace lw {

class Button;

class EndUI : public Component {
public:
    Button* continueBtn = nullptr;     // may be absent
    std::vector<Button*> moreButtons;  // hidden and shown with it (the screen's other ways out)

    void OnEnable() override;
    virtual void Setup(const EndScreenInfo& info);

    void ShowContinueButton();
};

}  // namespace lw
