/*
 * Drives the real menu to a named page by pressing its buttons on a timer. `Director` returns a
 * callback that puts a `MenuDemo` in the scene and gives it the page; the component waits for the
 * menu-load event, then looks buttons up by path and presses them some frames apart. Only "pause"
 * goes on into a level, through the level-load event. A button that can't be found is skipped
 * silently, so renaming a menu object leaves the demo short of its page instead of raising an
 * error.
 */
#include "gallery/GalleryMenu.h"

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "powers/PowerSettings.h"
#include "powers/PowerUI.h"
#include "ui/MainMenuUI.h"
#include "util/InvokeExtensions.h"

namespace lw {

namespace {

// Presses the buttons of the page in the menu, one step after another, each some frames after the last.
class MenuDemo : public Component {
public:
    std::string page;

    void Start() override {
        // Both handlers capture `this`, so they are keyed by it and OnDestroy removes them; an
        // event fired after that would otherwise call into a destroyed component.
        GameC::onMenuLoad.AddOnce([this] { Steps(); }, this);
        GameC::onLevelLoad.AddOnce([this](int) { InLevel(); }, this);
    }
    void OnDestroy() override {
        GameC::onMenuLoad.RemoveByKey(this);
        GameC::onLevelLoad.RemoveByKey(this);
    }

private:
    // The button at `path` under the menu's group (Menu/Canvas/MainMenu/...).
    static Button* At(const std::string& path) {
        MainMenuUI* menu = MainMenuUI::registered();
        Transform* t = menu ? menu->transform().Find(path) : nullptr;
        return t ? t->gameObject().GetComponent<Button>() : nullptr;
    }
    static void Press(const std::string& path) {
        if (Button* b = At(path)) b->Press();
    }
    // The first listed card showing a power of `kind`.
    static Button* FirstCard(PowerTypeId kind) {
        MainMenuUI* menu = MainMenuUI::registered();
        Transform* content = menu ? menu->transform().Find("List/Inventory/View/Content") : nullptr;
        if (!content) return nullptr;
        // Children without a PowerUI, or whose card holds no power yet, are passed over.
        for (Transform* child : content->children())
            if (auto* card = child->gameObject().GetComponent<PowerUI>();
                card && card->power && card->power->TypeId() == kind)
                return card->button;
        return nullptr;
    }
    void Then(int frames, std::function<void()> step) {
        InvokeExtensions::Invoke(this, frames, std::move(step));
    }

    void Steps() {
        if (page == "powers" || page == "description") Then(10, [] { Press("TabBar/Powers"); });
        if (page == "craft" || page == "fuse") Then(10, [] { Press("TabBar/Craft"); });
        if (page == "shop") Then(10, [] { Press("TabBar/Shop"); });
        if (page == "settings") Then(10, [] { Press("TopBar/Settings/Button"); });
        if (page == "description")
            Then(40, [] {
                if (Button* card = FirstCard(PowerTypeId::Area)) card->Press();
            });
        if (page == "fuse")
            Then(40, [this] {
                for (const char* p : {"Power0", "Power1", "Power2"})
                    Press(std::string("List/Inventory/View/Content/") + p);
                // Nested so that the 30 frames count from the card presses: 40 + 30, about 70
                // frames after the menu load.
                Then(30, [] { Press("Screens/Craft/FuseButton"); });
            });
        if (page == "pause") Then(10, [] { Press("Screens/Map/PlayButton"); });
    }
    void InLevel() {
        if (page != "pause") return;
        Then(30, [this] {
            if (LevelController* level = LevelController::registered()) level->LevelStart();
            // Counts from LevelStart, so the pause press comes about 150 frames after the level
            // load.
            Then(120, [this] {
                Scene* main = gameObject().scene();
                if (GameObject* pause = main ? main->Find("UI/Game/LevelRun/PauseButton") : nullptr)
                    if (auto* b = pause->GetComponent<Button>()) b->Press();
            });
        });
    }
};

}  // namespace

bool GalleryMenu::IsPage(const std::string& page) {
    for (const char* p : kPages)
        if (page == p) return true;
    return false;
}

std::string GalleryMenu::SampleSave(const std::string& assetsDir) {
    return assetsDir + "/ui/MenuDemo.save";
}

std::function<void(Scene&)> GalleryMenu::Director(const std::string& page) {
    // An unknown name falls back to "map", which matches none of the steps and so leaves the menu
    // as it opened.
    const std::string first = IsPage(page) ? page : std::string(kPages[0]);
    return [first](Scene& scene) {
        auto* demo = scene.CreateObject("MenuDemo")->AddComponent<MenuDemo>();
        // Set after the component is added: Start doesn't read the page, only the event handlers
        // do.
        demo->page = first;
    };
}

}  // namespace lw
