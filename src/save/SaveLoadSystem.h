#pragma once
// The save system: a component of the main scene that owns the save document for the whole run. When it
// wakes it reads the document from the key-value store (or starts a new game), and from then on it writes
// the document whenever something asks for a save, coalescing bursts:
//
//   - the first request after a quiet spell writes at once and opens a window of `saveDelay` seconds of
//     game time (so the speed toggle shortens it and a time scale of zero holds it open);
//   - requests inside the window are remembered and written together when it closes, which opens the next
//     window; a window without requests simply closes.
//
// SaveData() writes at once whatever the window. Other code reaches all of this through SLS.
//
// Going to the background or quitting writes a waiting save at once (and every save after it until the
// game is back), then flushes the store: the process may end any moment then. A stored text that cannot
// be read, or only in part, is kept under "Data.unreadable.<UTC time>" or "Data.partly-read.<UTC time>"
// before "Data" is written again; a write that fails stays pending and is tried again as the window closes.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "save/SaveLoadData.h"

namespace lw {

class KeyValueStore;

class SaveLoadSystem final : public Component {
public:
    SaveLoadSystem() = default;
    explicit SaveLoadSystem(std::shared_ptr<KeyValueStore> store);
    ~SaveLoadSystem() override;

    // The store to read and write. It must be given before Awake (a scene builder sets it inside its
    // activation batch). A store given after Awake is refused: the document was not read from it, and
    // writing this run's document over it could replace a real save with a new game.
    void SetStore(std::shared_ptr<KeyValueStore> store);
    KeyValueStore* store() const { return store_.get(); }

    float saveDelay = 1.0f;  // length of the coalescing window, seconds of game time
    float delay = 0.0f;      // time left in the window OpenWindow opened; 0 when closed
    bool needSave = false;   // a save is waiting for the window to close
    // The registered save system: the first one that woke; null when none (or it was destroyed).
    static SaveLoadSystem* Instance() { return instance_.get(); }
    // The document; null until Awake, then the same object for the rest of the run.
    std::unique_ptr<SaveLoadData> Data;
    static constexpr std::string_view DataKey = "Data";

    // Asks for a save: written now when no window is open, otherwise when the window closes.
    void Save();
    // Writes now, whatever the window, and opens a new window. False when nothing was written (no document,
    // no store, or the store failed); a failed save stays pending and is tried again when the window closes.
    bool SaveData();

    // The key under which a stored text was kept aside at load, empty when nothing was (see Load).
    const std::string& keptAsideKey() const { return keptAsideKey_; }
    // Whether this run's progress reaches lasting storage: false while the store keeps it in memory only
    // or the last save could not be written.
    bool ProgressKept() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Load();
    void KeepAside(std::string text, std::string_view prefix);
    std::string UnusedKey(std::string_view prefix) const;
    void OpenWindow();
    void WritePendingNow();
    bool WriteAtOnce() const { return quitting_ || inBackground_; }

    static inline Ref<SaveLoadSystem> instance_;

    std::shared_ptr<KeyValueStore> store_;
    bool awoken_ = false;
    bool quitting_ = false;
    bool inBackground_ = false;
    bool failing_ = false;
    uint64_t windowFrame_ = 0;  // the frame in which the open window was opened
    std::string keptAsideKey_;
    std::string keptAsideText_;  // still to be written under keptAsideKey_, before "Data" may change
    bool keptAsidePending_ = false;
};

}  // namespace lw
