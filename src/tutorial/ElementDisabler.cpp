/*
 * Switches the element banner of each build that onBuildSet reports on or off by a tutorial flag
 * in the save, and passes on its own building settings if it has any.
 */
#include "tutorial/ElementDisabler.h"

#include "build/AutoBuildManager.h"
#include "build/Build.h"
#include "build/BuildingSystemManager.h"
#include "engine/core/GameObject.h"
#include "save/SLS.h"

namespace lw {

void ElementDisabler::Awake() {
    const SaveLoadData* data = SLS::TryData();
    // A set flag gives false and hides the banners; without save data the flag counts as set.
    _isActive = !(data ? data->FTUE.ElementFTUE.Value() : true);
    if (AutoBuildManager* builder = AutoBuildManager::inst())
        builder->onBuildSet.Add(
            [this](Build* build) {
                if (build && build->elementBanner) build->elementBanner->SetActive(_isActive);
            },
            this);
    if (buildManagerSettings)
        if (BuildingSystemManager* offer = BuildingSystemManager::inst())
            offer->ChangeSettings(buildManagerSettings);
}

void ElementDisabler::OnDestroy() {
    if (AutoBuildManager* builder = AutoBuildManager::registered()) builder->onBuildSet.RemoveByKey(this);
}

}  // namespace lw
