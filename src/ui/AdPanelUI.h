#pragma once
// The full-screen panel a rewarded video plays in: the video's picture, a countdown to the reward and a
// close button (a skip before the reward, which then never comes). While it shows, the game is paused;
// hiding it, however the video ends, gives the game back its speed.

#include <memory>

#include "engine/core/Component.h"
#include "services/SimulatedAdNetwork.h"

namespace lw {

class Button;
class GameObject;
class Text;

class AdPanelUI : public Component, public AdPresenter {
public:
    GameObject* panel = nullptr;
    Text* countdownText = nullptr;
    Text* closeLabel = nullptr;
    Button* closeButton = nullptr;
    // The network whose videos it shows; shared, since the ads helper that made it may go first when the
    // main scene is torn down, and the panel still unhooks itself from it then.
    std::shared_ptr<SimulatedAdNetwork> network;

    void Start() override;
    void OnDestroy() override;

    void ShowAd(const AdShowing& ad) override;
    void UpdateAd(const AdShowing& ad) override;
    void HideAd() override;
    bool ClosesItself() const override;

    bool showing() const { return showing_; }
    // "Reward in 4 s" while it counts, "Reward earned" after.
    static std::string CountdownText(const AdShowing& ad);

private:
    bool showing_ = false;
    float timeScaleBefore_ = 1;
};

}  // namespace lw
