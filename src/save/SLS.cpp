/*
 * Looks up the registered save system on each call, keeping no pointer of its own.
 */
#include "save/SLS.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "save/SaveLoadSystem.h"

namespace lw {

SaveLoadData& SLS::Data() {
    if (SaveLoadData* data = TryData()) return *data;
    Log::Error("SLS: the save document was asked for before a save system woke");
    std::abort();
}

SaveLoadData* SLS::TryData() {
    SaveLoadSystem* system = SaveLoadSystem::Instance();
    // Also null while Awake runs, since the instance registers before Load fills Data.
    return system ? system->Data.get() : nullptr;
}

void SLS::Save() {
    // The result is dropped; a failed write sets needSave for a later retry.
    if (SaveLoadSystem* system = SaveLoadSystem::Instance()) system->SaveData();
}

}  // namespace lw
