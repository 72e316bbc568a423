/*
 * Draws a power record onto whichever widgets the card has and skips those that are missing.
 * LoadUI and EmptyUI are the two full redraws; ReloadUI picks between them, SetupUI adds the tap
 * state, and SelectedUI lays a faded look over the result that the next redraw removes. Tap
 * listeners are kept apart from the look: redrawing or emptying a card leaves them in place, and
 * they go only when replaced, cleared or despawned.
 */
#include "powers/PowerUI.h"

#include "combat/ColorSettings.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "powers/AttackSettings.h"
#include "powers/DefenceSettings.h"
#include "util/NumberFormat.h"

namespace lw {

namespace {

void SetAlpha(Image* image, float a) {
    if (image) image->color.a = a;
}

void Tint(Image* outline, Color c) {
    if (!outline) return;
    if (outline->rimWidth > 0)
        outline->rimColor = c;
    else
        outline->color = c;
}

// An index outside the list hides every entry; EmptyUI passes -1 for that.
void ShowOnly(std::vector<Ref<GameObject>>& list, int index) {
    for (size_t i = 0; i < list.size(); ++i)
        if (GameObject* go = list[i].get()) go->SetActive(static_cast<int>(i) == index);
}

}  // namespace

std::string PowerUI::PictureOf(const PowerSettings& pwr) const {
    if (!pwr.icon.empty()) return pwr.icon;
    // An element numbered 0 gives -1 here and falls through to the picture of the kind. The result
    // is empty when that table is too short as well.
    const int e = static_cast<int>(pwr.element) - 1;
    if (e >= 0 && e < static_cast<int>(elementSprites.size())) return elementSprites[static_cast<size_t>(e)];
    const int k = static_cast<int>(pwr.TypeId());
    return k < static_cast<int>(kindSprites.size()) ? kindSprites[static_cast<size_t>(k)] : std::string();
}

// LoadUI does not enable the button for a filled card, so a card that EmptyUI switched off needs
// this call to take taps again.
void PowerUI::SetupUI(std::shared_ptr<PowerSettings> pwr) {
    LoadUI(std::move(pwr));
    if (button) button->SetInteractable(true);
}

void PowerUI::LoadUI(std::shared_ptr<PowerSettings> pwr) {
    if (!pwr) {
        EmptyUI();
        return;
    }
    // ReloadUI passes this very member, but the parameter is a copy, so moving it back is
    // harmless.
    power = std::move(pwr);
    selected_ = false;
    if (GameObject* hint = emptyHint.get()) hint->SetActive(false);
    if (icon) {
        icon->SetSprite(PictureOf(*power));
        // Undoes the 0 left by EmptyUI or the 0.5 left by SelectedUI.
        SetAlpha(icon, 1);
    }
    if (const ColorSettings* colors = ColorSettings::inst()) {
        const Color c = colors->Rareness(power->rareness, colors->fullOutline);
        Tint(rarenessOutline, c);
        if (rarenessUnderlay) rarenessUnderlay->color = Color(c.r, c.g, c.b, underlayAlpha);
    }
    if (!elementIcons.empty()) ShowOnly(elementIcons, static_cast<int>(power->element) - 1);
    if (!typeIcons.empty()) ShowOnly(typeIcons, static_cast<int>(power->TypeId()));
    if (numText) {
        // The base record has no common number, so the concrete type decides which field is shown.
        if (const auto* def = dynamic_cast<const DefenceSettings*>(power.get()))
            numText->SetText(GeneralNumber(def->defencePercent));
        else if (const auto* atk = dynamic_cast<const AttackSettings*>(power.get()))
            numText->SetText(std::to_string(atk->damage));
    }
    if (lvlText) lvlText->SetText("Lv" + std::to_string(power->level));
}

void PowerUI::EmptyUI() {
    // Drops only this card's share; other cards showing the same record keep it.
    power.reset();
    selected_ = false;
    if (GameObject* hint = emptyHint.get()) hint->SetActive(true);
    SetAlpha(icon, 0);
    if (const ColorSettings* colors = ColorSettings::inst()) Tint(rarenessOutline, colors->emptyOutline);
    SetAlpha(rarenessUnderlay, 0);
    if (button) button->SetInteractable(false);
    ShowOnly(typeIcons, -1);
    ShowOnly(elementIcons, -1);
    if (numText) numText->SetText("");
    if (lvlText) lvlText->SetText("");
}

void PowerUI::ReloadUI() {
    if (power)
        LoadUI(power);
    else
        EmptyUI();
}

void PowerUI::SelectedUI(bool selected) {
    if (!selected) {
        // Nothing about the former look is remembered: it is rebuilt from the record, and an empty
        // card stays empty.
        ReloadUI();
        return;
    }
    selected_ = true;
    SetAlpha(icon, 0.5f);
    if (const ColorSettings* colors = ColorSettings::inst()) Tint(rarenessOutline, colors->emptyOutline);
    SetAlpha(rarenessUnderlay, 0);
}

void PowerUI::SetFusable(bool canFuse) {
    fusable_ = canFuse;
    if (fuseIcon) fuseIcon->gameObject().SetActive(canFuse);
}

void PowerUI::SetCallback(std::function<void(PowerUI*)> action) {
    if (!button) return;
    button->onClick.RemoveAll();
    button->onClick.Add([this, action = std::move(action)] { action(this); });
}

void PowerUI::ActivateAndClearCallback() {
    if (!button) return;
    button->onClick.Invoke();
    // Runs after the action, so a callback the action sets on this same card is removed too.
    button->onClick.RemoveAll();
}

void PowerUI::ButtonEnable(bool enable) {
    if (button) button->SetInteractable(enable);
}

void PowerUI::DespawnSelf() {
    onDespawn.Invoke();
    // Emptied right after it is raised, so OnDespawned finds no listener and nobody is told twice.
    onDespawn.RemoveAll();
    if (button) button->onClick.RemoveAll();
    ObjectPool::Get().Despawn(&gameObject());
}

void PowerUI::OnDespawned() {
    // Taken back by the pool itself (everything handed out at once): its owners still hear of it.
    if (!onDespawn.Empty()) onDespawn.Invoke();
    onDespawn.RemoveAll();
    if (button) button->onClick.RemoveAll();
    // Pooled cards are reused, so the mark and the record must not reach the next user.
    SetFusable(false);
    EmptyUI();
}

}  // namespace lw
