/*
 * Mirrors the save document's unequipped powers as pooled cards and slides their panel in and out.
 * A menu load clears the old cards and adds one for each stored power; a card removes itself from
 * the list when it is despawned. Creating a power writes to the save document only and leaves the
 * cards alone. The lookups read the card lists, not the save document.
 */
#include "powers/InventoryItemsController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tweens.h"
#include "game/GameC.h"
#include "powers/AttackGenerator.h"
#include "powers/StoredPowerConversion.h"
#include "save/SLS.h"

namespace lw {

void InventoryItemsController::Awake() {
    GameC::onMenuLoad.Add([this] { LoadItems(); }, this);
}

void InventoryItemsController::Start() {
    if (invItems) {
        // Parks the panel one full width to the left, the same x that CheckPosition slides it to
        // when hiding.
        Vector3 p = invItems->localPosition();
        p.x = -invItems->size().x;
        invItems->SetLocalPosition(p);
    }
}

void InventoryItemsController::OnDestroy() {
    GameC::onMenuLoad.RemoveByKey(this);
}

void InventoryItemsController::LoadItems() {
    // The old cards go before the save is looked at, so without save data the list ends up empty
    // rather than stale.
    DespawnItems();
    SaveLoadData* data = SLS::TryData();
    if (!data) return;
    for (const StoredDefenceSettings& def : data->Unequiped.defences) AddItem(ConvertToScriptable(def));
    for (const StoredAttackSettings& atk : data->Unequiped.attacks) AddItem(ConvertToScriptable(atk));
}

PowerUI* InventoryItemsController::AddItem(std::shared_ptr<PowerSettings> pwr) {
    GameObject* go = ObjectPool::Get().Spawn(powerPrefab, invContent);
    PowerUI* entry = go ? go->GetComponent<PowerUI>() : nullptr;
    if (!entry) return nullptr;
    go->transform().SetAsLastSibling();
    entry->SetupUI(std::move(pwr));
    unequipedItems.push_back(entry);
    // Keeps `unequipedItems` free of cards that are back in the pool. During DespawnItems the list
    // is already empty, so the erase finds nothing.
    entry->onDespawn.Add([this, entry] { std::erase(unequipedItems, entry); }, this);
    return entry;
}

void InventoryItemsController::DespawnItems() {
    unequipedItems.clear();
    if (!invContent) return;
    // The children are copied first because despawning may change the parent's child list while it
    // is being walked.
    std::vector<GameObject*> children;
    for (Transform* child : invContent->children()) children.push_back(&child->gameObject());
    for (GameObject* child : children) ObjectPool::Get().Despawn(child);
}

void InventoryItemsController::CheckPosition(int screenIndex) {
    if (!invItems) return;
    // Stops the earlier slide and offset change; otherwise they would keep pulling towards the
    // previous screen's target.
    slide_.Kill();
    top_.Kill();
    Tweens::KillTweensOf(invItems);
    const auto shown = std::find_if(screensWithInv.begin(), screensWithInv.end(),
                                    [screenIndex](const IdHeight& s) { return s.id == screenIndex; });
    // A screen without a row hides the panel; its top offset stays as it was, since only x moves.
    if (shown == screensWithInv.end()) {
        slide_ = Tweens::LocalMoveX(*invItems, -invItems->size().x, moveDuration);
        return;
    }
    slide_ = Tweens::LocalMoveX(*invItems, 0, moveDuration);
    RectTransform* panel = invItems;
    // Moves the top edge down to the screen's height: a height of 300 ends at y = -300. The setter
    // reads x afresh at each step so that it does not undo the sideways slide running at the same
    // time. Setting the target lets KillTweensOf find this tween.
    top_ = Tweens::To([panel] { return panel->offsetMax().y; },
                      [panel](float y) {
                          panel->SetOffsetMax({panel->offsetMax().x, y});
                      },
                      -static_cast<float>(shown->height), moveDuration)
               .SetTarget(panel);
}

void InventoryItemsController::CreateAttack() {
    const AttackGenerator* generator = AttackGenerator::inst();
    SaveLoadData* data = SLS::TryData();
    if (!generator || !data) return;
    data->Unequiped.attacks.push_back(generator->GenerateAttack());
    SLS::Save();
}

void InventoryItemsController::CreateDefence() {
    const AttackGenerator* generator = AttackGenerator::inst();
    SaveLoadData* data = SLS::TryData();
    if (!generator || !data) return;
    data->Unequiped.defences.push_back(generator->GenerateDefence());
    SLS::Save();
}

Element InventoryItemsController::ItemElement(int index) const {
    // The sign is checked before the cast to size_t, where a negative index would become a huge
    // one.
    if (index < 0 || index >= static_cast<int>(equipedItems.size())) return Element::None;
    const PowerUI* slot = equipedItems[static_cast<size_t>(index)];
    return slot && slot->power ? slot->power->element : Element::None;
}

bool InventoryItemsController::UnquipedItemWithElement(Element elem) const {
    return UnquipedItemWithElementValue(elem) != nullptr;
}

PowerUI* InventoryItemsController::UnquipedItemWithElementValue(Element elem) const {
    // Goes by list order, so sorting the cards on screen does not change which one is found.
    for (PowerUI* entry : unequipedItems)
        if (entry && entry->power && entry->power->element == elem) return entry;
    return nullptr;
}

bool InventoryItemsController::Lists(const PowerUI* entry) const {
    // Compares pointers only and never reads through `entry`.
    return entry && std::find(unequipedItems.begin(), unequipedItems.end(), entry) != unequipedItems.end();
}

}  // namespace lw
