/*
 * Answers reads from a map in memory and keeps count of the writes made to it. A write first asks
 * RefuseWrite, which logs and stops it before the map or a counter has changed; after that it
 * edits the map, and raises the count of the key and the total.
 */
#include "services/MemoryKeyValueStore.h"

#include "engine/core/Log.h"

namespace lw {

std::optional<std::string> MemoryKeyValueStore::GetString(std::string_view key) const {
    return KeyValueMap::Get<std::string>(values_, key);
}

std::optional<int64_t> MemoryKeyValueStore::GetInt(std::string_view key) const {
    return KeyValueMap::Get<int64_t>(values_, key);
}

bool MemoryKeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
    if (RefuseWrite("write", key)) return false;
    values_.insert_or_assign(std::string(key), KeyValueMap::Value(std::string(value)));
    CountWrite(key);
    ++writeCount_;
    return true;
}

bool MemoryKeyValueStore::SetInt(std::string_view key, int64_t value) {
    if (RefuseWrite("write", key)) return false;
    values_.insert_or_assign(std::string(key), KeyValueMap::Value(value));
    CountWrite(key);
    ++writeCount_;
    return true;
}

// An empty batch succeeds even while writes are set to fail, and counts as no write. Otherwise
// refusal is decided once, before the loop, so a batch is never left half written. A batch of two
// different keys adds one to each key's count and one to the total.
bool MemoryKeyValueStore::SetStrings(const StringEntries& entries) {
    if (entries.empty()) return true;
    if (RefuseWrite("write", entries.front().first)) return false;
    for (const auto& [key, value] : entries) {
        values_.insert_or_assign(key, KeyValueMap::Value(value));
        CountWrite(key);
    }
    ++writeCount_;
    return true;
}

// Deleting an absent key is counted like any other successful write.
bool MemoryKeyValueStore::DeleteKey(std::string_view key) {
    if (RefuseWrite("delete", key)) return false;
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    CountWrite(key);
    ++writeCount_;
    return true;
}

bool MemoryKeyValueStore::Flush() {
    if (failWrites_) {
        Log::Error("key-value store (memory): flush failed (failing writes on purpose)");
        return false;
    }
    ++flushCount_;
    return true;
}

int MemoryKeyValueStore::writeCount(std::string_view key) const {
    auto it = writesPerKey_.find(key);
    return it == writesPerKey_.end() ? 0 : it->second;
}

void MemoryKeyValueStore::ResetCounts() {
    writesPerKey_.clear();
    writeCount_ = 0;
    flushCount_ = 0;
}

// Returns true when the write must not go ahead; callers then return false at once.
bool MemoryKeyValueStore::RefuseWrite(std::string_view what, std::string_view key) const {
    if (!failWrites_) return false;
    Log::Error("key-value store (memory): could not " + std::string(what) + " \"" + std::string(key) +
               "\" (failing writes on purpose)");
    return true;
}

void MemoryKeyValueStore::CountWrite(std::string_view key) {
    auto it = writesPerKey_.find(key);
    // The key is copied into a string only on its first write; later lookups compare the view
    // directly, through the map's transparent ordering.
    if (it == writesPerKey_.end()) it = writesPerKey_.emplace(std::string(key), 0).first;
    ++it->second;
}

}  // namespace lw
