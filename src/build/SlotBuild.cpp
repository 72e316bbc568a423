/*
 * Holds one tile's building and passes taps on to the building manager. The highlight and the tap
 * collider switch together, so a slot takes taps only while it is offered. Start hides both before
 * it hands a preset building to the automatic builder.
 */
#include "build/SlotBuild.h"

#include "build/AutoBuildManager.h"
#include "build/Build.h"
#include "build/BuildingSystemManager.h"
#include "build/IHighlighter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Collider.h"

namespace lw {

void SlotBuild::Start() {
    if (!highlighter) highlighter = GetComponent<IHighlighter>();
    HideHighlight();
    if (presetBuild) {
        if (AutoBuildManager* autoBuild = AutoBuildManager::inst())
            autoBuild->SpawnBuild(presetBuild, this);
        else
            Log::Error("SlotBuild: a preset building needs the level's AutoBuildManager");
    }
}

void SlotBuild::OnPointerDown(PointerEventData&) {
    if (debugTurnOffMouseDown) return;
    if (BuildingSystemManager* manager = BuildingSystemManager::inst()) manager->SetBuild(this);
}

// The building is stored before Placed runs, so the slot already counts as occupied by then;
// onSetBuild comes last. A null building empties the slot without destroying the old one.
void SlotBuild::SetBuild(Build* b) {
    build = b;
    if (b) b->Placed(tile);
    HideHighlight();
    onSetBuild.Invoke();
}

void SlotBuild::RemoveBuild() {
    Build* b = build.get();
    if (!b) return;
    // Emptied first, so the slot reads as free while Removed runs and a repeated call returns
    // early.
    build.Reset();
    // Its parts let go of spawners and ground before the object goes.
    b->Removed();
    Destroy(&b->gameObject());
}

bool SlotBuild::IsOccupied() const {
    return build.IsAlive();
}

void SlotBuild::ShowHighlight() {
    _highlighted = true;
    if (Collider* c = buildCollider.get()) c->SetEnabled(true);
    if (highlighter) highlighter->ShowHighlight();
}

void SlotBuild::HideHighlight() {
    _highlighted = false;
    if (Collider* c = buildCollider.get()) c->SetEnabled(false);
    if (highlighter) highlighter->HideHighlight();
}

}  // namespace lw
