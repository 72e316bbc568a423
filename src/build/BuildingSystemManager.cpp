/*
 * Runs the player's placing of a building, from the offer to the finished slot.
 * PlayerBuildSelection() offers buildings, the screen's answer goes to InitBuild(), which takes
 * the building from the pool and highlights the free slots, and SetBuild() then puts it on the
 * chosen slot. Between those two calls the building waits in _currentBuild, and a slot chosen
 * while none waits is ignored. onBuildSet closes the round and runs the callback given at its
 * start. The remaining build limits live in _buildPool, a copy of the settings' pool.
 */
#include "build/BuildingSystemManager.h"

#include <algorithm>

#include "build/Build.h"
#include "build/BuildManagerSettings.h"
#include "build/BuildPrefab.h"
#include "build/SlotBuild.h"
#include "combat/ShakePreset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "services/Haptics.h"
#include "ui/BuildSelectorControllerUI.h"
#include "ui/LevelUI.h"

namespace lw {

void BuildingSystemManager::Start() {
    if (!_buildCUI)
        if (LevelUI* ui = LevelUI::inst()) _buildCUI = ui->buildSelectorUI;
    ChangeSettings(settings);
    // Slot lists that are already filled are kept; the scene is searched only when there are none.
    if (buildSlots.empty()) FindBuildSlots();
}

void BuildingSystemManager::OnDestroy() {
    onBuildSet.RemoveAll();
    onBuildSelected.RemoveAll();
}

void BuildingSystemManager::ChangeSettings(const BuildManagerSettings* stngs) {
    settings = stngs;
    // Starts the pool afresh, so limits used up under the earlier settings are full again. Null
    // settings leave it empty, and then nothing can be offered.
    _buildPool.clear();
    if (stngs)
        for (const BuildCount& entry : stngs->buildPool) _buildPool.push_back(entry);
}

void BuildingSystemManager::FindBuildSlots() {
    std::vector<SlotBuild*> found;
    if (Scene* scene = gameObject().scene())
        for (Transform* root : scene->roots()) root->gameObject().GetComponentsInChildren(found);
    buildSlots.clear();
    // Each kind gets a list even when no slot has it, so ListOf() finds an entry for all three
    // kinds after this.
    for (BuildPlaceType type : {BuildPlaceType::Road, BuildPlaceType::Close, BuildPlaceType::Far}) {
        SlotList list;
        list.placeType = type;
        for (SlotBuild* slot : found)
            if (slot->placeType == type) list.buildSlots.emplace_back(slot);
        buildSlots.push_back(std::move(list));
    }
}

void BuildingSystemManager::PlayerBuildSelection(std::function<void()> callback) {
    if (!_buildCUI) {
        Log::Error("BuildingSystemManager: no selection screen to offer buildings on");
        return;
    }
    // Registered before the screen opens, so it is in place when the building is set. It fires
    // once, which ties the callback to a single placement.
    onBuildSet.AddOnce([callback = std::move(callback)](Build*) {
        if (callback) callback();
    });
    // Only buildings that have somewhere to go: a card without a free slot of its kind would leave the
    // picked building waiting for a tap that can never come, with the game paused.
    std::vector<BuildCount> placeable;
    for (const BuildCount& entry : _buildPool)
        if (entry.build && HasFreeSlot(entry.build->placeType)) placeable.push_back(entry);
    const int count = settings ? settings->buildPerSelection : 0;
    std::vector<const BuildPrefab*> offer = BuildManagerSettings::SelectRandomBuild(count, placeable);
    _buildCUI->Setup(offer, [this](const BuildPrefab* build) { InitBuild(build); });
}

void BuildingSystemManager::InitBuild(const BuildPrefab* build) {
    if (!build) return;
    // The limit is charged when the card is picked, not when the building is placed.
    RemoveBuildCount(build);
    GameObject* go = ObjectPool::Get().Spawn(build->name, &transform(), transform().position());
    _currentBuild = go ? go->GetComponent<Build>() : nullptr;
    if (!_currentBuild)
        Log::Error("BuildingSystemManager: the pool made no Build for \"" + build->name + "\"");
    ShowEmptySlots();
    onBuildSelected.Invoke();
}

void BuildingSystemManager::SetBuild(SlotBuild* slot) {
    if (!slot || !_currentBuild) return;
    // PlaceBuild() takes no arguments and reads _currentSlot, so the slot has to be stored before
    // that call.
    _currentSlot = slot;
    _currentBuild->Setted(slot->transform());
    PlaceBuild();
    if (shake) shake->Shake();
    Haptics::Light();
}

void BuildingSystemManager::PlaceBuild() {
    Build* build = _currentBuild.get();
    SlotBuild* slot = _currentSlot.get();
    if (!build || !slot) return;
    slot->SetBuild(build);
    // By now the slot is taken, so the highlights are cleared on all slots; going through
    // FreeSlots() could pass over the one just filled and leave it lit.
    HideEmptySlots();
    onBuildSet.Invoke(build);
    _currentBuild.Reset();
}

void BuildingSystemManager::ShowEmptySlots() {
    Build* build = _currentBuild.get();
    if (!build) return;
    for (SlotBuild* slot : FreeSlots(build->placeType)) slot->ShowHighlight();
}

void BuildingSystemManager::HideEmptySlots() {
    for (SlotList& list : buildSlots)
        for (const Ref<SlotBuild>& ref : list.buildSlots)
            if (SlotBuild* slot = ref.get()) slot->HideHighlight();
}

void BuildingSystemManager::RemoveBuildCount(const BuildPrefab* build) {
    auto it = std::find_if(_buildPool.begin(), _buildPool.end(),
                           [build](const BuildCount& entry) { return entry.build.get() == build; });
    if (it == _buildPool.end()) return;
    // A limit of 2 goes to 1 on the first pick, and the second pick removes the entry, so later
    // offers cannot contain it. An unlimited -1 moves on to -2, -3 and so on, away from the 1 that
    // would remove it.
    if (it->maxCount == 1)
        _buildPool.erase(it);
    else
        it->maxCount -= 1;
}

void BuildingSystemManager::SetBuildAutoFTUE() {
    // Without a Close slot GetSlotFTUE() gives null, which SetBuild() ignores, so the building
    // goes on waiting.
    SetBuild(GetSlotFTUE());
}

void BuildingSystemManager::SetBuildFTUE(const BuildPrefab* build) {
    BuildCount entry;
    // The pool only reads its templates; AssetRef just has no const form.
    entry.build = AssetRef<BuildPrefab>(const_cast<BuildPrefab*>(build));
    entry.maxCount = -1;
    // Only the first entry is replaced; the others stay in the pool and can still be drawn beside
    // it.
    if (_buildPool.empty())
        _buildPool.push_back(entry);
    else
        _buildPool[0] = entry;
}

void BuildingSystemManager::SetSlotFTUE(SlotBuild* slot) {
    SlotList* list = ListOf(BuildPlaceType::Close);
    if (!list || !slot) return;
    // Taking the slot out first keeps it from being listed twice when it moves to the front, where
    // GetSlotFTUE() looks for it.
    std::erase_if(list->buildSlots, [slot](const Ref<SlotBuild>& s) { return s.get() == slot; });
    list->buildSlots.insert(list->buildSlots.begin(), Ref<SlotBuild>(slot));
}

SlotBuild* BuildingSystemManager::GetSlotFTUE() const {
    const SlotList* list = ListOf(BuildPlaceType::Close);
    if (!list || list->buildSlots.empty()) return nullptr;
    return list->buildSlots.front().get();
}

bool BuildingSystemManager::HasChoice() const {
    if (!_buildCUI) return false;
    // The same test as the filter in PlayerBuildSelection(), so a true result means at least one
    // building passes that filter. The two have to change together.
    for (const BuildCount& entry : _buildPool)
        if (entry.build && HasFreeSlot(entry.build->placeType)) return true;
    return false;
}

const SlotList* BuildingSystemManager::ListOf(BuildPlaceType type) const {
    // The result points into buildSlots, so it must not be kept across FindBuildSlots(), which
    // rebuilds the lists.
    for (const SlotList& list : buildSlots)
        if (list.placeType == type) return &list;
    return nullptr;
}

SlotList* BuildingSystemManager::ListOf(BuildPlaceType type) {
    for (SlotList& list : buildSlots)
        if (list.placeType == type) return &list;
    return nullptr;
}

std::vector<SlotBuild*> BuildingSystemManager::FreeSlots(BuildPlaceType type) const {
    std::vector<SlotBuild*> free;
    // A slot destroyed since the search leaves an empty Ref in the list and is passed over, like
    // an occupied one.
    if (const SlotList* list = ListOf(type))
        for (const Ref<SlotBuild>& ref : list->buildSlots)
            if (SlotBuild* slot = ref.get(); slot && !slot->IsOccupied()) free.push_back(slot);
    return free;
}

}  // namespace lw
