#include "content/ContinueAfterEntrance.h"

#include "engine/core/Engine.h"
#include "ui/EndUI.h"

namespace lw {

// The routine is bound to this component, so a screen closed before the delay cancels it.
void ContinueAfterEntrance::OnEnable() {
    Engine::Get().routines().Start(Reveal(), this);
}

Routine ContinueAfterEntrance::Reveal() {
    co_await WaitRealSeconds{delay};
    if (screen) screen->ShowContinueButton();
}

}  // namespace lw
