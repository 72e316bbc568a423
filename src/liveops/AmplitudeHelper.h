#pragma once
// The game's product reporting: the named events of sessions, levels, loops, menu screens, tutorials,
// speed-ups, chests, powers, rewarded ads and unlocks. Each event goes to the product back end with its
// properties and to the app back end with the same properties as text (AnalyticsService).
//
// It listens to the level signals itself (GameC.onLevelLoad, onLevelEnd, and each level's
// PlayerLoopController.onLoop), to the tutorials' TutorialEvents, and to the tab, fuse and equip events of
// every scene that loads; the other reports are called by the controllers at their moments. One lives in
// the main scene.

#include <string>

#include "engine/core/Component.h"
#include "engine/signal/Signal.h"
#include "services/AnalyticsEvent.h"

namespace lw {

class Scene;
struct PowerSettings;

class AmplitudeHelper : public Component {
public:
    std::string key;        // the product back end's API key: a setting, never in code
    std::string serverUrl;  // the ingestion address; empty: events stay local

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The first helper of the loaded scenes (callers look it up as they start).
    static AmplitudeHelper* Find();

    void OnLevelStart();
    void OnLoopStart(int loop);
    void OnLoopComplete(int loop);
    void OnLevelEnd(bool b);
    // 0..3: the menu tabs Powers, Craft, Map, Shop; anything else reports an undefined screen.
    void ScreenChange(int id);
    void Fuse();
    void FTUEStartBlock(int block);
    void FTUEPart(int id);
    void FTUEEndBlock(int block);
    void SpeedUp();
    // `chestIndex`: the look of the chest screen that opened.
    void BoxOpen(int chestIndex);
    void EquipPower(const PowerSettings& power);
    void RewardStart();
    void RewardComplete();
    void RewardPlusButtonStart();
    void RewardPlusButtonComplete();
    void LocationUnlock(int locId);
    void MenuChestOpen();

    // The "type" text of EquipPower: AttackAttackArea_Fire_2_3, Defence_Water_1_1, ...
    static std::string PowerTypeText(const PowerSettings& power);
    // The event name of ScreenChange(id).
    static std::string ScreenEventName(int id);

private:
    // Binds the menu's tab, fuse and equip events of a scene that has just loaded.
    void BindScene(Scene& scene);
    void Log(const std::string& tag, const AnalyticsProperties& properties);
    void Log(const std::string& tag);
    // "current_energy", "current_soft", "current_hard" from the save document.
    static void AddWallet(AnalyticsProperties& props);

    ListenerToken loopStart_;
    ListenerToken loopComplete_;
};

}  // namespace lw
