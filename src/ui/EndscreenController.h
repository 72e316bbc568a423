#pragma once
// Shows the win or the lose screen when a level ends, and hides both when it unloads. Every level load
// starts a fresh EndScreenInfo for the screen's Setup.

#include <memory>

#include "engine/core/Component.h"
#include "ui/EndScreenInfo.h"

namespace lw {

class LoseUI;
class WinUI;

class EndscreenController : public Component {
public:
    WinUI* winUI = nullptr;
    LoseUI* loseUI = nullptr;
    static inline std::shared_ptr<EndScreenInfo> info;

    void ShowEndScreen(bool win);
    void HideEndScreen();

    void Start() override;
    void OnDestroy() override;
};

}  // namespace lw
