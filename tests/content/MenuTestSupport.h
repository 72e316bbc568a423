#pragma once
// Boots the whole game in-process (the real scenes and designer data, headless, offline) from a save
// document made in the test, runs it to the menu, and reaches the menu's parts and the save document.

#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/GameC.h"
#include "powers/InventoryItemsController.h"
#include "powers/PowerUI.h"
#include "powers/StoredPowerConversion.h"
#include "save/SLS.h"
#include "save/SaveDocumentJson.h"
#include "services/KeyValueStore.h"
#include "ui/MainMenuUI.h"

namespace lw::test {

inline StoredAttackSettings Attack(Element e, bool area, int rareness, int damage, int level = 1,
                                   int cooldown = 3) {
    StoredAttackSettings a;
    SetQuietly(a.icon, static_cast<int>(e) + (area ? 5 : 2));
    SetQuietly(a.damage, damage);
    SetQuietly(a.area, area);
    SetQuietly(a.element, static_cast<int>(e));
    SetQuietly(a.cooldown, cooldown);
    SetQuietly(a.rareness, rareness);
    SetQuietly(a.level, level);
    return a;
}

inline StoredDefenceSettings Defence(Element e, int rareness, float percent, int level = 1) {
    StoredDefenceSettings d;
    SetQuietly(d.icon, static_cast<int>(e) - 1);
    SetQuietly(d.defencePercent, percent);
    SetQuietly(d.element, static_cast<int>(e));
    SetQuietly(d.rareness, rareness);
    SetQuietly(d.level, level);
    return d;
}

// A save past every tutorial (the menu comes first, no write-back is held back).
inline void PastTutorials(SaveLoadData& doc) {
    SetQuietly(doc.FTUE.CoreFTUE, false);
    SetQuietly(doc.FTUE.CoreIndexFTUE, 3);
    SetQuietly(doc.FTUE.EquipFTUE, false);
    SetQuietly(doc.FTUE.ElementFTUE, false);
    SetQuietly(doc.FTUE.FuseFTUE, false);
}

class MenuGame {
public:
    // Starts the game from `doc` (written into a fresh data folder), or from what `dataDir` holds.
    MenuGame(const std::filesystem::path& dataDir, const SaveLoadData* doc) {
        options.headless = true;
        options.seed = 5;
        options.dataDir = dataDir.string();
        if (doc) {
            savePath = dataDir / "start.save";
            std::ofstream(savePath) << SaveDocumentJson::Write(*doc);
            options.saveFile = savePath.string();
        }
        std::string error;
        booted = app.Boot(options, error);
        EXPECT_TRUE(booted) << error;
    }
    ~MenuGame() { app.Quit(); }

    Engine& engine() { return app.engine(); }
    void Frames(int n) { engine().RunFrames(n); }
    // Runs until the menu has loaded and settled (the loading cover gone).
    bool ToMenu() {
        bool loaded = false;
        GameC::onMenuLoad.AddOnce([&loaded] { loaded = true; });
        for (int i = 0; i < 600 && !loaded; ++i) Frames(1);
        Frames(60);
        return loaded;
    }
    GameObject* Find(const std::string& path) {
        const size_t slash = path.find('/');
        Scene* scene = engine().scenes().GetSceneByName(path.substr(0, slash));
        return scene && slash != std::string::npos ? scene->Find(path.substr(slash + 1)) : nullptr;
    }
    // A tap through the real input path at the object's centre.
    bool Tap(const std::string& path) {
        GameObject* go = Find(path);
        if (!go || !go->activeInHierarchy()) return false;
        Vector2 at = Input::ScreenPointOf(*go);
        Input::QueuePointer({0, PointerPhase::Down, at});
        Frames(1);
        Input::QueuePointer({0, PointerPhase::Up, at});
        Frames(1);
        return true;
    }
    SaveLoadData& Data() { return SLS::Data(); }
    // The document as the store holds it now.
    SaveLoadData Stored() {
        SaveLoadData doc;
        auto text = app.store().GetString("Data");
        if (text) SaveDocumentJson::Read(*text, doc);
        return doc;
    }
    InventoryItemsController* Inventory() {
        MainMenuUI* menu = MainMenuUI::registered();
        return menu ? menu->gameObject().GetComponent<InventoryItemsController>() : nullptr;
    }

    AppOptions options;
    GameApp app;
    std::filesystem::path savePath;
    bool booted = false;
};

inline std::filesystem::path FreshDir(const std::string& what) {
    auto dir = std::filesystem::temp_directory_path() /
               ("lw-menu-" + std::to_string(::getpid()) + "-" + what + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline constexpr const char* kMenu = "Menu/Canvas/MainMenu";

}  // namespace lw::test
