#pragma once
// The device's key-value store: the save document lives under "Data", a few counters live beside it.
// A key holds either a string or an integer; setting it replaces both value and type. Reading a key as
// the other type answers "absent", as if the key were not there.
//
// Writes report failure by returning false, and the store has already written one error line to the
// log naming the store and the key (never the value: it may hold player data). A failed write leaves the
// previous value in place. Stores are used from the main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lw {

class KeyValueStore {
public:
    using StringEntries = std::vector<std::pair<std::string, std::string>>;

    virtual ~KeyValueStore() = default;

    virtual std::optional<std::string> GetString(std::string_view key) const = 0;
    virtual std::optional<int64_t> GetInt(std::string_view key) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;

    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual bool SetInt(std::string_view key, int64_t value) = 0;
    // Writes every entry or none of them. A key listed twice ends with its last value.
    virtual bool SetStrings(const StringEntries& entries) = 0;
    // Deleting a key that is not there succeeds.
    virtual bool DeleteKey(std::string_view key) = 0;

    // Makes every write so far survive a power loss, not only a crash of the game.
    virtual bool Flush() = 0;

    // Whether writes reach lasting storage now. False while a store keeps this run's values in memory only
    // (its file cannot be written yet); the game then says so on screen.
    virtual bool keepsWrites() const { return true; }
};

// The device's own store for the game's data folder: a SQLite file there on the desktop, the browser's
// storage for this page in the web build (which has no folders of its own).
std::shared_ptr<KeyValueStore> OpenDeviceStore(const std::filesystem::path& dataDir);

}  // namespace lw
