/*
 * Checks that game signals, button presses and the sound setting lead to the right sounds, by
 * raising the signals directly and reading back what the audio service recorded. The fixture
 * builds a small asset database from inline JSON, loads a scene holding the save system and
 * GameSounds, and then turns recording on. Reading the record also empties it, so each check sees
 * just what was played since the one before.
 */
#include "content/GameSounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/DropController.h"
#include "content/GameScenes.h"
#include "content/SoundCueSettings.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/GameC.h"
#include "map/PlayerLoopController.h"
#include "meta/RewardFlight.h"
#include "save/SLS.h"
#include "save/SaveLoadSystem.h"
#include "services/MemoryKeyValueStore.h"
#include "tutorial/NarratorController.h"

namespace lw {
namespace {

// The main scene's save system and sound cues, with three cues and the menu's music set.
class GameSoundsTest : public ::testing::Test {
protected:
    // The order matters: asset types are registered before the JSON is parsed, and the database is
    // made current before the scene that uses it is loaded.
    GameSoundsTest() {
        RegisterGameAssetTypes(db);
        std::string effects;
        // Every generated entry ends in a comma, which is valid because the music track always
        // follows them in the array.
        for (const char* name : {"Tap", "Start", "Chime", "Sparkle", "Won", "Click", "Tick", "Fly", "Refill"})
            effects += std::string(R"({"type": "SoundEffect", "name": ")") + name +
                       R"(", "kind": "World", "layers": [{"frequency": 440}]},)";
        AssetLoadResult r = db.LoadFromString(R"({"assets": [)" + effects + R"(
            {"type": "MusicTrack", "name": "Calm", "tempo": 80, "root": 60,
             "instruments": [{"name": "a", "layer": {"frequency": 440}}],
             "patterns": [{"name": "p", "instrument": "a", "steps": "0"}], "sections": [{"patterns": ["p"]}]},
            {"type": "SoundCueSettings", "tap": "Tap", "levelStart": "Start", "loop": "Chime",
             "itemDrop": "Sparkle", "levelWon": "Won", "menuMusic": "Calm", "toggle": "Click",
             "narratorType": "Tick", "rewardFly": "Fly", "energyRefill": "Refill"}]})",
                                              "assets/audio/Test.json");
        EXPECT_TRUE(r.ok) << r.error;
        AssetDatabase::SetCurrent(&db);
        engine.scenes().Register(0, "Main", [this](Scene& s) {
            GameObject* go = s.CreateObject("GameC");
            go->AddComponent<SaveLoadSystem>(store);
            go->AddComponent<GameSounds>();
        });
        engine.scenes().LoadScene(0);
        engine.RunFrames(2);
        // Recording starts after the scene has run two frames, so the tests begin with the
        // components already up.
        sound().SetRecording(true);
    }
    // The current database is held as a pointer to a member of this fixture, so it is cleared
    // before that member is destroyed.
    ~GameSoundsTest() override { AssetDatabase::SetCurrent(nullptr); }

    AudioService& sound() { return engine.Service<AudioService>(); }
    // Takes the recorded sounds out of the service and keeps their names in playing order. A
    // second call straight after would return an empty list.
    std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const auto& p : sound().TakePlayed()) names.push_back(p.name);
        return names;
    }

    // Members are destroyed in reverse order, so the engine and its objects go first, while the
    // database and the store still exist.
    AssetDatabase db;
    std::shared_ptr<MemoryKeyValueStore> store = std::make_shared<MemoryKeyValueStore>();
    Engine engine;
};

// The cases run one after another in the same scene. The last one raises a signal whose cue the
// fixture's JSON leaves out, and expects nothing to be played.
TEST_F(GameSoundsTest, TheGamesSignalsPlayTheirCuesAndAnUnsetCueIsSilent) {
    const struct {
        const char* label;
        void (*raise)();
        std::vector<std::string> expected;
    } cases[] = {
        {"first tap", [] { GameC::onLevelStart.Invoke(); }, {"Start"}},
        {"a loop", [] { PlayerLoopController::onLoop.Invoke(2); }, {"Chime"}},
        {"a drop", [] { DropController::onItemDrop.Invoke(nullptr); }, {"Sparkle"}},
        {"the menu's music", [] { GameC::onMenuLoad.Invoke(); }, {"Calm"}},
        {"a win fades the music first", [] { GameC::onLevelEnd.Invoke(true); }, {"", "Won"}},
        {"no cue for the choices in this data",
         [] { PlayerLoopController::onInputSequenceStart.Invoke(); },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.raise();
        EXPECT_EQ(Played(), c.expected);
    }
    // Any button's press taps, a button that takes no presses does not.
    GameObject* go = engine.scenes().GetSceneAt(0)->CreateUIObject("Button");
    // The button is created after GameSounds has started and is never handed to it, so the tap has
    // to work for buttons made at any time. Two presses give one "Tap", because the second comes
    // after the button was disabled.
    auto* button = go->AddComponent<Button>();
    button->Press();
    button->SetInteractable(false);
    button->Press();
    EXPECT_EQ(Played(), std::vector<std::string>{"Tap"});
}

TEST_F(GameSoundsTest, TheSoundSwitchMutesAndUnmutesAsItIsFlipped) {
    StoredValue<bool>& enabled = SLS::Data().Settings.SoundEnabled;
    // The store starts empty, so this also checks that sound is on by default.
    ASSERT_TRUE(enabled.Value());
    EXPECT_FALSE(sound().muted());
    // Pairs each name with whether it was audible, since muted sounds are still recorded.
    const auto heard = [this] {
        std::vector<std::pair<std::string, bool>> out;
        for (const auto& p : sound().TakePlayed()) out.emplace_back(p.name, p.heard);
        return out;
    };
    using Heard = std::vector<std::pair<std::string, bool>>;
    // Switched off, its own click is already muted; what the game plays then is listed but not heard.
    enabled.SetValue(false);
    // Setting the value is enough to mute; no frame has to run in between. The mute comes before
    // the click, which is why the click is recorded as not heard.
    EXPECT_TRUE(sound().muted());
    EXPECT_EQ(heard(), (Heard{{"Click", false}}));
    GameC::onLevelStart.Invoke();
    EXPECT_EQ(heard(), (Heard{{"Start", false}}));
    // Switched on again, the click is the first thing heard.
    enabled.SetValue(true);
    // The same order the other way round: unmuting comes first, so the click is audible. Were the
    // click played first, it would be listed as false.
    EXPECT_FALSE(sound().muted());
    EXPECT_EQ(heard(), (Heard{{"Click", true}}));
}

}  // namespace
}  // namespace lw
