// Every reader of outside JSON refuses text nested past the cap with a clear message instead of taking it
// in (writing or walking such a value later would overflow the stack).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Driver.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonDepth.h"
#include "engine/time/Clock.h"
#include "save/SaveDocumentJson.h"
#include "save/SaveLoadData.h"
#include "services/FlagsAnswer.h"
#include "services/MemoryKeyValueStore.h"

namespace lw {
namespace {

// {"a":{"a":...}} `levels` deep inside `prefix` ... `suffix`.
std::string DeepInside(const std::string& prefix, int levels, const std::string& suffix) {
    std::string text = prefix;
    for (int i = 0; i < levels; ++i) text += "{\"a\":";
    text += "1";
    text += std::string(static_cast<size_t>(levels), '}');
    return text + suffix;
}

struct Reader {
    const char* name;
    const char* prefix;  // the deep value goes between these, inside an otherwise fitting document
    const char* suffix;
    // The reader's verdict on `text`: empty when it took it, else its error.
    std::function<std::string(const std::string& text)> read;
};

std::vector<Reader> Readers() {
    return {
        {"flags answer", R"({"values":{"x":1},"deep":)", "}",
         [](const std::string& text) {
             const FlagsAnswer answer = FlagsAnswer::Parse(200, text, std::chrono::system_clock::now());
             return answer.status == LastFetchStatus::Success ? std::string() : std::string("refused");
         }},
        {"save document", R"({"Game":{"Coins":{"Value":5}},"Extra":)", "}",
         [](const std::string& text) {
             SaveLoadData data;
             return SaveDocumentJson::Read(text, data).error;
         }},
        {"designer file", R"({"assets":[],"deep":)", "}",
         [](const std::string& text) {
             AssetDatabase db;
             const AssetLoadResult result = db.LoadFromString(text, "assets/test/Deep.json");
             return result.ok ? std::string() : result.error;
         }},
        {"driver command", R"({"cmd":"state","deep":)", "}",
         [](const std::string& text) {
             Engine engine;
             MemoryKeyValueStore store;
             Driver driver(engine, store, std::make_shared<ManualClock>(), {});
             const nlohmann::json answer = nlohmann::json::parse(driver.Handle(text));
             return answer["ok"].get<bool>() ? std::string() : answer["error"].get<std::string>();
         }},
    };
}

TEST(DeepJson, EveryOutsideReaderRefusesTextPastTheCap) {
    struct Depth {
        int levels;
        bool refused;
    };
    // The prefix adds one level; the cap is on the whole document.
    const Depth depths[] = {{kMaxJsonDepth - 1, false}, {kMaxJsonDepth, true}, {80000, true}};
    for (const Reader& reader : Readers()) {
        for (const Depth& d : depths) {
            SCOPED_TRACE(std::string(reader.name) + " at " + std::to_string(d.levels + 1) + " levels");
            const std::string verdict = reader.read(DeepInside(reader.prefix, d.levels, reader.suffix));
            if (!d.refused) {
                EXPECT_EQ(verdict, "");
                continue;
            }
            EXPECT_FALSE(verdict.empty());
            if (std::string(reader.name) != "flags answer") {
                EXPECT_NE(verdict.find(JsonTooDeepMessage()), std::string::npos) << verdict;
            }
        }
    }
}

}  // namespace
}  // namespace lw
