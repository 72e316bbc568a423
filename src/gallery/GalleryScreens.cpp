/*
 * Registers a scene that shows the level screens over the sample map, driven by one ScreensDemo
 * component. The scene builder creates the hero, the screens and the chest and stores their
 * pointers in the demo. The demo's Start then makes the sample buildings, fills the save, equips
 * the hero and rewires the continue buttons. After that Show switches pages, and the callbacks it
 * installs lead from the offer to the items, the win screen, the lose screen and back to the
 * offer.
 */
#include "gallery/GalleryScreens.h"

#include <iterator>
#include <memory>
#include <vector>

#include "build/BuildInfo.h"
#include "build/BuildPrefab.h"
#include "combat/StatsController.h"
#include "content/LevelChest.h"
#include "content/LevelScreens.h"
#include "content/LevelScreensSettings.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "gallery/GalleryScene.h"
#include "meta/ChestUI.h"
#include "powers/InventoryController.h"
#include "save/SLS.h"
#include "save/SaveLoadSystem.h"
#include "services/MemoryKeyValueStore.h"
#include "ui/BuildSelectorControllerUI.h"
#include "ui/EndscreenController.h"
#include "ui/InventorySelectionItemUI.h"
#include "ui/ItemSelectorControllerUI.h"
#include "ui/LoseUI.h"
#include "ui/WinUI.h"
#include "util/InvokeExtensions.h"

namespace lw {

namespace {

// Plain literals, so the table can be constexpr; ScreensDemo::Start turns each entry into a
// BuildInfo and a BuildPrefab.
struct SampleBuild {
    const char* name;
    const char* description;
    const char* icon;
    Element element;
    BuildPlaceType place;
};
constexpr SampleBuild kBuilds[] = {
    {"Ember Camp", "Goblins gather here and take to the road every loop.", "campfire", Element::Fire,
     BuildPlaceType::Close},
    {"Murky Pond", "Slimes crawl out of the water and mend as they fight.", "swamp", Element::Water,
     BuildPlaceType::Close},
    {"Old Graveyard", "Skeletons rise from the graves and dodge your blows.", "tombstone", Element::Earth,
     BuildPlaceType::Far},
};

// Makes a new item on each call. The numbers after rareness are max HP, armor, dodge, attack
// damage and HP regeneration; stats not listed here keep the defaults of InventoryItemInfo.
std::shared_ptr<InventoryItemInfo> Item(InventoryItemType type, const char* icon, int rareness, int hp,
                                        float armor, float dodge, int damage, int regen) {
    auto item = std::make_shared<InventoryItemInfo>();
    item->itemType = type;
    item->icon = icon;
    item->rareness = rareness;
    item->stats.maxHp = hp;
    item->stats.armor = armor;
    item->stats.dodge = dodge;
    item->stats.baseAttackDamage = damage;
    item->stats.regenHp = regen;
    return item;
}

// Runs the pages in turn with sample data it owns.
class ScreensDemo : public Component {
public:
    // The scene builder fills this and the next three fields after adding the component, and Start
    // already reads them.
    LevelScreens screens;
    InventoryController* inventory = nullptr;
    ChestUI* chest = nullptr;
    // Index into GalleryScreens::kPages, also used as the case number in Show.
    int page = 0;

