// The building offer as the level builds it: cards for the offered buildings, a pick through a card's
// real button, and the experiment's build button.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "build/BuildInfo.h"
#include "build/BuildPrefab.h"
#include "content/LevelScreens.h"
#include "content/LevelScreensSettings.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/FirebaseABHelper.h"
#include "ui/BlurControllerUI.h"
#include "ui/BuildSelectorControllerUI.h"
#include "ui/BuildUI.h"

namespace lw {
namespace {

// The same constants go into the settings and come back in the rim checks, so a match shows the
// colour travelled from the element's entry to the card.
constexpr Color kFire = Color::Rgb(0xFF6B3D);
constexpr Color kWater = Color::Rgb(0x3DA5FF);

// Builds the whole set of level screens from settings made here, then drives the selector in it.
// The fixture owns the offered prefabs and logs each pick, so a test compares the log with the
// exact buildings it expects.
class BuildOfferScreenTest : public ::testing::Test {
protected:
    BuildOfferScreenTest() {
        settings.descriptionDelay = 0.25f;
        // Element::Earth is left without an entry: the trap is an Earth building and so plays the
        // part of one with no look.
        settings.elements = {{Element::Fire, kFire, "flame"}, {Element::Water, kWater, "water-drop"}};
        // The order matters: the card checks expect BuildPlaceType::Close to give the second name
        // and BuildPlaceType::Far the third.
        settings.placeTypeNames = {"On the road", "Beside the road", "Away from the road"};
        screens = LevelScreensBuilder::Build(settings);
        selector = screens.buildSelector;
        camp = Prefab("Ember Camp", "Goblins gather here.", "campfire", Element::Fire, BuildPlaceType::Close);
        pond = Prefab("Murky Pond", "Slimes crawl out.", "swamp", Element::Water, BuildPlaceType::Far);
        trap = Prefab("Spike Trap", "Hurts enemies' fights.", "spikes", Element::Earth, BuildPlaceType::Road);
        engine.RunFrames(1);
    }
    // The flag is static and outlives the fixture, so it is put back here; a test that stopped
    // early with it on would otherwise change the next one.
    ~BuildOfferScreenTest() override { FirebaseABHelper::buildUIType2 = false; }

    // Returns a plain pointer that stays good for the whole test: the objects live on the heap
    // behind unique_ptr, so growth of the two vectors moves the owners but not the prefab or its
    // info.
    const BuildPrefab* Prefab(const char* name, const char* description, const char* icon, Element element,
                              BuildPlaceType place) {
        auto info = std::make_unique<BuildInfo>();
        info->buildName = name;
        info->buildDescription = description;
        info->icon = icon;
        auto prefab = std::make_unique<BuildPrefab>();
        prefab->name = name;
        prefab->info = info.get();
        prefab->element = element;
        prefab->placeType = place;
        infos.push_back(std::move(info));
        prefabs.push_back(std::move(prefab));
        return prefabs.back().get();
    }
    void Offer(const std::vector<const BuildPrefab*>& builds) {
        // Appends to the log rather than setting a single value, so a doubled call shows up as an
        // extra entry.
        selector->Setup(builds, [this](const BuildPrefab* b) { picks.push_back(b); });
    }
    BuildUI* Card(int i) { return selector->buildUIs[static_cast<size_t>(i)]; }
    bool Shown() { return selector->buildSelectionUI->activeSelf(); }
    // bg may refer to nothing, so that is tested first; no shade object counts as not shaded.
    bool Shaded() { return BlurControllerUI::bg.get() && BlurControllerUI::bg->activeSelf(); }

