// What every key-value store promises, run against each implementation.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "TempDir.h"
#include "services/BlobKeyValueStore.h"
#include "services/MemoryKeyValueStore.h"
#include "services/SqliteKeyValueStore.h"

namespace lw {
namespace {

// The browser store's slot, in memory (its own tests cover refusals and damage).
class MemorySlot final : public BlobKeyValueStore::Slot {
public:
    // Returns a value even before the first write, namely the empty initial text, so the store on
    // top has to start from that and not from nullopt.
    std::optional<std::string> Read() override { return text_; }
    // The error parameter stays unnamed because this slot accepts each write and has nothing to
    // report.
    bool Write(const std::string& text, std::string&) override {
        text_ = text;
        return true;
    }
    void KeepAside(const std::string&) override {}
    std::string label() const override { return "memory slot"; }

private:
    std::string text_;
};

// Gives each test a fresh, empty store of the type under test, reached through the common
// KeyValueStore interface.
template <class Store>
class KeyValueStoreTest : public ::testing::Test {
protected:
    // The stores are built differently: one needs a file path, one a slot, the rest nothing.
    // Because of if constexpr, only the matching branch is compiled for a given type, so a new
    // store whose constructor takes arguments needs its own branch here.
    KeyValueStoreTest() {
        if constexpr (std::is_same_v<Store, SqliteKeyValueStore>)
            store_ = std::make_unique<SqliteKeyValueStore>(dir_ / "store.db");
        else if constexpr (std::is_same_v<Store, BlobKeyValueStore>)
            store_ = std::make_unique<BlobKeyValueStore>(std::make_unique<MemorySlot>());
        else
            store_ = std::make_unique<Store>();
    }
    // Tests call this as this->store(), since a name from a base class that depends on the
    // template parameter is not found without it.
    KeyValueStore& store() { return *store_; }

private:
    // Must stay above store_: members are destroyed in reverse order, so the database store goes
    // away before the directory that holds its file.
    test::TempDir dir_;
    std::unique_ptr<KeyValueStore> store_;
};

using Stores = ::testing::Types<MemoryKeyValueStore, SqliteKeyValueStore, BlobKeyValueStore>;
// Runs each typed test once per store in the list; adding a type to Stores puts it under all the
// tests below.
TYPED_TEST_SUITE(KeyValueStoreTest, Stores);

TYPED_TEST(KeyValueStoreTest, StringsComeBackByteForByte) {
    // One mebibyte, 1048576 characters.
    const std::string large(1 << 20, 'q');
    // The length is 6 + 1 + 5 = 12. Without it the constructor would stop at the NUL and keep just
    // "before".
    const std::string embeddedNul("before\0after", 12);
    const std::pair<std::string, std::string> cases[] = {
        {"Data", R"({"Game":{"Level":{"Value":0}}})"},
        {"empty value", ""},
        {"", "the empty key is a key like any other"},
        {"unicode", "Løøp ✓ — 宝箱 🗡️"},
        {"nul", embeddedNul},
        {"digits", "123"},
        {"large", large},
    };
    // All pairs are written before any is read back, so a write that disturbs another key shows
    // up.
    for (const auto& [key, value] : cases) ASSERT_TRUE(this->store().SetString(key, value)) << key;
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(this->store().HasKey(key));
        EXPECT_EQ(this->store().GetString(key), value);
        // This includes "123", which stays a string although it would parse as a number.
        EXPECT_EQ(this->store().GetInt(key), std::nullopt) << "a string is never read as a number";
    }
    // A default view has no data pointer at all; it is still the empty string, not "no value".
    ASSERT_TRUE(this->store().SetString(std::string_view(), std::string_view()));
    // The empty key held a sentence until now, so this also shows that an empty value replaces an
    // old one.
    EXPECT_EQ(this->store().GetString(""), "");
}

TYPED_TEST(KeyValueStoreTest, IntegersComeBackExactly) {
    const std::pair<std::string, int64_t> cases[] = {
        {"AH_GA_Level", 1},
        {"zero", 0},
        {"negative", -1},
        {"min", std::numeric_limits<int64_t>::min()},
        {"max", std::numeric_limits<int64_t>::max()},
    };
    // The largest value guards against a detour through double, where 2^63-1 would round to 2^63.
    for (const auto& [key, value] : cases) ASSERT_TRUE(this->store().SetInt(key, value)) << key;
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(this->store().GetInt(key), value);
        EXPECT_EQ(this->store().GetString(key), std::nullopt) << "a number is never read as a string";
    }
}

