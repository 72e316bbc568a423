/*
 * Folds the settings row open and shut and flips its two switches. Start and ShowHide both go
 * through StartShowHide, which runs Fold as a routine that calls ApplyFold once a frame and then
 * sets the end values. A switch click writes the save document, redraws the icons from it and then
 * tells the listeners.
 */
#include "ui/SettingsUI.h"

#include "engine/core/Engine.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "save/SLS.h"

namespace lw {

namespace {

// Interpolated and cut to a whole number toward zero, as the layout takes whole pixels.
float Between(float hide, float show, float a) {
    // From 0 to 15 at a = 0.5 this gives 7.5, cut to 7; from -15 to 0 it gives -7.5, cut to -7.
    return static_cast<float>(static_cast<int>(hide + (show - hide) * a));
}

// The steps come in as function pointers because ApplyFold is private; lambdas made inside the
// class may call it, a free function may not.
Routine Fold(SettingsUI* ui, float duration, bool opening, void (*apply)(SettingsUI*, float),
             void (*finish)(SettingsUI*, bool)) {
    float elapsed = 0;
    while (elapsed < duration) {
        // With a duration of 0.2 and 0.05 gone, t is 0.25: opening applies 0.25 and closing 0.75.
        // t stays below 1, so finish is needed to reach the exact end. A duration of 0 skips the
        // loop, and the division with it.
        const float t = elapsed / duration;
        apply(ui, opening ? t : 1 - t);
        co_await NextFrame{};
        elapsed += Time::deltaTime();
    }
    finish(ui, opening);
}

}  // namespace

void SettingsUI::Start() {
    if (settingsButton) settingsButton->onClick.Add([this] { ShowHide(); }, this);
    if (soundButton) soundButton->onClick.Add([this] { OnSoundClick(); }, this);
    if (vibrationButton) vibrationButton->onClick.Add([this] { OnVibrationClick(); }, this);
    ShowIcons();
    StartShowHide(0);
}

void SettingsUI::ShowIcons() {
    // Without a save document both switches show as on.
    const SaveLoadData* data = SLS::TryData();
    const bool sound = data ? data->Settings.SoundEnabled.Value() : true;
    const bool vibration = data ? data->Settings.VibrationEnabled.Value() : true;
    if (soundImg) soundImg->SetSprite(sound ? soundOn : soundOff);
    if (vibrationImg) vibrationImg->SetSprite(vibration ? vibrationOn : vibrationOff);
}

void SettingsUI::ShowHide() {
    settingsOpened = !settingsOpened;
    // Two folds at once would both write the row's paddings, so the old one has to go first.
    Engine::Get().routines().StopByTag(this, kShowHideTag);
    StartShowHide(showHideDuration);
}

void SettingsUI::ApplyFold(float a) {
    if (settingsContentImage) settingsContentImage->color.a = a;
    if (HorizontalOrVerticalLayoutGroup* row = settingsContentLyout) {
        row->padding.left = Between(paddingSettingsHide.x, paddingSettingsShow.x, a);
        row->padding.right = Between(paddingSettingsHide.y, paddingSettingsShow.y, a);
        row->spacing = Between(paddingSettingsHide.z, paddingSettingsShow.z, a);
    }
}

void SettingsUI::StartShowHide(float duration) {
    auto apply = [](SettingsUI* ui, float a) { ui->ApplyFold(a); };
    // At the end the row takes the exact open or closed values; the backing keeps its last alpha.
    auto finish = [](SettingsUI* ui, bool opened) {
        const Vector3 end = opened ? ui->paddingSettingsShow : ui->paddingSettingsHide;
        if (HorizontalOrVerticalLayoutGroup* row = ui->settingsContentLyout) {
            row->padding.left = end.x;
            row->padding.right = end.y;
            row->spacing = end.z;
        }
    };
    Engine::Get().routines().Start(Fold(this, duration, settingsOpened, apply, finish), this, kShowHideTag);
}

void SettingsUI::OnSoundClick() {
    SaveLoadData* data = SLS::TryData();
    if (!data) return;
    const bool on = !data->Settings.SoundEnabled.Value();
    // Stored before ShowIcons, which reads the setting back from the document.
    data->Settings.SoundEnabled.SetValue(on);
    ShowIcons();
    onSoundChanged.Invoke(on);
}

void SettingsUI::OnVibrationClick() {
    SaveLoadData* data = SLS::TryData();
    // Without a document the click changes nothing and raises no event.
    if (!data) return;
    const bool on = !data->Settings.VibrationEnabled.Value();
    data->Settings.VibrationEnabled.SetValue(on);
    ShowIcons();
    onVibrationChanged.Invoke(on);
}

}  // namespace lw
