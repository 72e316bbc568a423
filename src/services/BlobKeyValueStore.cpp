/*
 * Keeps string and integer values in a map in memory and mirrors the whole map, as one JSON text,
 * into a single slot. The constructor reads and decodes the slot once, and the getters look only
 * at the map. A setter copies the map, changes the copy and hands it to Commit, which writes the
 * slot first and adopts the copy only when the write succeeds.
 */
#include "services/BlobKeyValueStore.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace lw {

namespace {
// Decode accepts only this number, so changing it makes texts written before the change go through
// KeepAside and the store start empty.
constexpr int kFormat = 1;
}  // namespace

BlobKeyValueStore::BlobKeyValueStore(std::unique_ptr<Slot> slot) : slot_(std::move(slot)) {
    std::optional<std::string> text = slot_->Read();
    if (!text) {
        persistent_ = false;
        Log::Error("key-value store " + slot_->label() +
                   ": the storage cannot be used; this visit's progress is kept in memory only");
        return;
    }
    if (text->empty()) return;
    if (std::optional<Values> values = Decode(*text)) {
        values_ = std::move(*values);
        return;
    }
    // The copy has to be made here, because the next successful Commit replaces the slot's text
    // whole.
    slot_->KeepAside(*text);
    Log::Error("key-value store " + slot_->label() +
               ": not a store this game wrote; kept aside, starting empty");
}

std::string BlobKeyValueStore::Encode(const Values& values) {
    nlohmann::json entries = nlohmann::json::object();
    // The one-letter name records the type: the integer 5 becomes {"i":5} and the text "5" becomes
    // {"s":"5"}, so Decode restores the same variant member.
    for (const auto& [key, value] : values) {
        if (const auto* s = std::get_if<std::string>(&value))
            entries[key] = {{"s", *s}};
        else
            entries[key] = {{"i", std::get<int64_t>(value)}};
    }
    // A broken UTF-8 sequence in a value becomes U+FFFD instead of failing the whole write.
    return nlohmann::json{{"format", kFormat}, {"entries", entries}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<BlobKeyValueStore::Values> BlobKeyValueStore::Decode(const std::string& text) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    // Broken JSON parses to a discarded value, which is not an object; a missing format reads as 0
    // and so never matches.
    if (!doc.is_object() || doc.value("format", 0) != kFormat || !doc.contains("entries") ||
        !doc["entries"].is_object())
        return std::nullopt;
    Values values;
    for (const auto& [key, entry] : doc["entries"].items()) {
        // One bad entry rejects the whole text, so a caller never gets part of a store.
        if (!entry.is_object() || entry.size() != 1) return std::nullopt;
        if (entry.contains("s") && entry["s"].is_string())
            values[key] = entry["s"].get<std::string>();
        else if (entry.contains("i") && entry["i"].is_number_integer())
            values[key] = entry["i"].get<int64_t>();
        else
            return std::nullopt;
    }
    return values;
}

std::optional<std::string> BlobKeyValueStore::GetString(std::string_view key) const {
    return KeyValueMap::Get<std::string>(values_, key);
}

std::optional<int64_t> BlobKeyValueStore::GetInt(std::string_view key) const {
    return KeyValueMap::Get<int64_t>(values_, key);
}

bool BlobKeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// Takes the complete next state. A refused write returns before values_ changes, so memory and
// slot still agree. Without a usable slot the write is skipped and the change succeeds in memory.
bool BlobKeyValueStore::Commit(Values next, std::string_view key) {
    if (persistent_) {
        std::string why;
        if (!slot_->Write(Encode(next), why)) {
            Log::Error("key-value store " + slot_->label() + ": cannot write \"" + std::string(key) + "\" (" +
                       why + ")");
            return false;
        }
    }
    values_ = std::move(next);
    return true;
}

bool BlobKeyValueStore::SetString(std::string_view key, std::string_view value) {
    Values next = values_;
    next[std::string(key)] = std::string(value);
    return Commit(std::move(next), key);
}

bool BlobKeyValueStore::SetInt(std::string_view key, int64_t value) {
    Values next = values_;
    next[std::string(key)] = value;
    return Commit(std::move(next), key);
}

bool BlobKeyValueStore::SetStrings(const StringEntries& entries) {
    if (entries.empty()) return true;
    Values next = values_;
    // A key repeated in the batch ends with its last value. The whole batch is one write, and an
    // error names just its first key.
    for (const auto& [key, value] : entries) next[key] = value;
    return Commit(std::move(next), entries.front().first);
}

bool BlobKeyValueStore::DeleteKey(std::string_view key) {
    if (!HasKey(key)) return true;
    Values next = values_;
    // The HasKey check above guarantees that find gives a real element; erasing end() would be
    // undefined.
    next.erase(next.find(key));
    return Commit(std::move(next), key);
}

bool BlobKeyValueStore::Flush() {
    // Every write is already in the slot when it returns.
    return true;
}

}  // namespace lw
