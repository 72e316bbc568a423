#pragma once
// A key-value store that lives in memory: the store of every test and of runs that keep nothing. It
// counts what is written so that tests can tell how often the game saved, and can be told to fail
// writes so that tests can watch the game cope with a full or broken disk.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "services/KeyValueMap.h"
#include "services/KeyValueStore.h"

namespace lw {

class MemoryKeyValueStore final : public KeyValueStore {
public:
    std::optional<std::string> GetString(std::string_view key) const override;
    std::optional<int64_t> GetInt(std::string_view key) const override;
    bool HasKey(std::string_view key) const override;

    bool SetString(std::string_view key, std::string_view value) override;
    bool SetInt(std::string_view key, int64_t value) override;
    bool SetStrings(const StringEntries& entries) override;
    bool DeleteKey(std::string_view key) override;
    bool Flush() override;

    // Successful writes: every SetString, SetInt, SetStrings and DeleteKey call counts once.
    int writeCount() const { return writeCount_; }
    // Successful writes that touched `key` (a batch counts once for each key it holds).
    int writeCount(std::string_view key) const;
    int flushCount() const { return flushCount_; }
    void ResetCounts();

    // While set, every write and flush fails (and logs), leaving the contents as they were.
    void setFailWrites(bool fail) { failWrites_ = fail; }

private:
    bool RefuseWrite(std::string_view what, std::string_view key) const;
    void CountWrite(std::string_view key);

    KeyValueMap::Values values_;
    std::map<std::string, int, std::less<>> writesPerKey_;
    int writeCount_ = 0;
    int flushCount_ = 0;
    bool failWrites_ = false;
};

}  // namespace lw
