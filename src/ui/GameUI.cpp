/*
 * Switches the interface's content groups as levels and menus load, start, end and unload. Start
 * only waits for the game controller's init signal; Initialize then subscribes the handlers with
 * this object as key, and OnDestroy removes them by that key. Each handler sets only some of the
 * groups, so what shows also depends on the signals before it. WorldToScreen stands apart and
 * relies on the canvas rectangle and offset taken in Start.
 */
#include "ui/GameUI.h"

#include "engine/camera/Camera.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "game/InputController.h"
#include "ui/UIContent.h"

namespace lw {

namespace {

void Show(const Ref<UIContent>& group, bool on) {
    if (UIContent* content = group.get()) on ? content->Show() : content->Hide();
}

// "{0}" of `format` filled with `value`.
std::string FillFirst(const std::string& format, const std::string& value) {
    std::string out = format;
    // The search resumes behind the inserted value, so a value that itself contains "{0}" cannot
    // make this loop forever.
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + value.size()))
        out.replace(at, 3, value);
    return out;
}

}  // namespace

void GameUI::Start() {
    if (mainCanvas) mainCanvasRect = &mainCanvas->rectTransform();
    // A canvas of 1000 by 600 gives (500, 300).
    if (mainCanvasRect) uiOffset = mainCanvasRect->size() * 0.5f;
    GameC::onInitComplite.Add([this] { Initialize(); }, this);
}

void GameUI::OnDestroy() {
    GameC::onInitComplite.RemoveByKey(this);
    Unsubscribe();
}

void GameUI::Unsubscribe() {
    GameC::onLevelLoad.RemoveByKey(this);
    GameC::onLevelStart.RemoveByKey(this);
    GameC::onLevelEnd.RemoveByKey(this);
    GameC::onLevelUnload.RemoveByKey(this);
    GameC::onMenuLoad.RemoveByKey(this);
    GameC::onMenuUnload.RemoveByKey(this);
}

void GameUI::Initialize() {
    Unsubscribe();  // a second raise must not double the handlers
    GameC::onLevelLoad.Add([this](int n) { OnLevelLoad(n); }, this);
    GameC::onLevelStart.Add([this] { OnLevelStart(); }, this);
    GameC::onLevelEnd.Add([this](bool won) { OnLevelEnd(won); }, this);
    GameC::onLevelUnload.Add([this] { OnLevelUnload(); }, this);
    GameC::onMenuLoad.Add([this] { OnMenuLoad(); }, this);
    GameC::onMenuUnload.Add([this] { OnMenuUnload(); }, this);
}

void GameUI::OnLevelLoad(int levelNumber) {
    Show(gameUI, true);
    Show(mainMenuUI, false);
    Show(menuUI, true);
    Show(levelUI, false);
    if (levelText) levelText->SetText(FillFirst(levelFormat, std::to_string(levelNumber)));
    if (restartButton) restartButton->SetInteractable(true);
}

void GameUI::OnLevelStart() {
    Show(levelUI, true);
    Show(menuUI, false);
}

void GameUI::OnLevelEnd(bool) {
    // With EndLevel the level's screen goes right away; otherwise it stays until OnLevelUnload
    // hides it.
    if (disableLvlUI == DisableLevelUI::EndLevel) Show(levelUI, false);
    // Restart is locked only where the level's screen outlasts the end of the level; OnLevelLoad
    // unlocks it again.
    if (levelEndRestartDisable && disableLvlUI == DisableLevelUI::UnloadLevel && restartButton)
        restartButton->SetInteractable(false);
}

void GameUI::OnLevelUnload() {
    Show(gameUI, false);
    Show(levelUI, false);
}

void GameUI::OnMenuLoad() {
    Show(gameUI, true);
    Show(mainMenuUI, true);
}

void GameUI::OnMenuUnload() {
    Show(gameUI, false);
    Show(mainMenuUI, false);
}

void GameUI::WorldToScreen(RectTransform& rect, Vector3 position) const {
    InputController* input = InputController::registered();
    Camera* cam = input && input->mainCamera ? input->mainCamera : Camera::main();
    if (!cam || !mainCanvasRect) return;
    const Vector3 viewport = cam->WorldToViewportPoint(position);
    const Vector2 size = mainCanvasRect->size();
    // Scales the viewport point to canvas units, then shifts it by half the canvas: at 1000 by
    // 600, (0.75, 0.5) becomes (750 - 500, 300 - 300) = (250, 0).
    rect.SetLocalPosition({viewport.x * size.x - uiOffset.x, viewport.y * size.y - uiOffset.y, 0});
}

}  // namespace lw
