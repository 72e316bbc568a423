#pragma once
// The menu's fold-out settings: a button that opens and closes a row of switches (sound, vibration).
// Opening fades the row's backing in and moves the switches out from under the button by animating
// the row layout's paddings and spacing; closing runs the same way back. The switches are stored in
// the save document at once (Settings.SoundEnabled, Settings.VibrationEnabled).
//
// Sound and haptics listen to onSoundChanged and onVibrationChanged; the switch itself only stores and
// shows the setting.

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/signal/Signal.h"

namespace lw {

class Button;
class HorizontalOrVerticalLayoutGroup;
class Image;

class SettingsUI : public Component {
public:
    Button* settingsButton = nullptr;
    float showHideDuration = 0.2f;
    HorizontalOrVerticalLayoutGroup* settingsContentLyout = nullptr;
    Image* settingsContentImage = nullptr;
    // x: left padding, y: right padding, z: spacing of the row, closed and open.
    Vector3 paddingSettingsHide;
    Vector3 paddingSettingsShow;
    Button* soundButton = nullptr;
    Image* soundImg = nullptr;
    std::string soundOn, soundOff;
    Button* vibrationButton = nullptr;
    Image* vibrationImg = nullptr;
    std::string vibrationOn, vibrationOff;
    bool settingsOpened = false;

    WiredEvent<bool> onSoundChanged;      // the new setting
    WiredEvent<bool> onVibrationChanged;  // the new setting

    // Opens a closed panel and closes an open one; a fold that is still running is stopped and the new
    // one starts from its own end.
    void ShowHide();
    void OnSoundClick();
    void OnVibrationClick();

    void Start() override;

    static constexpr const char* kShowHideTag = "_ShowHideSettings";

private:
    void ShowIcons();
    void StartShowHide(float duration);
    // One step of the fold: `a` from 0 (closed) to 1 (open).
    void ApplyFold(float a);
};

}  // namespace lw
