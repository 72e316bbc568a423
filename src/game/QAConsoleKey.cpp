#include "game/QAConsoleKey.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/DeveloperHelperController.h"
#include "game/QAConsole.h"

namespace lw {

void QAConsoleKey::Update() {
    if (!helper || !Input::GetKeyDown(Key::F9)) return;
    const bool show = !helper->GetQA();
    helper->ActivateQA(show);
    // A hidden console leaves nothing of itself on screen (it no longer updates its overlay).
    if (!show && helper->qaConsole) {
        if (GameObject* panel = helper->qaConsole->qaPanel) panel->SetActive(false);
        if (Text* overlay = helper->qaConsole->overlay) overlay->gameObject().SetActive(false);
    }
}

}  // namespace lw
