#pragma once
// The browser store's one slot: a localStorage item of this page's origin ("loopwarden.store"). A
// localStorage write is synchronous and atomic, and the item outlives reloads and closed tabs. A refused
// write (the quota) or storage that cannot be used at all (blocked, private mode) is also told to the
// page, which says so to the player.

#include "services/BlobKeyValueStore.h"

namespace lw {

class LocalStorageSlot final : public BlobKeyValueStore::Slot {
public:
    static constexpr const char* kItem = "loopwarden.store";

    std::optional<std::string> Read() override;
    bool Write(const std::string& text, std::string& why) override;
    void KeepAside(const std::string& text) override;
    std::string label() const override { return std::string("localStorage \"") + kItem + "\""; }
};

}  // namespace lw
