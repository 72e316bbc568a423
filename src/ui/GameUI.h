#pragma once
// The persistent interface: which content groups show in the menu, in a loaded level waiting to start, in
// a running level and at its end, switched on the game-wide signals once the game controller has
// finished starting. Also places interface rectangles over world positions (pointers, markers).
//
// The content groups are UIContent: showing one switches its children on and lets its disablers keep
// back what the level hides; the groups' own objects stay active.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoSingleton.h"
#include "engine/math/Vector.h"
#include "ui/DisableLevelUI.h"

namespace lw {

class Button;
class Canvas;
class RectTransform;
class Text;
class UIContent;

class GameUI : public MonoSingleton<GameUI> {
public:
    DisableLevelUI disableLvlUI = DisableLevelUI::EndLevel;
    bool levelEndRestartDisable = false;
    Canvas* mainCanvas = nullptr;
    RectTransform* mainCanvasRect = nullptr;  // taken from mainCanvas when it first runs
    Vector2 uiOffset;                         // half the canvas size
    Ref<UIContent> gameUI;                    // the whole game interface
    Ref<UIContent> mainMenuUI;                // the main menu
    Ref<UIContent> menuUI;                    // the level's screen before it starts
    Ref<UIContent> levelUI;                   // the running level's screen
    Button* restartButton = nullptr;
    Ref<GameObject> settingsUI;  // the level's pause button
    Text* levelText = nullptr;
    std::string levelFormat = "Level {0}";

    void Initialize();
    void OnLevelLoad(int levelNumber);
    void OnLevelStart();
    void OnLevelEnd(bool playerWon);
    void OnLevelUnload();
    void OnMenuLoad();
    void OnMenuUnload();

    // Puts `rect` over the world point `position` as the input controller's camera sees it.
    void WorldToScreen(RectTransform& rect, Vector3 position) const;

    void Start() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
};

}  // namespace lw