    // Declared first, so it exists before the constructor body builds the screens and is destroyed
    // after the other members.
    Engine engine;
    LevelScreensSettings settings;
    LevelScreens screens;
    BuildSelectorControllerUI* selector = nullptr;
    std::vector<std::unique_ptr<BuildInfo>> infos;
    std::vector<std::unique_ptr<BuildPrefab>> prefabs;
    const BuildPrefab* camp = nullptr;
    const BuildPrefab* pond = nullptr;
    const BuildPrefab* trap = nullptr;
    std::vector<const BuildPrefab*> picks;
};

TEST_F(BuildOfferScreenTest, CardsShowTheirBuildingAndTheDescriptionComesAfterItsDelay) {
    Offer({camp, pond, camp});
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Shaded());
    EXPECT_EQ(selector->offered(), (std::vector<const BuildPrefab*>{camp, pond, camp}))
        << "a draw may repeat";
    BuildUI* first = Card(0);
    EXPECT_EQ(first->build, camp);
    EXPECT_EQ(first->buildName->text(), "Ember Camp");
    EXPECT_EQ(first->icon->sprite, "campfire");
    EXPECT_EQ(first->placeText->text(), "Beside the road");
    EXPECT_EQ(first->rim->rimColor, kFire);
    EXPECT_EQ(first->elementBadge->sprite, "flame") << "the element has its own icon, not only a colour";
    EXPECT_TRUE(first->elementBadge->gameObject().activeSelf());
    EXPECT_EQ(Card(1)->rim->rimColor, kWater);
    EXPECT_EQ(Card(1)->placeText->text(), "Away from the road");

    EXPECT_EQ(first->buildDescription->text(), "");
    // 0.2 s is still short of the 0.25 s delay; the next 0.1 s brings the total to 0.3 s and past
    // it.
    engine.RunSeconds(0.2);
    EXPECT_EQ(first->buildDescription->text(), "");
    engine.RunSeconds(0.1);
    EXPECT_EQ(first->buildDescription->text(), "Goblins gather here.");
    EXPECT_EQ(Card(1)->buildDescription->text(), "Slimes crawl out.");
}

TEST_F(BuildOfferScreenTest, PickingACardRunsTheActionOnceWithItsBuildingAndCloses) {
    Offer({camp, pond, trap});
    Card(1)->btn->Press();
    EXPECT_EQ(picks, (std::vector<const BuildPrefab*>{pond}));
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Shaded());
    EXPECT_TRUE(selector->offered().empty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Card(i)->gameObject().activeSelf());
        EXPECT_EQ(Card(i)->btn->onClick.ListenerCount(), 0) << "card " << i << " is disarmed";
    }

    // A new offer re-arms the cards once: one pick, one call.
    Offer({trap, camp, pond});
    Card(0)->btn->Press();
    EXPECT_EQ(picks, (std::vector<const BuildPrefab*>{pond, trap}));
    // Earth has no look in this test's data: the card drops the fire look it had.
    EXPECT_FALSE(Card(0)->elementBadge->gameObject().activeSelf());
    // Card 0 showed the fire camp in the first offer; this colour is not in the fixture's settings
    // and replaces kFire on the rim.
    EXPECT_EQ(Card(0)->rim->rimColor, Color::Rgb(0x3A4670));
}

TEST_F(BuildOfferScreenTest, FewerBuildingsThanCardsLeaveTheRestHidden) {
    Offer({pond});
    EXPECT_TRUE(Card(0)->gameObject().activeSelf());
    EXPECT_FALSE(Card(1)->gameObject().activeSelf());
    EXPECT_FALSE(Card(2)->gameObject().activeSelf());
    EXPECT_EQ(selector->offered().size(), 1u);
}

TEST_F(BuildOfferScreenTest, TheBuildButtonShowsOnlyInTheExperimentVariant) {
    // The last false matters: it shows that a card which had the button on turns it off again at
    // the next offer.
    for (bool flag : {false, true, false}) {
        FirebaseABHelper::buildUIType2 = flag;
        Offer({camp, pond, trap});
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Card(i)->buildButton->activeSelf(), flag) << "flag " << flag;
        selector->Hide();
    }
}

TEST_F(BuildOfferScreenTest, TheAcceptButtonRunsItsStepOnceAndHidesAgain) {
    int steps = 0;
    Button* accept = selector->acceptBuildButton;
    EXPECT_FALSE(accept->gameObject().activeSelf());
    selector->ShowAcceptBuildButton([&] { ++steps; });
    selector->ShowAcceptBuildButton([&] { ++steps; });  // shown twice: still one listener
    EXPECT_TRUE(accept->gameObject().activeSelf());
    accept->Press();
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(accept->gameObject().activeSelf());
    // The button is hidden by now; a further press must not run the step a second time.
    accept->Press();
    EXPECT_EQ(steps, 1);
}

}  // namespace
}  // namespace lw