    void Start() override {
        for (const SampleBuild& b : kBuilds) {
            auto info = std::make_unique<BuildInfo>();
            info->name = b.name;
            info->buildName = b.name;
            info->buildDescription = b.description;
            info->icon = b.icon;
            auto prefab = std::make_unique<BuildPrefab>();
            prefab->name = b.name;
            // A raw pointer to the info. Moving the unique_ptr into infos_ below does not move the
            // object itself, so this pointer and the one in offer_ stay valid while the vectors
            // grow.
            prefab->info = info.get();
            prefab->element = b.element;
            prefab->placeType = b.place;
            offer_.push_back(prefab.get());
            infos_.push_back(std::move(info));
            prefabs_.push_back(std::move(prefab));
        }
        // Without a save this block is skipped and the pages still run.
        if (SaveLoadData* data = SLS::TryData()) {
            data->FTUE.CoreFTUE.SetValue(false);
            data->FTUE.EquipFTUE.SetValue(false);
            data->FTUE.ElementFTUE.SetValue(false);
            data->FTUE.FuseFTUE.SetValue(false);
            data->Game.PlayerLevel.SetValue(3);
            data->Game.PlayerXp.SetValue(0.6f);
            data->Locations.locations.emplace_back(true);
            data->Locations.locations.back().TopScore.SetValue(6);
        }
        // The hero already wears a helm and a chest piece, so some lines compare and some are new.
        if (inventory) {
            inventory->EquipItem(Item(InventoryItemType::Head, "visored-helm", 1, 20, 7, 0, 0, 0));
            inventory->EquipItem(Item(InventoryItemType::Body, "chest-armor", 0, 30, 3, 0, 0, 1));
        }
        if (Button* b = screens.winContinue) {
            // Listeners already on the button are dropped first, so that a click does nothing but
            // lead on to page 4, the lose screen.
            b->onClick.RemoveAll();
            b->onClick.Add([this] { Show(4); });
        }
        if (Button* b = screens.loseContinue) {
            // The same for the lose screen, whose button returns to page 0 and closes the circle.
            b->onClick.RemoveAll();
            b->onClick.Add([this] { Show(0); });
        }
        // A frame later, once every screen has woken (the blur switches itself off when it starts).
        InvokeExtensions::Invoke(this, 1, [this] { Show(page); });
    }

private:
    // Shows the page with index p in kPages: 0 is "offer", 3 is "win", 6 is "chest-open". The end
    // screen is hidden first, so a win or lose screen from the previous page does not stay over
    // the next one.
    void Show(int p) {
        if (screens.endscreen) screens.endscreen->HideEndScreen();
        switch (p) {
            case 0:
                // Whichever card is picked, the item choice follows; the chosen building is
                // ignored.
                screens.buildSelector->Setup(offer_, [this](const BuildPrefab*) { Show(1); });
                break;
            case 1:
            case 2: {
                std::vector<std::shared_ptr<InventoryItemInfo>> items = {
                    Item(InventoryItemType::Head, "visored-helm", 3, 15, 7, 0.1f, 0, 0),
                    Item(InventoryItemType::Weapon, "broadsword", 2, 0, 0, 0, 6, 0),
                    Item(InventoryItemType::Body, "chest-armor", 1, 45, 2.5f, 0, 0, 1),
                    Item(InventoryItemType::Feet, "boots", 0, 0, 1, 0.05f, 0, 2),
                };
                // AddOnce covers a single hide. If the page is set up again before that hide has
                // happened, the old listener would still be there and page 3 would be requested
                // twice, so it is removed by its key first.
                screens.itemSelector->onHide.RemoveByKey(this);
                screens.itemSelector->onHide.AddOnce(
                    [this] { InvokeExtensions::Invoke(this, 1, [this] { Show(3); }); }, this);
                // A local copy lets the callback capture the pointer itself instead of this; it
                // may be null, hence the check inside.
                InventoryController* inv = inventory;
                screens.itemSelector->Setup(items, inv,
                                            [inv](const std::shared_ptr<InventoryItemInfo>& item) {
                                                if (inv) inv->EquipItem(item);
                                            });
                // Page 2 is page 1 plus a press on the equip button of the tile at index 1, the
                // broadsword, so the item is taken the same way a player would take it.
                if (p == 2)
                    if (InventorySelectionItemUI* tile = screens.itemSelector->GetItemUI(1))
                        if (tile->equipButton) tile->equipButton->Press();
                break;
            }
            case 3:
                screens.endscreen->ShowEndScreen(true);
                // The level's chest would reveal its rewards first.
                InvokeExtensions::Invoke(this, 0.4f, [this] {
                    if (screens.win) screens.win->ShowContinueButton();
                });
                break;
            case 5:
            case 6:
                // The chest of a run that died in loop 7, over the lose screen; opened on "chest-open".
                screens.endscreen->ShowEndScreen(false);
                if (screens.lose) screens.lose->ShowContinueButton();
                if (!chest) break;
                chest->Setup(6);
                chest->ShowChest();
                // The delayed call uses chest unchecked, which holds because the null check above
                // has already left the case.
                if (p == 6) InvokeExtensions::Invoke(this, 0.5f, [this] { chest->OpenChest(); });
                break;
            // Page 4 arrives here, as would a number with no case of its own.
            default:
                screens.endscreen->ShowEndScreen(false);
                InvokeExtensions::Invoke(this, 0.4f, [this] {
                    if (screens.lose) screens.lose->ShowContinueButton();
                });
                break;
        }
    }

    // infos_ and prefabs_ own the sample data, and offer_ only borrows from prefabs_. Members are
    // destroyed in reverse order, so the infos outlive the prefabs that point to them.
    std::vector<std::unique_ptr<BuildInfo>> infos_;
    std::vector<std::unique_ptr<BuildPrefab>> prefabs_;
    std::vector<const BuildPrefab*> offer_;
};

}  // namespace

// The comparison is exact and case-sensitive: "win" is a page, "Win" is not.
bool GalleryScreens::IsPage(const std::string& page) {
    for (const char* p : kPages)
        if (page == p) return true;
    return false;
}

void RegisterScreensGallery(SceneManager& scenes, const std::string& page) {
    // An unknown name leaves 0, the offer; "lose" gives 4.
    int first = 0;
    for (int i = 0; i < static_cast<int>(std::size(GalleryScreens::kPages)); ++i)
        if (page == GalleryScreens::kPages[i]) first = i;
    // The index is captured by value, because the builder is stored and may run after the page
    // string is gone.
    scenes.Register(0, "ScreensGallery", [first](Scene& scene) {
        Gallery::BuildMap();
        const LevelScreensSettings* settings = LevelScreensSettings::inst();
        static const LevelScreensSettings kDefaults;
        // Stays in scope until the lambda ends, so it spans both the creation of the objects and
        // the assignment of the demo's pointers.
        ActivationBatch batch;
        GameObject* hero = scene.CreateObject("DemoHero");
        hero->AddComponent<StatsController>();
        auto* inventory = hero->AddComponent<InventoryController>();
        GameObject* host = scene.CreateObject("ScreensDemo");
        auto* demo = host->AddComponent<ScreensDemo>();
        demo->screens = LevelScreensBuilder::Build(settings ? *settings : kDefaults);
        demo->inventory = inventory;
        demo->page = first;
        // The level's chest pays into a sample save of its own: a player past the tutorials, level 3.
        host->AddComponent<SaveLoadSystem>(std::make_shared<MemoryKeyValueStore>());
        // Needs demo->screens to be filled already: the chest hangs under their canvas and is
        // handed both continue buttons.
        demo->chest = LevelChestBuilder::Build(&demo->screens.canvas->transform(),
                                               {demo->screens.winContinue, demo->screens.loseContinue}, 10);
    });
}

}  // namespace lw
