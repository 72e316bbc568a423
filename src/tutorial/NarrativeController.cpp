/*
 * Plays the narrative parts in order, with `_index` as the current one. A trigger chosen in
 * `narratorActivation` calls ShowNarrativePart, which starts the ShowPart routine; the narrator
 * calls Continue when a text is done, and that starts the next part or stops at a break point
 * until another trigger. `speaking_` stays true for the whole stretch, so a trigger that arrives
 * meanwhile is kept in `pending_` and not run alongside.
 */
#include "tutorial/NarrativeController.h"

#include "build/BuildingSystemManager.h"
#include "combat/CombatController.h"
#include "combat/CombatResultInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/LevelController.h"
#include "game/PauseManager.h"
#include "map/PlayerLoopController.h"
#include "tutorial/NarratorController.h"
#include "tutorial/TutorialEvents.h"

namespace lw {

namespace {

// Goes through the loaded scenes in turn, since the narrator may live in another scene than this
// object.
NarratorController* FindNarrator() {
    NarratorController* found = nullptr;
    for (auto& scene : Engine::Get().scenes().loadedScenes()) {
        scene->ForEachObject([&found](GameObject* go) {
            found = go->GetComponent<NarratorController>();
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

}  // namespace

void NarrativeController::Start() {
    if (!narrator) narrator = FindNarrator();
    LevelController* level = LevelController::inst();
    // The value is a set of bits, so one controller can react to several triggers.
    const int a = narratorActivation;
    if ((a & OnStart) && level) level->onLevelState.AddOnce([this] { ShowNarrativePart(); }, this);
    if (a & AfterCombatOnce)
        CombatController::onCombatEnd.AddOnce([this](const CombatResultInfo&) { ShowNarrativePart(); }, this);
    if (a & AfterEveryCombat)
        CombatController::onCombatEnd.Add([this](const CombatResultInfo&) { ShowNarrativePart(); }, this);
    // These two subscribe when the level state event first fires, so buildings picked and loops
    // announced before that do not count.
    if ((a & (AfterEveryBuild | AfterLoopOnce)) && level)
        level->onLevelState.AddOnce(
            [this, a] {
                if (a & AfterEveryBuild)
                    if (BuildingSystemManager* offer = BuildingSystemManager::inst())
                        offer->onBuildSelected.Add([this] { ShowNarrativePart(); }, this);
                if (a & AfterLoopOnce)
                    PlayerLoopController::onLoop.AddOnce([this](int) { ShowNarrativePart(); }, this);
            },
            this);
}

void NarrativeController::OnDestroy() {
    CombatController::onCombatEnd.RemoveByKey(this);
    PlayerLoopController::onLoop.RemoveByKey(this);
    if (LevelController* level = LevelController::registered()) level->onLevelState.RemoveByKey(this);
    if (BuildingSystemManager* offer = BuildingSystemManager::registered())
        offer->onBuildSelected.RemoveByKey(this);
}

void NarrativeController::ShowNarrativePart() {
    if (finished()) return;
    if (speaking_) {
        // One flag, not a count: three triggers during one talk lead to one further start.
        pending_ = true;
        return;
    }
    speaking_ = true;
    Engine::Get().routines().Start(ShowPart(), this);
}

Routine NarrativeController::ShowPart() {
    if (finished()) {
        speaking_ = false;
        co_return;
    }
    // The half-second wait comes before the first part alone.
    if (_index == 0 && narratorDelay) co_await WaitSeconds{0.5};
    TutorialEvents::onPart.Invoke(_index);
    NarrativePart& part = narativeParts[static_cast<size_t>(_index)];
    if (part.pauseBehaviour == PauseBehaviour::UnpauseBefore) PauseManager::Resume();
    if (part.pauseBehaviour == PauseBehaviour::PauseBefore) PauseManager::Pause();
    part.action.Invoke();
    if (!part.text.empty() && narrator) {
        // `_index` is not moved on here, because Continue still reads this part's break point and
        // pause setting.
        narrator->SetNarrator(part.text, [this] { Continue(); });
    } else {
        // A part without text, or without a narrator to speak it, runs its action and then waits
        // for the next trigger; it does not lead straight into the following part.
        if (narrator) narrator->Hide();
        ++_index;
        Wait();
    }
}

void NarrativeController::Continue() {
    if (finished()) return;
    const NarrativePart& part = narativeParts[static_cast<size_t>(_index)];
    // A break point resumes the game whatever the part's pause setting says, since the player has
    // to play on to reach the next trigger.
    if (part.breakPoint) {
        ++_index;
        PauseManager::Resume();
        if (narrator) narrator->Hide();
        Wait();
        return;
    }
    if (part.pauseBehaviour == PauseBehaviour::UnpauseAfter) PauseManager::Resume();
    if (part.pauseBehaviour == PauseBehaviour::PauseAfter) PauseManager::Pause();
    ++_index;
    // Tested after the increment: with three parts, the last one moves `_index` from 2 to 3, and
    // there is no part left to start.
    if (finished()) {
        if (narrator) narrator->Hide();
        speaking_ = false;
        return;
    }
    Engine::Get().routines().Start(ShowPart(), this);
}

void NarrativeController::Wait() {
    // Must be cleared before ShowNarrativePart is called below, which would otherwise just set
    // `pending_` again and show nothing.
    speaking_ = false;
    if (pending_) {
        pending_ = false;
        ShowNarrativePart();
    }
}

}  // namespace lw
