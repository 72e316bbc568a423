/*
 * Keeps an empty handler on building picks from Start to OnDestroy, keyed by this component so it
 * can be removed.
 */
#include "tutorial/BuildingFTUE.h"

#include "build/BuildingSystemManager.h"

namespace lw {

void BuildingFTUE::Start() {
    if (BuildingSystemManager* offer = BuildingSystemManager::inst()) offer->onBuildSelected.Add([] {}, this);
}

void BuildingFTUE::OnDestroy() {
    if (BuildingSystemManager* offer = BuildingSystemManager::registered())
        offer->onBuildSelected.RemoveByKey(this);
}

}  // namespace lw
