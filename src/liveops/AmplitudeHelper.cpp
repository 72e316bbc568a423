/*
 * Turns game signals and direct calls into named analytics events with their properties. Awake
 * sets up the service, Start reports the session and subscribes, and each level start makes sure
 * the loop listeners are in place. Nearly every report ends in Log, which feeds both back ends.
 * Saved values are read through SLS::TryData at the moment of the event, and the level, loop and
 * wallet numbers fall back to 0 when there is no save data.
 */
#include "liveops/AmplitudeHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/GameC.h"
#include "map/PlayerLoopController.h"
#include "powers/AttackSettings.h"
#include "powers/PowerEquipController.h"
#include "powers/PowerFuseController.h"
#include "powers/PowerSettings.h"
#include "save/SLS.h"
#include "services/AnalyticsService.h"
#include "tutorial/TutorialEvents.h"
#include "ui/TabNavigation.h"

namespace lw {

namespace {

std::string ElementName(Element element) {
    for (const auto& entry : kElementNames)
        if (entry.value == element) return std::string(entry.name);
    // An element without an entry in the table still gives a usable name.
    return "None";
}

// The saved count, sent as "loop_id_permanent"; LoopCount below reads the current level's loop
// controller instead and gives 0 when none is registered.
int64_t TotalLoops() {
    SaveLoadData* data = SLS::TryData();
    return data ? data->Game.TotalLoopCount.Value() : 0;
}

int64_t LoopCount() {
    PlayerLoopController* loop = PlayerLoopController::registered();
    return loop ? loop->loopCount : 0;
}

}  // namespace

AmplitudeHelper* AmplitudeHelper::Find() {
    Engine* engine = Engine::TryGet();
    if (!engine) return nullptr;
    AmplitudeHelper* found = nullptr;
    for (auto& scene : engine->scenes().loadedScenes()) {
        scene->ForEachObject([&](GameObject* go) {
            // The comma expression stores the helper and then returns false to the walk; the check
            // after it leaves the loop over the scenes.
            if (auto* helper = go->GetComponent<AmplitudeHelper>()) return found = helper, false;
            return true;
        });
        if (found) break;
    }
    return found;
}

void AmplitudeHelper::Awake() {
    // The address, logging and session tracking are set before Initialize, so that the service
    // starts with them in place.
    AnalyticsService::SetServerUrl(serverUrl);
    AnalyticsService::SetLogging(true);
    AnalyticsService::SetTrackingSessionEvents(true);
    AnalyticsService::Initialize(key);
}

void AmplitudeHelper::Start() {
    if (SaveLoadData* data = SLS::TryData()) {
        StoredValue<int>& sessions = data->Game.SessionCount;
        // The properties take the count before it is raised. With a stored 1, "session_first" and
        // "session_started" both carry 1 and 2 is stored for the next run; with a stored 2, only
        // "session_started" is sent.
        const AnalyticsProperties props = {{"session_count", int64_t{sessions.Value()}},
                                           {"custom_id", AnalyticsService::deviceId()}};
        if (sessions.Value() == 1) Log("session_first", props);
        Log("session_started", props);
        sessions.SetValue(sessions.Value() + 1);
    }
    GameC::onLevelLoad.Add([this](int) { OnLevelStart(); }, this);
    GameC::onLevelEnd.Add([this](bool won) { OnLevelEnd(won); }, this);
    // The tutorials report through their own signals; the menu's tab, fuse and equip events are bound as
    // each scene loads (the listeners go with the scene's objects).
    TutorialEvents::onBlockStart.Add([this](int block) { FTUEStartBlock(block); }, this);
    TutorialEvents::onPart.Add([this](int part) { FTUEPart(part); }, this);
    TutorialEvents::onBlockEnd.Add([this](int block) { FTUEEndBlock(block); }, this);
    Engine::Get().scenes().sceneLoaded.Add(
        [this](Scene* scene) {
            if (scene) BindScene(*scene);
        },
        this);
}

void AmplitudeHelper::BindScene(Scene& scene) {
    // These listeners are added without a key, so OnDestroy does not remove them. Each holds a Ref
    // instead of a bare this, and does nothing once the helper is gone.
    Ref<AmplitudeHelper> self(this);
    scene.ForEachObject([&self](GameObject* go) {
        for (TabNavigation* tabs : go->GetComponents<TabNavigation>())
            tabs->onTabSelection.Add([self](int id) {
                if (AmplitudeHelper* a = self.get()) a->ScreenChange(id);
            });
        for (PowerFuseController* fuse : go->GetComponents<PowerFuseController>())
            fuse->onFuse.Add([self] {
                if (AmplitudeHelper* a = self.get()) a->Fuse();
            });
        for (PowerEquipController* equip : go->GetComponents<PowerEquipController>())
            equip->onPowerEquip.Add([self](const std::shared_ptr<PowerSettings>& power) {
                // The event can carry an empty pointer, and EquipPower takes a reference, so that
                // case is dropped here.
                if (AmplitudeHelper* a = self.get(); a && power) a->EquipPower(*power);
            });
        return true;
    });
}

void AmplitudeHelper::OnDestroy() {
    TutorialEvents::onBlockStart.RemoveByKey(this);
    TutorialEvents::onPart.RemoveByKey(this);
    TutorialEvents::onBlockEnd.RemoveByKey(this);
    // The engine may already be gone at shutdown, hence TryGet here where Start uses Get.
    if (Engine* engine = Engine::TryGet()) engine->scenes().sceneLoaded.RemoveByKey(this);
    GameC::onLevelLoad.RemoveByKey(this);
    GameC::onLevelEnd.RemoveByKey(this);
    // One call covers both loop listeners, as they were added under the same key.
    PlayerLoopController::onLoop.RemoveByKey(this);
}

// Appends to the properties the caller has already filled, so the event's own values come first.
void AmplitudeHelper::AddWallet(AnalyticsProperties& props) {
    SaveLoadData* data = SLS::TryData();
    props.emplace_back("current_energy", int64_t{data ? data->Game.Energy.Value() : 0});
    props.emplace_back("current_soft", int64_t{data ? data->Game.Coins.Value() : 0});
    props.emplace_back("current_hard", int64_t{data ? data->Game.Crystals.Value() : 0});
}

void AmplitudeHelper::OnLevelStart() {
    SaveLoadData* data = SLS::TryData();
    AnalyticsProperties props = {{"level_id", int64_t{data ? data->Game.LevelDisplay.Value() : 0}}};
    AddWallet(props);
    Log("level_started", props);
    // Each level's loop controller clears its signal when it goes, so every level load listens anew; a
    // listener that is still there is not added twice.
    auto& onLoop = PlayerLoopController::onLoop;
    if (!onLoop.Has(loopStart_)) loopStart_ = onLoop.Add([this](int loop) { OnLoopStart(loop); }, this);
    if (!onLoop.Has(loopComplete_))
        loopComplete_ = onLoop.Add([this](int loop) { OnLoopComplete(loop); }, this);
}

void AmplitudeHelper::OnLoopStart(int loop) {
    // The signal's number is raised by one for the report: loop 0 is reported as "loop_id" 1.
    AnalyticsProperties props = {{"loop_id", int64_t{loop} + 1}, {"loop_id_permanent", TotalLoops()}};
    AddWallet(props);
    Log("loop_started", props);
}

void AmplitudeHelper::OnLoopComplete(int loop) {
    // At 0 no loop lies behind the player yet. Later the same signal value closes one loop and
    // opens the next: 3 reports loop 3 as completed here and loop 4 as started in OnLoopStart.
    if (loop < 1) return;
    AnalyticsProperties props = {{"loop_id", int64_t{loop}}};
    AddWallet(props);
    Log("loop_completed", props);
}

void AmplitudeHelper::OnLevelEnd(bool b) {
    if (b) {
        SaveLoadData* data = SLS::TryData();
        AnalyticsProperties props = {{"level_id", int64_t{data ? data->Game.LevelDisplay.Value() : 0}}};
        AddWallet(props);
        // A won level is a product event only.
        AnalyticsService::LogEvent("level_completed", props);
        return;
    }
    // A lost level is reported as a failed loop, with one added as in OnLoopStart: a loopCount of
    // 2 gives "loop_id" 3.
    AnalyticsProperties props = {{"loop_id", LoopCount() + 1}, {"loop_id_permanent", TotalLoops()}};
    AddWallet(props);
    Log("loop_failed", props);
}

std::string AmplitudeHelper::ScreenEventName(int id) {
    // The names follow the tab order, so a change in the order of the menu's tabs has to be made
    // here as well.
    switch (id) {
        case 0:
            return "inventory_block";
        case 1:
            return "fuse_block";
        case 2:
            return "map_block";
        case 3:
            return "shop_block";
        default:
            return "undefined_block";
    }
}

void AmplitudeHelper::ScreenChange(int id) {
    Log(ScreenEventName(id));
}

void AmplitudeHelper::Fuse() {
    Log("fuse_used");
}

void AmplitudeHelper::FTUEStartBlock(int block) {
    // Blocks and parts count from 0 in the code and from 1 in the event names: block 0 gives
    // "tutorial_1_started".
    Log("tutorial_" + std::to_string(block + 1) + "_started");
}

void AmplitudeHelper::FTUEPart(int id) {
    Log("tutorial_part_" + std::to_string(id + 1));
}

void AmplitudeHelper::FTUEEndBlock(int block) {
    Log("tutorial_" + std::to_string(block + 1) + "_completed");
}

void AmplitudeHelper::SpeedUp() {
    // The count is sent as it stands, without the added one of the loop events: a loopCount of 2
    // gives "loop_id" 2.
    Log("x2_used", {{"loop_id", LoopCount()},
                    {"loop_id_permanent", TotalLoops()},
                    {"game_speed", double{Time::timeScale()}}});
}

void AmplitudeHelper::BoxOpen(int chestIndex) {
    Log("box_opened",
        {{"loop_id", LoopCount()}, {"loop_id_permanent", TotalLoops()}, {"type", int64_t{chestIndex}}});
}

std::string AmplitudeHelper::PowerTypeText(const PowerSettings& power) {
    std::string type;
    // Any power that is not an AttackSettings counts as defence. Attack names carry the word
    // twice, because both endings begin with it too: a single-target power of no listed element,
    // rareness 1 and level 4 gives "AttackAttackTarget_None_1_4".
    if (const auto* attack = dynamic_cast<const AttackSettings*>(&power)) {
        type += "Attack";
        type += attack->area ? "AttackArea" : "AttackTarget";
    } else {
        type += "Defence";
    }
    type += "_";
    type += ElementName(power.element);
    type += "_" + std::to_string(power.rareness) + "_" + std::to_string(power.level);
    return type;
}

void AmplitudeHelper::EquipPower(const PowerSettings& power) {
    Log("inventory_collection", {{"type", PowerTypeText(power)}});
}

void AmplitudeHelper::RewardStart() {
    // Both rewarded buttons share their event names, and only "placement" tells them apart.
    Log("rewarded_started", {{"placement", std::string("play_button")}});
}

void AmplitudeHelper::RewardComplete() {
    Log("rewarded_complete", {{"placement", std::string("play_button")}});
}

void AmplitudeHelper::RewardPlusButtonStart() {
    Log("rewarded_started", {{"placement", std::string("plus_button")}});
}

void AmplitudeHelper::RewardPlusButtonComplete() {
    Log("rewarded_complete", {{"placement", std::string("plus_button")}});
}

void AmplitudeHelper::LocationUnlock(int locId) {
    Log("location_unlock", {{"location_id", int64_t{locId}}});
}

void AmplitudeHelper::MenuChestOpen() {
    Log("shop_chest_unlock");
}

void AmplitudeHelper::Log(const std::string& tag, const AnalyticsProperties& properties) {
    AnalyticsService::LogEvent(tag, properties);
    std::vector<std::pair<std::string, std::string>> parameters;
    parameters.reserve(properties.size());
    // The app back end takes text only, so each value is converted, with names and order kept.
    for (const auto& [name, value] : properties) parameters.emplace_back(name, ToText(value));
    AnalyticsService::LogAppEvent(tag, parameters);
}

void AmplitudeHelper::Log(const std::string& tag) {
    AnalyticsService::LogEvent(tag);
    AnalyticsService::LogAppEvent(tag);
}

}  // namespace lw
