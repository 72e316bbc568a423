/*
 * Hides an end screen's buttons each time the screen is enabled and brings them back together in
 * ShowContinueButton; null buttons are skipped, and the base Setup does nothing.
 */
#include "ui/EndUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace lw {

void EndUI::OnEnable() {
    if (continueBtn) continueBtn->gameObject().SetActive(false);
    for (Button* b : moreButtons)
        if (b) b->gameObject().SetActive(false);
}

void EndUI::Setup(const EndScreenInfo&) {}

void EndUI::ShowContinueButton() {
    if (continueBtn) continueBtn->gameObject().SetActive(true);
    for (Button* b : moreButtons)
        if (b) b->gameObject().SetActive(true);
}

}  // namespace lw
