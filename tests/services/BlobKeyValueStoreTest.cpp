// The browser's store keeps every key in one slot of localStorage. What the game relies on: values
// survive a new store on the same slot (a reload), a refused write leaves the old values everywhere, a
// batch lands whole or not at all, blocked storage still plays, and a damaged slot is kept aside.

#include "services/BlobKeyValueStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lw {
namespace {

// One slot's storage, shared by the stores made on it as the page's storage is shared by reloads.
struct FakeStorage {
    std::optional<std::string> text = std::string();  // nothing: storage blocked
    bool refuse = false;                              // every write refused (quota)
    std::vector<std::string> asides;
    int writes = 0;
};

class FakeSlot final : public BlobKeyValueStore::Slot {
public:
    explicit FakeSlot(FakeStorage& storage) : storage_(storage) {}
    std::optional<std::string> Read() override { return storage_.text; }
    bool Write(const std::string& text, std::string& why) override {
        if (storage_.refuse) {
            why = "quota exceeded";
            return false;
        }
        storage_.text = text;
        ++storage_.writes;
        return true;
    }
    void KeepAside(const std::string& text) override { storage_.asides.push_back(text); }
    std::string label() const override { return "test slot"; }

private:
    FakeStorage& storage_;
};

std::unique_ptr<BlobKeyValueStore> Open(FakeStorage& storage) {
    return std::make_unique<BlobKeyValueStore>(std::make_unique<FakeSlot>(storage));
}

TEST(BlobKeyValueStore, ValuesSurviveANewStoreOnTheSameSlot) {
    FakeStorage storage;
    {
        auto store = Open(storage);
        EXPECT_TRUE(store->persistent());
        const std::string save = R"({"Game":{"Coins":120,"Name":"\"Warden\"\n"}})";
        ASSERT_TRUE(store->SetString("Data", save));
        ASSERT_TRUE(store->SetInt("AH_GA_Level", -9000000000LL));
        ASSERT_TRUE(store->SetString("Gone", "x"));
        ASSERT_TRUE(store->DeleteKey("Gone"));
        ASSERT_TRUE(store->DeleteKey("NeverThere"));
    }
    auto reloaded = Open(storage);
    EXPECT_EQ(reloaded->GetString("Data"), R"({"Game":{"Coins":120,"Name":"\"Warden\"\n"}})");
    EXPECT_EQ(reloaded->GetInt("AH_GA_Level"), -9000000000LL);
    EXPECT_FALSE(reloaded->HasKey("Gone"));
    // A key read as the other type is absent.
    EXPECT_FALSE(reloaded->GetInt("Data").has_value());
    EXPECT_FALSE(reloaded->GetString("AH_GA_Level").has_value());
}

TEST(BlobKeyValueStore, ARefusedWriteLeavesTheOldValuesInMemoryAndInTheSlot) {
    FakeStorage storage;
    auto store = Open(storage);
    ASSERT_TRUE(store->SetStrings({{"Data", "old save"}, {"Other", "1"}}));
    const std::string before = *storage.text;
    storage.refuse = true;
    struct Case {
        const char* what;
        std::function<bool(BlobKeyValueStore&)> write;
    };
    const Case cases[] = {
        {"string", [](BlobKeyValueStore& s) { return s.SetString("Data", "new save"); }},
        {"int", [](BlobKeyValueStore& s) { return s.SetInt("Data", 5); }},
        {"batch",
         [](BlobKeyValueStore& s) {
             return s.SetStrings({{"Other", "2"}, {"Data", "new"}});
         }},
        {"delete", [](BlobKeyValueStore& s) { return s.DeleteKey("Data"); }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.write(*store)) << c.what;
        EXPECT_EQ(store->GetString("Data"), "old save") << c.what;
        EXPECT_EQ(store->GetString("Other"), "1") << c.what;
        EXPECT_EQ(*storage.text, before) << c.what;
    }
    // Room again: writes go through, and a batch lands whole.
    storage.refuse = false;
    ASSERT_TRUE(store->SetStrings({{"Other", "2"}, {"Data", "new"}, {"Other", "3"}}));
    auto reloaded = Open(storage);
    EXPECT_EQ(reloaded->GetString("Data"), "new");
    EXPECT_EQ(reloaded->GetString("Other"), "3");
}

TEST(BlobKeyValueStore, BlockedStorageKeepsTheVisitInMemory) {
    FakeStorage storage;
    storage.text = std::nullopt;
    auto store = Open(storage);
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(store->SetString("Data", "this visit"));
    EXPECT_EQ(store->GetString("Data"), "this visit");
    EXPECT_EQ(storage.writes, 0);
}

TEST(BlobKeyValueStore, ADamagedSlotIsKeptAsideAndTheStoreStartsEmpty) {
    const char* damaged[] = {"{\"format\":1,\"entries\":{\"Data\":{\"s\":\"cut off", "not json at all",
                             R"({"format":2,"entries":{}})", R"({"format":1,"entries":{"Data":{"x":1}}})",
                             R"({"format":1,"entries":{"Data":{"s":"a","i":1}}})"};
    for (const char* text : damaged) {
        FakeStorage storage;
        storage.text = text;
        auto store = Open(storage);
        EXPECT_TRUE(store->persistent()) << text;
        EXPECT_FALSE(store->HasKey("Data")) << text;
        ASSERT_EQ(storage.asides.size(), 1u) << text;
        EXPECT_EQ(storage.asides[0], text);
        EXPECT_TRUE(store->SetString("Data", "fresh"));
        EXPECT_EQ(Open(storage)->GetString("Data"), "fresh");
    }
}

}  // namespace
}  // namespace lw
