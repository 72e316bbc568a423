/*
 * Fills the panel for one selected card and carries out its action or upgrade. ShowDescription
 * stores the card, writes the labels and ends in SetupUpgrade, which derives the price and the
 * button's state; UpgradePower changes the record and goes through ShowDescription again to
 * redraw. The action, open_ and actionTaken_ are shared state: a click acts only while the panel
 * is open and the action is unused.
 */
#include "powers/PowerDescriptionController.h"

#include "combat/ColorSettings.h"
#include "combat/Element.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/CoinController.h"
#include "powers/AttackSettings.h"
#include "powers/DefenceSettings.h"
#include "powers/ItemUIAnimationController.h"
#include "powers/PowerUI.h"
#include "powers/PowerUpgradeSettings.h"
#include "save/SLS.h"
#include "ui/PopupUI.h"
#include "ui/SparkBurstUI.h"
#include "util/NumberFormat.h"

namespace lw {

namespace {

// Replaces every "{0}". The search resumes behind the inserted value, so a value that itself
// contains "{0}" cannot cause an endless loop. "Lvl {0}/10" with "3" becomes "Lvl 3/10", and the
// search goes on at position 5.
std::string Fill(std::string format, const std::string& value) {
    for (size_t at = format.find("{0}"); at != std::string::npos; at = format.find("{0}", at + value.size()))
        format.replace(at, 3, value);
    return format;
}

// A bounds-checked lookup: null for a negative index or one past the end. The pointer leads into
// the list itself, so it holds only until the list changes.
template <class T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

void SetText(Text* label, const std::string& text) {
    if (label) label->SetText(text);
}

// An element that the name table lacks gives an empty string.
std::string ElementName(Element e) {
    for (const auto& n : kElementNames)
        if (n.value == e) return std::string(n.name);
    return "";
}

}  // namespace

void PowerDescriptionController::Start() {
    _anim = ItemUIAnimationController::registered();
    if (actionButton)
        actionButton->onClick.Add(
            [this] {
                // The panel fades out after the action; taps during the fade change nothing more.
                if (actionTaken_ || !open_ || !action_) return;
                // Set before the action runs, so a click raised from within it is already refused.
                actionTaken_ = true;
                // Runs a copy, because the action may call SetAction, which would replace the
                // function while it is executing.
                std::function<void(PowerUI*)> act = action_;
                act(_selectedPower);
                Close();
            },
            this);
    if (closeButton) closeButton->onClick.Add([this] { Close(); }, this);
    if (upgradeButton) upgradeButton->onClick.Add([this] { UpgradePower(); }, this);
}

void PowerDescriptionController::OnDestroy() {
    if (actionButton) actionButton->onClick.RemoveByKey(this);
    if (closeButton) closeButton->onClick.RemoveByKey(this);
    if (upgradeButton) upgradeButton->onClick.RemoveByKey(this);
}

void PowerDescriptionController::ShowDescription(PowerUI* entry) {
    if (!entry || !entry->power) return;
    // Showing the same card again while open, as an upgrade does, is a redraw and not a new
    // opening, so a used action stays used.
    if (_selectedPower != entry || !open_) actionTaken_ = false;
    _selectedPower = entry;
    open_ = true;
    if (ui && !ui->shown()) ui->Show();
    const PowerSettings& p = *entry->power;
    if (powerUI) powerUI->SetupUI(entry->power);
    // A rareness without a name in the table is shown as its number.
    const std::string* rarenessName = At(rarenessText, p.rareness);
    SetText(rareness, rarenessName ? *rarenessName : std::to_string(p.rareness));
    if (const ColorSettings* colors = ColorSettings::inst(); colors && rareness)
        rareness->color = colors->Rareness(p.rareness, rareness->color);
    SetText(level, Fill(levelFormat, std::to_string(p.level)));
    const std::string* text = At(powerDescriptions, p.KindNumber());
    SetText(description, text ? *text : "");
    SetText(powerElement, ElementName(p.element));
    if (elementIcon) {
        // Element values count from 1 in these tables. A value of 0 becomes index -1, finds
        // nothing, and the picture is made transparent below.
        const std::string* sprite = At(elementIcons, static_cast<int>(p.element) - 1);
        elementIcon->SetSprite(sprite ? *sprite : "");
        if (const Color* tint = At(elementColors, static_cast<int>(p.element) - 1))
            elementIcon->color = *tint;
        // Must come after the tint, which overwrites the whole colour including alpha.
        elementIcon->color.a = sprite ? 1.0f : 0.0f;
    }
    SetText(powerNum, GeneralNumber(GetPowerNum(&p)));
    // Without an entry for the kind, the picture keeps its former sprite.
    if (numIcon)
        if (const std::string* sprite = At(numIcons, NumIconId(&p))) numIcon->SetSprite(*sprite);
    SetText(powerType, Fill(typeFormat, GetPowerType(&p)));
    SetupUpgrade();
}

// A new action also makes the button usable again, even if the former one was already taken.
void PowerDescriptionController::SetAction(std::function<void(PowerUI*)> action) {
    action_ = std::move(action);
    actionTaken_ = false;
}

void PowerDescriptionController::SetActionText(const std::string& text) {
    SetText(actionText, text);
}

void PowerDescriptionController::ActionTextEquip() {
    SetActionText(equipText);
}

void PowerDescriptionController::ActionTextUnequip() {
    SetActionText(unequipText);
}

// open_ falls before the panel is hidden, so isOpen is false at once and a second call does
// nothing.
void PowerDescriptionController::Close() {
    if (!open_) return;
    open_ = false;
    if (ui) ui->Hide();
}

// A null power or one of neither kind gives 0, since both casts then fail.
float PowerDescriptionController::GetPowerNum(const PowerSettings* power) {
    if (const auto* def = dynamic_cast<const DefenceSettings*>(power)) return def->defencePercent;
    if (const auto* atk = dynamic_cast<const AttackSettings*>(power)) return static_cast<float>(atk->damage);
    return 0;
}

// Target is the fallback: it covers attacks without the area flag, and also null.
std::string PowerDescriptionController::GetPowerType(const PowerSettings* power) const {
    PowerTypeId type = PowerTypeId::Target;
    if (dynamic_cast<const DefenceSettings*>(power))
        type = PowerTypeId::Defence;
    else if (const auto* atk = dynamic_cast<const AttackSettings*>(power); atk && atk->area)
        type = PowerTypeId::Area;
    const std::string* name = At(typeNames, static_cast<int>(type));
    return name ? *name : "";
}

int PowerDescriptionController::NumIconId(const PowerSettings* power) {
    return dynamic_cast<const DefenceSettings*>(power) ? 0 : 1;
}

int PowerDescriptionController::maxLevel() const {
    return settings ? settings->maxLvl : 10;
}

// The table starts at level 1. With costs of 100 and 250, a level 2 power reads index 1 and costs
// 250, while level 3 lies past the end and gives -1.
int PowerDescriptionController::UpgradeCost() const {
    if (!_selectedPower || !_selectedPower->power) return -1;
    const int* cost = At(costs, _selectedPower->power->level - 1);
    return cost ? *cost : -1;
}

void PowerDescriptionController::SetupUpgrade() {
    if (!_selectedPower || !_selectedPower->power) return;
    const int lvl = _selectedPower->power->level;
    const int price = UpgradeCost();
    // A missing price counts as the top as well, so a cost table shorter than maxLevel ends the
    // upgrades early.
    const bool atTop = lvl >= maxLevel() || price < 0;
    const SaveLoadData* data = SLS::TryData();
    const int coins = data ? data->Game.Coins.Value() : 0;
    SetText(upgradeCostText, price >= 0 ? Fill(costFormat, std::to_string(price)) : "");
    if (GameObject* go = defCost.get()) go->SetActive(!atTop);
    if (GameObject* go = maxCost.get()) go->SetActive(atTop);
    const bool affordable = !atTop && coins >= price;
    if (upgradeButton) upgradeButton->SetInteractable(affordable);
    if (refusalText) {
        // The refusal is for lack of coins only; at the top the maxCost object is shown instead.
        refusalText->gameObject().SetActive(!atTop && !affordable);
        refusalText->SetText(notEnoughCoinsText);
    }
    // The selected card shares the record with the panel, so it is redrawn to show the same level.
    _selectedPower->ReloadUI();
}

void PowerDescriptionController::UpgradePower() {
    if (!_selectedPower || !_selectedPower->power) return;
    PowerSettings& p = *_selectedPower->power;
    if (p.level >= maxLevel()) return;
    // The price has to be read before LevelUp, because UpgradeCost goes by the current level.
    // Level and coins are checked here again and do not rely on the button's state.
    const int price = UpgradeCost();
    SaveLoadData* data = SLS::TryData();
    if (price < 0 || !data || data->Game.Coins.Value() < price) return;
    p.LevelUp();
    // Without a registered coin controller the price is taken straight from the save data.
    if (CoinController* coins = CoinController::registered())
        coins->RemoveCoins(price, 0, true);
    else
        data->Game.Coins.SetValue(data->Game.Coins.Value() - price);
    // Redraws with the raised level, which also brings the next price and the button's new state.
    ShowDescription(_selectedPower);
    if (upgradeVfx) upgradeVfx->Play();
    if (_anim && powerUI) {
        Transform* picture = &powerUI->transform();
        _anim->AnimateAnyDontDestroy(picture, picture, powerUI->gameObject().rectTransform());
    }
    // Comes last, so listeners find the level already raised.
    onUpgrade.Invoke();
}

}  // namespace lw
