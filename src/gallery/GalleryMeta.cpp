/*
 * Builds a small scene with either the map's location cards or the shop's chest, over a save kept
 * in memory. `RegisterMetaGallery` registers a builder that creates the save system, the canvas
 * and the widgets, and leaves pointers to the cards or the chest in a `MetaDemo`. That component's
 * Start then writes the page's values into the save and has the widget show them. Just one of the
 * two pointers is set for a page, so each is checked before use.
 */
#include "gallery/GalleryMeta.h"

#include <iterator>
#include <memory>

#include "content/LocationCards.h"
#include "content/ShopChest.h"
#include "content/UiBuilder.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/InputController.h"
#include "meta/LocationScrolling.h"
#include "meta/MenuChestController.h"
#include "meta/PlayButtonController.h"
#include "save/SLS.h"
#include "save/SaveLoadSystem.h"
#include "services/MemoryKeyValueStore.h"
#include "util/InvokeExtensions.h"

namespace lw {

namespace {

using namespace UiBuilder;

// Puts the sample save in the page's state once everything has woken.
class MetaDemo : public Component {
public:
    std::string page;
    LocationScrolling* cards = nullptr;
    MenuChestController* chest = nullptr;

    void Start() override {
        SaveLoadData* data = SLS::TryData();
        if (!data) return;
        data->FTUE.CoreFTUE.SetValue(false);
        data->Game.Level.SetValue(0);
        // Only an empty list is filled; the lines below then have entries 0 and 1 to write to.
        if (data->Locations.locations.empty()) {
            data->Locations.locations.emplace_back(true);
            data->Locations.locations.emplace_back(false);
        }
        data->Locations.locations[0].TopScore.SetValue(page == "map-open" ? 10 : 7);
        if (page == "map-open") data->Locations.locations[1].isOpen.SetValue(true);
        // Runs for the shop pages too, where `cards` is null and the step does nothing. The cards
        // are looked at three frames later, not now.
        if (page != "map")
            InvokeExtensions::Invoke(this, 3, [this] {
                if (cards) cards->Select(1, 0);
            });
        // 7 * 3600 + 350 = 25550 for every page except "shop-ready", which gets 0.
        data->Game.MenuChestTime.SetValue(page == "shop-ready" ? 0.0f : 7 * 3600.0f + 350.0f);
        data->Game.TimeForChestCalc.SetValue(DateTime::Now());
        // Comes last, after both chest values are in the save.
        if (chest) chest->LoadTime();
    }
};

}  // namespace

bool GalleryMeta::IsPage(const std::string& page) {
    for (const char* p : kPages)
        if (page == p) return true;
    return false;
}

void RegisterMetaGallery(SceneManager& scenes, const std::string& page) {
    const std::string first = GalleryMeta::IsPage(page) ? page : std::string(GalleryMeta::kPages[0]);
    scenes.Register(0, "MetaGallery", [first](Scene& scene) {
        // Lives until the builder returns, so it spans every object made and every field set
        // below.
        ActivationBatch batch;
        GameObject* host = scene.CreateObject("MetaDemo");
        host->AddComponent<SaveLoadSystem>(std::make_shared<MemoryKeyValueStore>());
        Canvas* canvas = MakeCanvas("Canvas", 0);
        Transform* ct = &canvas->transform();
        GameObject* touch = GameObject::CreateUI("TouchArea", ct);
        Stretch(touch);
        touch->AddComponent<Image>()->color = Color::Clear();
        auto* input = touch->AddComponent<InputController>();
        auto* demo = host->AddComponent<MetaDemo>();
        demo->page = first;
        // True for "map", "map-locked" and "map-open"; a new page's prefix therefore decides which
        // widgets it gets.
        const bool map = first.starts_with("map");
        Text* title = Label("Title", ct, map ? "Map" : "Shop", FontSize::kHeader, true);
        Place(&title->gameObject(), {0.5f, 1}, {900, 90}, {0, -240});
        GameObject* place = GameObject::CreateUI(map ? "LocationPlace" : "ChestPlace", ct);
        Place(place, {0.5f, 1}, {1000, map ? 660.0f : 1000.0f}, {0, -300}, {0.5f, 1});
        if (map) {
            auto* play = host->AddComponent<PlayButtonController>();
            demo->cards = LocationCardsBuilder::Build(&place->transform(), play, input, 0);
            Button* button = TextButton("PlayButton", ct, "Play");
            Place(&button->gameObject(), {0.5f, 1}, {600, 180}, {0, -1120});
        } else {
            Button* tab = TextButton("ShopTab", ct, "Shop", Palette::kRim);
            Place(&tab->gameObject(), {0.5f, 0}, {300, 140}, {0, 120});
            demo->chest = ShopChestBuilder::Build(&place->transform(), tab);
        }
    });
}

}  // namespace lw
