/*
 * Checks that the end of a level plays the right haptic and that the stored vibration setting
 * decides whether anything plays at all. The game component, the vibration button and the save
 * system live in one scene, so a click travels through the saved setting to the haptics, and a
 * second Boot shows that the choice survives a restart.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "game/GameC.h"
#include "liveops/TapticController.h"
#include "save/SLS.h"
#include "save/SaveLoadSystem.h"
#include "services/FirebaseABHelper.h"
#include "services/Haptics.h"
#include "services/MemoryKeyValueStore.h"

namespace lw {
namespace {

// Takes the recorded haptics out as it reads them, so a second call returns only what has played
// since the first.
std::vector<HapticType> Played() {
    std::vector<HapticType> out;
    for (const auto& p : Haptics::Current()->TakePlayed()) out.push_back(p.type);
    return out;
}

// The main scene as the game has it, with a vibration button beside it; each Boot is one run of the game
// on the same store.
class HapticsWiringTest : public ::testing::Test {
protected:
    HapticsWiringTest() { Boot(); }
    ~HapticsWiringTest() override {
        engine.reset();
        FirebaseABHelper::Reset();
    }

    void Boot() {
        if (engine) {
            // Writes the setting to the store before the old engine is destroyed; the next
            // SaveLoadSystem reads it from there.
            SLS::Save();
            engine.reset();
        }
        FirebaseABHelper::Reset();
        FirebaseABHelper::Configure({});
        engine = std::make_unique<Engine>();
        engine->scenes().Register(0, "Main", [this](Scene& s) {
            GameObject* go = s.CreateObject("GameC");
            go->AddComponent<SaveLoadSystem>(store);
            game = go->AddComponent<GameC>();
            GameObject* button = GameObject::CreateUI("Vibration");
            image = button->AddComponent<Image>();
            taptic = button->AddComponent<TapticController>();
            // The button's fields are filled while the scene is being built, before the frames
            // below run, so that its first sprite can already follow the saved setting.
            taptic->vibrationImg = image;
            taptic->vibrationOn = "vibration-on";
            taptic->vibrationOff = "vibration-off";
        });
        engine->scenes().LoadScene(0);
        engine->RunFrames(2);
    }

    std::shared_ptr<MemoryKeyValueStore> store = std::make_shared<MemoryKeyValueStore>();
    std::unique_ptr<Engine> engine;
    GameC* game = nullptr;
    Image* image = nullptr;
    TapticController* taptic = nullptr;
};

TEST_F(HapticsWiringTest, ALevelsEndPlaysSuccessOrFailureBeforeItsSignal) {
    std::vector<std::string> order;
    // The listener looks at the haptics at the moment the signal is raised. It uses played, which
    // leaves the record in place for the final check of both types.
    GameC::onLevelEnd.Add([&](bool) {
        order.push_back(Haptics::Current()->played().empty() ? "signal first" : "haptic first");
    });
    game->LevelEnd(true);
    game->LevelEnd(false);
    EXPECT_EQ(order, (std::vector<std::string>{"haptic first", "haptic first"}));
    EXPECT_EQ(Played(), (std::vector<HapticType>{HapticType::Success, HapticType::Failure}));
}

TEST_F(HapticsWiringTest, VibrationSwitchedOffStaysOffInTheNextRunUntilSwitchedOn) {
    EXPECT_EQ(image->sprite, "vibration-on");
    taptic->OnVibrationClick();
    EXPECT_EQ(image->sprite, "vibration-off");
    EXPECT_FALSE(SLS::Data().Settings.VibrationEnabled.Value());

    Boot();
    EXPECT_FALSE(Haptics::HapticsActive());
    EXPECT_EQ(image->sprite, "vibration-off");
    game->LevelEnd(true);
    EXPECT_TRUE(Played().empty()) << "no haptic plays while vibration is off";

    // Any control that flips the stored setting (the settings panel's own button) switches haptics too.
    SLS::Data().Settings.VibrationEnabled.SetValue(true);
    game->LevelEnd(false);
    // Only the failure is listed: the success asked for while vibration was off was dropped, not
    // queued for later.
    EXPECT_EQ(Played(), (std::vector<HapticType>{HapticType::Failure}));
}

}  // namespace
}  // namespace lw
