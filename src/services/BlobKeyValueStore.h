#pragma once
// A key-value store kept whole in one text slot of a storage that writes a slot atomically and at once
// (the browser's localStorage): every write rewrites the whole slot, so a write is whole or absent and
// a batch of keys lands together or not at all. The store's contents stay in memory; reads never touch
// the slot.
//
// When the slot refuses a write (a full quota), the write returns false, one error names the store and
// the key, and the previous contents stay, in memory and in the slot. When the slot cannot be used at
// all (storage blocked), the store keeps this visit's values in memory only, after one error saying so.
// A slot whose text is not one this store wrote is never thrown away: it is kept aside under a name of
// its own, and the store starts empty.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "services/KeyValueMap.h"
#include "services/KeyValueStore.h"

namespace lw {

class BlobKeyValueStore final : public KeyValueStore {
public:
    class Slot {
    public:
        virtual ~Slot() = default;
        // The slot's text (empty when never written), or nothing when the storage cannot be used.
        virtual std::optional<std::string> Read() = 0;
        // Replaces the text whole; false (and the old text stays) when refused. `why` says why.
        virtual bool Write(const std::string& text, std::string& why) = 0;
        // Keeps `text` under a name of its own beside the slot (a damaged text is never thrown away).
        virtual void KeepAside(const std::string& text) = 0;
        // For messages: which storage and slot this is.
        virtual std::string label() const = 0;
    };

    explicit BlobKeyValueStore(std::unique_ptr<Slot> slot);

    std::optional<std::string> GetString(std::string_view key) const override;
    std::optional<int64_t> GetInt(std::string_view key) const override;
    bool HasKey(std::string_view key) const override;

    bool SetString(std::string_view key, std::string_view value) override;
    bool SetInt(std::string_view key, int64_t value) override;
    bool SetStrings(const StringEntries& entries) override;
    bool DeleteKey(std::string_view key) override;
    bool Flush() override;

    // False when the storage could not be used and the values live in memory only.
    bool persistent() const { return persistent_; }

    using Value = KeyValueMap::Value;
    using Values = KeyValueMap::Values;
    // The slot's text for these values, and back (nothing when the text is not one of ours).
    static std::string Encode(const Values& values);
    static std::optional<Values> Decode(const std::string& text);

private:
    bool Commit(Values next, std::string_view key);

    std::unique_ptr<Slot> slot_;
    Values values_;
    bool persistent_ = true;
};

}  // namespace lw
