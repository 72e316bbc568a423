/*
 * Builds the QA canvas in code: a corner button, a panel of test shortcuts and a text overlay. The
 * widgets are made first and then handed to a QAConsole on the same canvas. A
 * DeveloperHelperController gets that console plus the QA and restart buttons, and a QAConsoleKey
 * gets the helper. The closing ActivateQA call passes on the caller's choice of open or not.
 */
#include "content/QAConsolePanel.h"

#include "content/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/DeveloperHelperController.h"
#include "game/GameC.h"
#include "game/QAConsole.h"
#include "game/QAConsoleKey.h"
#include "game/QAConsoleSettings.h"

namespace lw {

void BuildQAConsole(Scene&, bool open) {
    using namespace UiBuilder;
    // Without a settings instance the default-constructed values are used. This local must stay in
    // function scope, because s may refer to it down to the last use.
    const QAConsoleSettings defaults;
    const QAConsoleSettings& s = QAConsoleSettings::inst() ? *QAConsoleSettings::inst() : defaults;

    Canvas* canvas = MakeCanvas("QA", 1200);
    Transform* root = &canvas->transform();
    Button* qaButton = TextButton("QAButton", root, s.buttonText, Palette::kRim);
    // The right edge below the top bars (and below the unsaved-progress band), where neither the level nor
    // the menu keep anything.
    Place(&qaButton->gameObject(), {1, 1}, {110, 80}, {-20, -560}, {1, 1});

    Image* panel = Panel("Panel", root);
    Place(&panel->gameObject(), {0.5f, 0.5f}, {760, 1000});
    constexpr float kRow = 120;
    // Rows are 120 apart and 96 high, so index 1 starts 180 below the panel's top and index 5 at
    // 660, ending at 756. Index 0 is the line shared by the level field and its load button. A row
    // 6 would cover 780 to 876 and run into the level name.
    auto row = [&](Button* button, int index) {
        Place(&button->gameObject(), {0.5f, 1}, {640, 96}, {0, -60 - kRow * index}, {0.5f, 1});
        return button;
    };
    Image* fieldBox = Box("LevelField", &panel->transform(), Palette::kBackground, 16, 2, Palette::kRim);
    // The box is the input field's tap area, so it has to receive raycasts.
    fieldBox->raycastTarget = true;
    // A width of 300 around -170 covers -320 to -20, and the load button covers 0 to 320, so the
    // pair spans the same 640 as a full row.
    Place(&fieldBox->gameObject(), {0.5f, 1}, {300, 96}, {-170, -60}, {0.5f, 1});
    auto* field = fieldBox->gameObject().AddComponent<InputField>();
    field->targetGraphic = fieldBox;
    Text* fieldText = Label("Text", &fieldBox->transform(), "");
    Stretch(&fieldText->gameObject(), 20);
    field->textComponent = fieldText;
    Text* placeholder = Label("Placeholder", &fieldBox->transform(), s.levelPlaceholder);
    placeholder->color = Palette::kRegularText;
    Stretch(&placeholder->gameObject(), 20);
    field->placeholder = placeholder;
    field->characterLimit = 4;
    Button* load = TextButton("LoadLevel", &panel->transform(), s.loadLevelText);
    Place(&load->gameObject(), {0.5f, 1}, {320, 96}, {160, -60}, {0.5f, 1});
    Button* addCoins = row(TextButton("AddCoins", &panel->transform(), s.addCoinsText), 1);
    Button* clearCoins = row(TextButton("ClearCoins", &panel->transform(), s.clearCoinsText), 2);
    Button* tutorials = row(TextButton("FinishTutorials", &panel->transform(), s.finishTutorialsText), 3);
    Button* speed = row(TextButton("SpeedUp", &panel->transform(), s.speedText), 4);
    Button* restart = row(TextButton("Restart", &panel->transform(), s.restartText, Palette::kNegative), 5);
    // The game is looked up on each click, so the button does nothing while there is no GameC.
    restart->onClick.Add([] {
        if (GameC* game = GameC::inst()) game->RestartLevel(true);
    });
    Text* levelName = Label("LevelName", &panel->transform(), "", FontSize::kSmall);
    Place(&levelName->gameObject(), {0.5f, 0}, {640, 50}, {0, 110}, {0.5f, 0});
    Text* levelNum = Label("LevelNum", &panel->transform(), "", FontSize::kSmall);
    Place(&levelNum->gameObject(), {0.5f, 0}, {640, 50}, {0, 50}, {0.5f, 0});
    panel->gameObject().SetActive(false);

    // The flags overlay: 400 x 400 at the top-right corner.
    Text* overlay = Label("Overlay", root, "", 38);
    Place(&overlay->gameObject(), {1, 1}, {400, 400}, {0, 0}, {1, 1});
    overlay->gameObject().SetActive(false);

    auto* console = canvas->gameObject().AddComponent<QAConsole>();
    console->showQAConsoleButton = qaButton;
    console->qaPanel = &panel->gameObject();
    console->loadLevelButton = load;
    console->levelInputField = field;
    console->levelName = levelName;
    console->levelNum = levelNum;
    console->addCoinsButton = addCoins;
    console->removeCoinsButton = clearCoins;
    console->coinAmount = s.coinAmount;
    console->ftueButton = tutorials;
    console->speedupGameButton = speed;
    console->speedupMulti = s.speedupMulti;
    console->overlay = overlay;

    auto* helper = canvas->gameObject().AddComponent<DeveloperHelperController>();
    helper->qaButton = &qaButton->gameObject();
    helper->qaConsole = console;
    helper->restartButton = &restart->gameObject();
    helper->restartButtonParent = &panel->transform();
    canvas->gameObject().AddComponent<QAConsoleKey>()->helper = helper;
    // Comes last, once the helper's console, buttons and restart parent are set.
    helper->ActivateQA(open);
}

}  // namespace lw
