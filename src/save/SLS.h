#pragma once
// The game's way to the save document: SLS::Data().Game.Coins, SLS::Save().

#include "save/SaveLoadData.h"

namespace lw {

class SLS {
public:
    // The document of the registered save system. Asking before the save system woke is a fault in how
    // the scene was built: it is logged and the program stops, as Engine::Get() does.
    static SaveLoadData& Data();
    // The same, or null when there is no save system (yet).
    static SaveLoadData* TryData();
    // Writes the document now, whatever the save window (SaveLoadSystem::SaveData); nothing without a
    // save system.
    static void Save();
};

}  // namespace lw
