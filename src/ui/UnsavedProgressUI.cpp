/*
 * Polls the save system on unscaled time and switches the band only when its state differs.
 */
#include "ui/UnsavedProgressUI.h"

#include "engine/time/Time.h"
#include "save/SaveLoadSystem.h"

namespace lw {

void UnsavedProgressUI::Update() {
    sinceLook_ += Time::unscaledDeltaTime();
    if (sinceLook_ < kLookEvery) return;
    sinceLook_ = 0;
    SaveLoadSystem* save = SaveLoadSystem::Instance();
    // Without a save system the band stays hidden.
    const bool show = save && !save->ProgressKept();
    if (band && band->activeSelf() != show) band->SetActive(show);
}

}  // namespace lw
