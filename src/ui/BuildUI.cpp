/*
 * Setup fills the card from a building and may be called again for another one; only the
 * description can arrive later, through a delayed routine whose handle is kept in _description.
 * Awake stores the built rim and ring colours, which ShowElement returns to when an element has no
 * look of its own. Picks go out through the listener that ActivateButton adds and InactivateButton
 * removes.
 */
#include "ui/BuildUI.h"

#include "build/BuildInfo.h"
#include "build/BuildPrefab.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/FirebaseABHelper.h"
#include "util/InvokeExtensions.h"

namespace lw {

void BuildUI::Setup(const BuildPrefab* b) {
    gameObject().SetActive(true);
    build = b;
    const BuildInfo* info = b ? b->info.get() : nullptr;
    if (icon && info) icon->SetSprite(info->icon);
    if (buildName && info) buildName->SetText(info->buildName);
    if (b) ShowElement(b->element);
    if (placeText && b) {
        const auto type = static_cast<size_t>(b->placeType);
        // A place type past the names clears the text: with three names, index 3 shows nothing,
        // not the previous building's place.
        placeText->SetText(type < placeTypeNames.size() ? placeTypeNames[type] : std::string());
    }
    if (buildDescription) {
        buildDescription->SetText("");
        // Stops the reveal still pending from an earlier Setup, which would otherwise show this
        // building's description before its own delay has passed.
        Engine::Get().routines().Stop(_description);
        // Read when it is shown: the card may have been set up again in between.
        auto fill = [this] {
            const BuildInfo* shown = build ? build->info.get() : nullptr;
            if (buildDescription && shown) buildDescription->SetText(shown->buildDescription);
        };
        if (descriptionDelay > 0)
            _description = InvokeExtensions::Invoke(this, descriptionDelay, fill);
        else
            fill();
    }
    if (GameObject* go = buildButton.get()) go->SetActive(FirebaseABHelper::buildUIType2);
}

void BuildUI::Awake() {
    if (rim) _rimColor = rim->rimColor;
    if (iconRing) _ringColor = iconRing->rimColor;
}

void BuildUI::ShowElement(Element element) {
    const BuildCardElement* look = nullptr;
    // The loop does not stop at a match, so the last entry wins when an element is listed twice.
    for (const BuildCardElement& e : elements)
        if (e.element == element) look = &e;
    if (rim) rim->rimColor = look ? look->color : _rimColor;
    if (iconRing) iconRing->rimColor = look ? look->color : _ringColor;
    if (elementBadge) {
        const bool badge = look && !look->icon.empty();
        elementBadge->gameObject().SetActive(badge);
        if (badge) {
            elementBadge->SetSprite(look->icon);
            elementBadge->color = look->color;
        }
    }
}

void BuildUI::ActivateButton(std::function<void(BuildUI*)> action) {
    if (!btn || !action) return;
    // Adds to the listeners already there; call InactivateButton first when the card is reused.
    btn->onClick.Add([this, action] { action(this); });
}

void BuildUI::InactivateButton() {
    if (btn) btn->onClick.RemoveAll();
}

}  // namespace lw
