/*
 * Plays the player's building choice through: a pool entry is offered on cards, the pick lights up
 * the free slots of its kind, and a tap on one of them places the building and runs the caller's
 * callback. OfferLevel adds the screen, the colliders and the highlights to the tiny level. A test
 * fills the pool with Pool and then calls Start, because the building system counts down its own
 * copy of the pool. The lists `placed` and `selected` follow the player's side only; buildings
 * from the automatic builder do not show up in them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "BuildTestSupport.h"
#include "build/BuildManagerSettings.h"
#include "build/BuildingSystemManager.h"
#include "build/HighlighterSimple.h"
#include "engine/input/Collider.h"
#include "engine/ui/Button.h"
#include "ui/BuildSelectorControllerUI.h"
#include "ui/BuildUI.h"
#include "ui/LevelUI.h"
#include "util/Random.h"

namespace lw {
namespace {

// The tiny level with the player's building system, its selection screen of three cards reached
// through the level's interface, the automatic builder, and a collider and highlight on every slot.
struct OfferLevel : test::TinyLevel {
    BuildManagerSettings settings;
    BuildingSystemManager* bsm = nullptr;
    AutoBuildManager* autoBuild = nullptr;
    BuildSelectorControllerUI* ui = nullptr;
    std::vector<BuildUI*> cards;
    BuildPrefab* tower = nullptr;  // Far
    BuildPrefab* hut = nullptr;    // Close
    std::vector<Build*> placed;    // the player's, in order
    int selected = 0;

    // Without the screen, `ui` stays null and `cards` stays empty, so such a level can only serve
    // tests that neither pick nor read an offer.
    explicit OfferLevel(bool withScreen = true) {
        tower = builds.Make("Tower", BuildPlaceType::Far);
        hut = builds.Make("Hut", BuildPlaceType::Close);
        settings.buildPerSelection = 3;
        {
            ActivationBatch batch;
            if (withScreen) {
                GameObject* screen = scene->CreateUIObject("LevelUI");
                ui = screen->AddComponent<BuildSelectorControllerUI>();
                ui->buildSelectionUI = GameObject::CreateUI("Panel", &screen->transform());
                for (int i = 0; i < 3; ++i) {
                    GameObject* card = GameObject::CreateUI("Card" + std::to_string(i), &screen->transform());
                    cards.push_back(card->AddComponent<BuildUI>());
                    cards.back()->btn = card->AddComponent<Button>();
                }
                ui->buildUIs = cards;
                // The building system is not handed the screen directly. It has to reach it
                // through this LevelUI, which the first test confirms by comparing _buildCUI with
                // `ui`.
                screen->AddComponent<LevelUI>()->buildSelectorUI = ui;
            }
            GameObject* level = scene->CreateObject("Buildings");
            bsm = level->AddComponent<BuildingSystemManager>();
            bsm->settings = &settings;
            autoBuild = scene->CreateObject("AutoBuild")->AddComponent<AutoBuildManager>();
            for (SlotBuild* slot : AllSlots()) {
                GameObject& go = slot->gameObject();
                // Every slot gets both parts, so that a test can see not only which slot lights up
                // but also that all the others stay dark and closed to taps.
                slot->buildCollider = go.AddComponent<Collider>();
                GameObject* gfx = GameObject::Create("Highlight", &go.transform());
                go.AddComponent<HighlighterSimple>()->highlightGfx = gfx;
            }
        }
        // Both listeners keep the address of this object, so an OfferLevel must stay where it was
        // built and not be copied or moved.
        bsm->onBuildSet.Add([this](Build* b) { placed.push_back(b); });
        bsm->onBuildSelected.Add([this] { ++selected; });
    }
    // Replaces the pool in the settings, each entry being a building and its maxCount, with -1 for
    // unlimited. Call it before Start; the system works on its own copy afterwards and a later
    // change here would not reach it.
    void Pool(std::vector<std::pair<BuildPrefab*, int>> entries) {
        settings.buildPool.clear();
        for (auto [prefab, max] : entries) {
            BuildCount c;
            c.build = AssetRef<BuildPrefab>(prefab);
            c.maxCount = max;
            settings.buildPool.push_back(c);
        }
    }
    // One frame is enough for the building system to find the screen and the slots and for preset
    // buildings to be placed.
    void Start() { engine.RunFrames(1); }
    // Clicks the first card that shows `prefab`; false when none does.
    bool Pick(const BuildPrefab* prefab) {
        for (BuildUI* card : cards) {
            // An inactive card is passed over even if its building matches, since a player could
            // not click it.
            if (!card->gameObject().activeSelf() || card->build != prefab) continue;
            card->btn->onClick.Invoke();
            return true;
        }
        return false;
    }
    // Calls the slot's handler directly, past the collider. A tap in a test therefore arrives even
    // where the collider is off, and the code behind the handler has to ignore it.
    static void Tap(SlotBuild* slot) {
        PointerEventData e;
        slot->OnPointerDown(e);
    }
    // Follows the order of AllSlots, which is road, close, far. Expected lists must be written in
    // that order, since vectors are compared element by element.
    std::vector<SlotBuild*> Highlighted() const {
        std::vector<SlotBuild*> on;
        for (SlotBuild* s : AllSlots())
            if (s->highlighted()) on.push_back(s);
        return on;
    }
};

TEST(BuildingSystem, AFarBuildingLightsOnlyTheFreeFarSlotsAndLandsOnTheTappedOne) {
    OfferLevel level;
    level.Pool({{level.tower, -1}});
    level.Start();
    ASSERT_EQ(level.bsm->_buildCUI, level.ui);
    // Slots are grouped by kind, and the group's index matters to the tests: 1 holds the three
    // Close slots and 2 the two Far ones.
    ASSERT_EQ(level.bsm->buildSlots.size(), 3u);
    EXPECT_EQ(level.bsm->buildSlots[2].placeType, BuildPlaceType::Far);
    EXPECT_EQ(level.bsm->buildSlots[2].buildSlots.size(), 2u);
    // Takes one of the two Far slots, so that exactly one is left to light up. It goes through the
    // automatic builder, so `placed` is still empty afterwards.
    Build* first = level.autoBuild->SpawnBuild(level.tower, level.far[0]);
    ASSERT_TRUE(first);

    int done = 0;
    level.bsm->PlayerBuildSelection([&] { ++done; });
    // The pool has a single entry and still fills three cards, so the same building may be offered
    // more than once.
    ASSERT_EQ(level.ui->offered().size(), 3u);
    ASSERT_TRUE(level.Pick(level.tower));
    EXPECT_EQ(level.selected, 1);
    ASSERT_TRUE(level.bsm->_currentBuild);
    EXPECT_EQ(level.bsm->_currentBuild->prefab, level.tower);
    EXPECT_EQ(level.Highlighted(), std::vector<SlotBuild*>{level.far[1]});
    for (SlotBuild* s : level.AllSlots()) {
        EXPECT_EQ(s->buildCollider->enabled(), s == level.far[1]) << s->gameObject().name();
        EXPECT_EQ(s->transform().Find("Highlight")->gameObject().activeSelf(), s == level.far[1]);
    }
    EXPECT_FALSE(level.ui->buildSelectionUI->activeSelf());  // the screen closed after the pick
    // The pick alone does not finish the choice; the callback waits until the building stands.
    EXPECT_EQ(done, 0);

    OfferLevel::Tap(level.far[1]);
    ASSERT_EQ(level.placed.size(), 1u);
    Build* b = level.placed[0];
    EXPECT_EQ(level.far[1]->build.get(), b);
    EXPECT_EQ(level.far[0]->build.get(), first);  // the occupied slot kept its building
    EXPECT_TRUE(test::Near(b->transform().position(), level.far[1]->tile->transform().position()));
    EXPECT_TRUE(level.Highlighted().empty());
    EXPECT_FALSE(level.far[1]->buildCollider->enabled());
    EXPECT_FALSE(level.bsm->_currentBuild);
    EXPECT_EQ(done, 1);

    // Nothing waits any more: a tap changes nothing, and the finished choice's callback stays done.
    OfferLevel::Tap(level.close[0]);
    EXPECT_FALSE(level.close[0]->IsOccupied());
    int second = 0;
    level.bsm->PlayerBuildSelection([&] { ++second; });
    // Stands in for the pick of a card: it makes the hut the building that waits for a tap, and
    // the callback given just before stays pending.
    level.bsm->InitBuild(level.hut);
    // With this flag the slot ignores the tap, but the hut goes on waiting, so the tap on another
    // free slot below still places it.
    level.close[0]->debugTurnOffMouseDown = true;
    OfferLevel::Tap(level.close[0]);
    EXPECT_FALSE(level.close[0]->IsOccupied());
    OfferLevel::Tap(level.close[2]);
    EXPECT_EQ(level.close[2]->build->prefab, level.hut);
    // The second choice has its own callback, and finishing it must not run the first one again.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(second, 1);
}

TEST(BuildingSystem, PicksUseUpLimitedPoolEntriesOnly) {
    struct Case {
        const char* what;
        std::vector<int> counts;  // maxCount of the pool entries, all of the same building
        int picks;
        std::vector<int> left;
    };
    // Each pick lowers the first entry of that building by one, and an entry that reaches 0 is
    // dropped. With {1, 3} the first pick drops the 1 and the second turns 3 into 2. An unlimited
    // entry starts at -1 and only moves away from 0, so ten picks leave -11 and the entry remains.
    const Case cases[] = {
        {"one of two", {2}, 1, {1}},
        {"the last pick removes the entry", {2}, 2, {}},
        {"a single pick", {1}, 1, {}},
        {"unlimited goes below zero and stays", {-1}, 10, {-11}},
        {"the first entry of the building counts down", {1, 3}, 2, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OfferLevel level;
        std::vector<std::pair<BuildPrefab*, int>> entries;
        for (int n : c.counts) entries.push_back({level.hut, n});
        level.Pool(entries);
        level.Start();
        // Counts down without a screen or a placement, so ten picks are possible although the
        // level has only three Close slots.
        for (int i = 0; i < c.picks; ++i) level.bsm->RemoveBuildCount(level.hut);
        std::vector<int> left;
        for (const BuildCount& e : level.bsm->_buildPool) left.push_back(e.maxCount);
        EXPECT_EQ(left, c.left);
        // The level counted its own copy.
        for (size_t i = 0; i < c.counts.size(); ++i)
            EXPECT_EQ(level.settings.buildPool[i].maxCount, c.counts[i]);
    }
}

TEST(BuildingSystem, AnEntryPickedToItsLimitIsNoLongerOfferedAndTheOtherStillIs) {
    OfferLevel level;
    level.Pool({{level.hut, 2}, {level.tower, -1}});
    level.Start();
    Random::InitState(21);
    // Two huts use up the limit of 2 but only two of the three Close slots. The hut is therefore
    // missing from later offers because of its count, not for want of room.
    for (int i = 0; i < 2; ++i) {
        level.bsm->InitBuild(level.hut);
        OfferLevel::Tap(level.close[static_cast<size_t>(i)]);
    }
    ASSERT_EQ(level.placed.size(), 2u);
    std::map<const BuildPrefab*, int> offered;
    for (int round = 0; round < 40; ++round) {
        level.bsm->PlayerBuildSelection([] {});
        for (const BuildPrefab* p : level.ui->offered()) ++offered[p];
        // Withdraws the offer without a pick, so no round changes the pool or the free slots for
        // the next one.
        level.ui->Hide();
    }
    EXPECT_EQ(offered[level.hut], 0);
    // 40 rounds of 3 cards make 120, so the tower must fill every card once the hut is gone.
    EXPECT_EQ(offered[level.tower], 120);
    // And the unlimited entry stays after being picked.
    for (int i = 0; i < 2; ++i) {
        level.bsm->InitBuild(level.tower);
        OfferLevel::Tap(level.far[static_cast<size_t>(i)]);
    }
    // The hut's entry is gone for good, and two picks have not removed the tower's.
    ASSERT_EQ(level.bsm->_buildPool.size(), 1u);
    EXPECT_EQ(level.bsm->_buildPool[0].build.get(), level.tower);
}

TEST(BuildingSystem, ABuildingWithoutAFreeSlotOfItsKindIsNeverOffered) {
    OfferLevel level;
    level.Pool({{level.hut, -1}, {level.tower, -1}});
    level.Start();
    // Fills both Far slots while the tower's pool entry stays unlimited, so that only the lack of
    // room can keep it out of the offers.
    for (SlotBuild* slot : level.far) level.autoBuild->SpawnBuild(level.tower, slot);
    Random::InitState(5);
    std::map<const BuildPrefab*, int> offered;
    for (int round = 0; round < 40; ++round) {
        level.bsm->PlayerBuildSelection([] {});
        for (const BuildPrefab* p : level.ui->offered()) ++offered[p];
        level.ui->Hide();
    }
    // Picking the tower would light no slot, and the paused game would wait for a tap for ever.
    EXPECT_EQ(offered[level.tower], 0);
    EXPECT_EQ(offered[level.hut], 120);
}

TEST(BuildingSystem, APresetTemplateStandsOnItsSlotAtStartWithoutAnOffer) {
    OfferLevel level;
    level.Pool({{level.hut, 1}});
    // Has to be set before Start, which is when presets are placed. The tower is a Far building on
    // a Close slot, so a preset is not held to the slot's kind as a player's building is.
    level.close[1]->presetBuild = level.tower;  // a designer may preset any template
    std::vector<Build*> autoPlaced;
    // Added before Start as well, or the report of the preset would already have gone out.
    level.autoBuild->onBuildSet.Add([&](Build* b) { autoPlaced.push_back(b); });
    level.Start();
    ASSERT_TRUE(level.close[1]->IsOccupied());
    Build* b = level.close[1]->build.get();
    EXPECT_EQ(b->prefab, level.tower);
    EXPECT_TRUE(test::Near(b->transform().position(), level.close[1]->tile->transform().position()));
    EXPECT_EQ(autoPlaced, std::vector<Build*>{b});
    EXPECT_TRUE(level.placed.empty());
    EXPECT_TRUE(level.ui->offered().empty());
    ASSERT_EQ(level.bsm->_buildPool.size(), 1u);
    // A preset does not use up the pool: the hut can still be picked once.
    EXPECT_EQ(level.bsm->_buildPool[0].maxCount, 1);
    // The preset slot counts as taken when the player's building looks for room.
    level.bsm->InitBuild(level.hut);
    EXPECT_EQ(level.Highlighted(), (std::vector<SlotBuild*>{level.close[0], level.close[2]}));
}

TEST(BuildingSystem, ThereIsAChoiceOnlyWhenSomePoolBuildingHasRoom) {
    struct Case {
        const char* what;
        bool screen;
        bool withTower, withHut;
        int farTaken;
        bool expected;
    };
    // The tower needs one of the two Far slots, so one taken leaves a choice and two taken leave
    // none unless the hut is in the pool. In the last case both buildings have room, and only the
    // missing screen makes the answer false.
    const Case cases[] = {
        {"empty pool", true, false, false, 0, false},
        {"a free far slot", true, true, false, 1, true},
        {"every far slot taken", true, true, false, 2, false},
        {"far taken, but the hut has room", true, true, true, 2, true},
        {"no selection screen", false, true, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OfferLevel level(c.screen);
        std::vector<std::pair<BuildPrefab*, int>> entries;
        if (c.withTower) entries.push_back({level.tower, -1});
        if (c.withHut) entries.push_back({level.hut, -1});
        level.Pool(entries);
        level.Start();
        for (int i = 0; i < c.farTaken; ++i)
            level.autoBuild->SpawnBuild(level.tower, level.far[static_cast<size_t>(i)]);
        EXPECT_EQ(level.bsm->HasChoice(), c.expected);
    }
}

TEST(BuildingSystem, TheChoiceHookShowsTheOfferAndReportsThePlacement) {
    OfferLevel level;
    level.Pool({{level.hut, -1}});
    level.Start();
    // The calls go through the interface, so the test relies on nothing but what a caller holding
    // an IPlayerChoice can use.
    IPlayerChoice& choice = *level.bsm;
    ASSERT_TRUE(choice.HasChoice());
    int done = 0;
    choice.ShowChoice([&] { ++done; });
    EXPECT_TRUE(level.ui->buildSelectionUI->activeSelf());
    ASSERT_TRUE(level.Pick(level.hut));
    EXPECT_EQ(done, 0);
    OfferLevel::Tap(level.close[1]);
    EXPECT_EQ(done, 1);
}

TEST(BuildingSystem, TutorialHelpersSteerTheFirstCloseSlotAndThePool) {
    OfferLevel level;
    // Two separate entries of the same building, so that the test can tell an entry being replaced
    // from one being added.
    level.Pool({{level.tower, 1}, {level.tower, 1}});
    level.Start();
    EXPECT_EQ(level.bsm->GetSlotFTUE(), level.close[0]);
    level.bsm->SetSlotFTUE(level.close[2]);
    EXPECT_EQ(level.bsm->GetSlotFTUE(), level.close[2]);
    EXPECT_EQ(level.bsm->buildSlots[1].buildSlots.size(), 3u);  // moved to the front, none lost

    level.bsm->SetBuildFTUE(level.hut);
    ASSERT_EQ(level.bsm->_buildPool.size(), 2u);
    EXPECT_EQ(level.bsm->_buildPool[0].build.get(), level.hut);
    // The hut was not in the pool and takes the place of the first entry, so the size stays 2. It
    // comes in as unlimited, whatever the replaced entry's count of 1 was.
    EXPECT_EQ(level.bsm->_buildPool[0].maxCount, -1);
    EXPECT_EQ(level.bsm->_buildPool[1].build.get(), level.tower);

    level.bsm->InitBuild(level.hut);
    // Places the waiting building on the tutorial slot without a tap, so InitBuild has to come
    // first. The placement still counts as the player's and appears in `placed`.
    level.bsm->SetBuildAutoFTUE();
    EXPECT_EQ(level.close[2]->build->prefab, level.hut);
    EXPECT_EQ(level.placed.size(), 1u);

    // Another settings asset gives the level a fresh pool.
    BuildManagerSettings other;
    BuildCount only;
    only.build = AssetRef<BuildPrefab>(level.tower);
    only.maxCount = 4;
    other.buildPool = {only};
    // The new pool replaces the old one instead of adding to it: the hut and tower entries left
    // from above are gone, and only the entry with a count of 4 remains.
    level.bsm->ChangeSettings(&other);
    ASSERT_EQ(level.bsm->_buildPool.size(), 1u);
    EXPECT_EQ(level.bsm->_buildPool[0].maxCount, 4);
    EXPECT_EQ(level.bsm->settings, &other);
}

}  // namespace
}  // namespace lw
