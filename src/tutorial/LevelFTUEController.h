#pragma once
// Runs a tutorial level: hides the buttons a beginner does not need yet, veils the screen around the spot
// to build on when a building card is picked, shows the welcome hint on the first tutorial level, can end
// the level as won once the hero has walked its first loop, and moves the stored tutorial progress on when
// the level is left (a restart leaves it too).
//
// The spot to build on is the building system's tutorial slot when the picked building fits it; otherwise
// the first free slot the building fits, so the hole in the veil is always over a place that takes it.

#include <string>

#include "engine/core/Component.h"

namespace lw {

class FingerFTUEController;
class GameSpeedController;
class MaskFTUEController;
class SlotBuild;
class Transform;

class LevelFTUEController : public Component {
public:
    int idFTUE = 0;
    bool lastTutorialLevel = false;
    bool maskBuildSelect = true;
    bool showFingerOnBuilding = false;
    bool endOnLoop = false;
    bool hideSpeedButton = true;
    bool hidePauseButton = true;
    bool hideDoneItems = false;
    std::string welocmeTutoralTag = "Welcome";
    MaskFTUEController* mask = nullptr;      // found in the scene when not set
    FingerFTUEController* finger = nullptr;  // found in the scene when not set
    GameSpeedController* gsc = nullptr;      // found in the scene when not set

    void Start() override;
    void OnDestroy() override;

    void ShowBg();
    void MaskBuildPlace();
    void MaskBuildPlace(Transform* t);
    void ShowFingerExplicit(Transform* pos);
    void MaskHide();
    void ShowBanner();
    void HideBanner();
    void ShowSettingsUI(bool b);

    // The slot MaskBuildPlace veils around for the building waiting now (null when none fits).
    SlotBuild* BuildPlace() const;
    bool finished() const { return finished_; }

private:
    void OnLevelStart();
    void Finish();
    bool finished_ = false;
};

}  // namespace lw
