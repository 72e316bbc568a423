#pragma once
// The "not enough energy" offer: a pop-up that says when the next unit comes back and offers a rewarded
// video for one play's worth. The video button is only pressable while a video is ready; the pop-up
// closes by itself once a play can be paid again (a video watched, a unit refilled), or by its close
// button.

#include "engine/core/Component.h"

namespace lw {

class Button;
class GameObject;
class RewardedController;
class Text;
struct EnergySettings;

class EnergyOfferUI : public Component {
public:
    EnergySettings* settings = nullptr;
    RewardedController* rewarded = nullptr;
    GameObject* panel = nullptr;  // what shows
    Button* watchButton = nullptr;
    Text* watchLabel = nullptr;
    Text* refillText = nullptr;

    void Show();
    void Hide();
    bool shown() const { return shown_; }
    // The video button's action: the automatic offer of the rewarded controller.
    void Watch();

    void Start() override;
    void Update() override;

private:
    void Refresh();
    bool shown_ = false;
    double nextRefresh_ = 0;
};

}  // namespace lw