TYPED_TEST(KeyValueStoreTest, SettingReplacesValueAndType) {
    KeyValueStore& store = this->store();
    ASSERT_TRUE(store.SetString("k", "first"));
    ASSERT_TRUE(store.SetString("k", "second"));
    EXPECT_EQ(store.GetString("k"), "second");

    // A key has one value of one type: storing the integer must also remove the string, or
    // GetString would still find "second".
    ASSERT_TRUE(store.SetInt("k", 7));
    EXPECT_EQ(store.GetInt("k"), 7);
    EXPECT_EQ(store.GetString("k"), std::nullopt);

    ASSERT_TRUE(store.SetString("k", "third"));
    EXPECT_EQ(store.GetString("k"), "third");
    EXPECT_EQ(store.GetInt("k"), std::nullopt);
}

TYPED_TEST(KeyValueStoreTest, DeleteRemovesOnlyThatKey) {
    KeyValueStore& store = this->store();
    ASSERT_TRUE(store.SetString("Data", "document"));
    ASSERT_TRUE(store.SetInt("AH_GA_Level", 4));

    EXPECT_TRUE(store.DeleteKey("Data"));
    EXPECT_FALSE(store.HasKey("Data"));
    EXPECT_EQ(store.GetString("Data"), std::nullopt);
    // The neighbouring key holds an integer, so deletion is also seen to leave the other type
    // alone.
    EXPECT_EQ(store.GetInt("AH_GA_Level"), 4);

    EXPECT_TRUE(store.DeleteKey("Data")) << "deleting what is not there succeeds";
    EXPECT_TRUE(store.DeleteKey("never written"));
    EXPECT_FALSE(store.HasKey("never written"));
}

// Keys reach the database only as bound parameters: quotes, comment markers and LIKE wildcards are
// ordinary characters, and keys differing only in case are different keys.
TYPED_TEST(KeyValueStoreTest, KeysAreTakenLiterally) {
    // The set contains keys that would match each other as patterns: "a_" and "a%" would both
    // match "ab", and "%" would match everything.
    const std::string keys[] = {
        "'",
        "''",
        "\"",
        "'; DROP TABLE kv; --",
        "Robert'); DELETE FROM kv WHERE ('1'='1",
        "%",
        "_",
        "a%",
        "ab",
        "a_",
        "Data",
        "data",
        "DATA",
        "key with spaces",
        "?1",
        "*",
        "\\",
        "--",
        "/* c */",
    };
    KeyValueStore& store = this->store();
    for (const std::string& key : keys) ASSERT_TRUE(store.SetString(key, "value of " + key)) << key;
    // If the key were taken as a pattern, this would empty the store, and the loop below would
    // miss the other keys.
    ASSERT_TRUE(store.DeleteKey("%"));
    ASSERT_TRUE(store.DeleteKey("'; DROP TABLE kv; --"));

    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        // The two deleted keys must be gone, and each other key must still hold the value made
        // from its own name.
        if (key == "%" || key == "'; DROP TABLE kv; --")
            EXPECT_FALSE(store.HasKey(key));
        else
            EXPECT_EQ(store.GetString(key), "value of " + key);
    }
    EXPECT_FALSE(store.HasKey("Data2"));
    // As a pattern this would match "data", which is present.
    EXPECT_FALSE(store.HasKey("dat%"));
}

TYPED_TEST(KeyValueStoreTest, BatchWritesEveryEntry) {
    KeyValueStore& store = this->store();
    ASSERT_TRUE(store.SetString("b", "old"));
    // Entries apply in order: "a" becomes "1" and then "3", while "b" loses its "old" value.
    ASSERT_TRUE(store.SetStrings({{"a", "1"}, {"b", "2"}, {"a", "3"}}));
    EXPECT_EQ(store.GetString("a"), "3") << "a key listed twice ends with its last value";
    EXPECT_EQ(store.GetString("b"), "2");
    // An empty batch counts as success.
    EXPECT_TRUE(store.SetStrings({}));
}

}  // namespace
}  // namespace lw
