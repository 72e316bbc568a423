/*
 * Setup pairs offers with cards by index, keeps the action and turns the blur on; a tap on a card
 * reaches BuildSelected, which runs the action and then lets Hide undo all of that. The accept
 * button is independent of the cards and holds one action at a time.
 */
#include "ui/BuildSelectorControllerUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "services/Haptics.h"
#include "ui/BlurControllerUI.h"
#include "ui/BuildUI.h"

namespace lw {

void BuildSelectorControllerUI::Setup(const std::vector<const BuildPrefab*>& builds, BuildAction action) {
    selectAction = std::move(action);
    if (GameObject* panel = buildSelectionUI.get()) panel->SetActive(true);
    _offered.clear();
    for (size_t i = 0; i < buildUIs.size(); ++i) {
        BuildUI* card = buildUIs[i];
        if (!card) continue;
        // With three cards and two builds, the card at index 2 is hidden; builds beyond the last
        // card are not offered.
        if (i >= builds.size()) {
            card->gameObject().SetActive(false);  // fewer offers than cards
            continue;
        }
        _offered.push_back(builds[i]);
        // ActivateButton adds a listener without replacing the old one, so a card set up twice
        // would otherwise report two picks for one tap.
        card->InactivateButton();
        card->Setup(builds[i]);
        card->ActivateButton([this](BuildUI* picked) { BuildSelected(picked); });
    }
    BlurControllerUI::BlurActive();
}

void BuildSelectorControllerUI::BuildSelected(BuildUI* card) {
    // Every card goes deaf before the action runs, so one offer yields one pick.
    for (BuildUI* c : buildUIs)
        if (c) c->InactivateButton();
    // Run a copy: Hide clears the kept action, and the action may call back into this screen.
    BuildAction action = selectAction;
    if (action && card) action(card->build);
    Haptics::Selection();
    Hide();
}

void BuildSelectorControllerUI::Hide() {
    for (BuildUI* c : buildUIs)
        if (c) c->gameObject().SetActive(false);
    selectAction = nullptr;
    _offered.clear();
    if (GameObject* panel = buildSelectionUI.get()) panel->SetActive(false);
    BlurControllerUI::BlurInactive();
}

void BuildSelectorControllerUI::ShowAcceptBuildButton(std::function<void()> action) {
    if (!acceptBuildButton) return;
    // Clears the listener of an earlier call, or one press would run both actions.
    acceptBuildButton->onClick.RemoveAll();
    acceptBuildButton->gameObject().SetActive(true);
    acceptBuildButton->onClick.Add([this, action] {
        HideAcceptBuildButton(nullptr);
        if (action) action();
    });
}

void BuildSelectorControllerUI::HideAcceptBuildButton(std::function<void()> action) {
    if (acceptBuildButton) {
        acceptBuildButton->onClick.RemoveAll();
        acceptBuildButton->gameObject().SetActive(false);
    }
    if (action) action();
}

}  // namespace lw
