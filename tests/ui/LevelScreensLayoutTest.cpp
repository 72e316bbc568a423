// Where the level's screens put their parts on the 1080 x 1920 canvas, filled with the longest texts of
// the game's data: every part inside its panel, no two parts on top of each other, every text fitting its
// box, and the choice panels clear of the hero panel at the top.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "build/BuildInfo.h"
#include "build/BuildPrefab.h"
#include "combat/ColorSettings.h"
#include "content/LevelChest.h"
#include "content/LevelHud.h"
#include "content/LevelHudSettings.h"
#include "content/LevelScreens.h"
#include "content/LevelScreensSettings.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "meta/ChestUI.h"
#include "platform/headless/HeadlessRenderBackend.h"
#include "support/UiTestSupport.h"
#include "ui/BuildSelectorControllerUI.h"
#include "ui/BuildUI.h"
#include "ui/EndUI.h"
#include "ui/EndscreenController.h"
#include "ui/InventoryItemUI.h"
#include "ui/InventorySelectionItemUI.h"
#include "ui/ItemSelectorControllerUI.h"
#include "ui/LoseUI.h"
#include "ui/WinUI.h"

namespace lw {
namespace {

// Every overload ends up here. The object needs a RectTransform, since the pointer is dereferenced
// unchecked, so only UI objects can be measured. The pixel rectangles share one space with
// kCanvas, which lets parts of different panels and canvases be compared directly.
Rect PixelsOf(const Transform& t) {
    return Canvas::PixelRect(*t.gameObject().rectTransform());
}
Rect PixelsOf(const Component* c) {
    return PixelsOf(c->transform());
}
Rect PixelsOf(const GameObject* go) {
    return PixelsOf(go->transform());
}
// Each edge may stick out by up to half a pixel, so rounding in the layout does not fail a test.
// With outer.x at 0, an inner.x of -0.4 passes and -0.6 fails. Edges that coincide count as
// inside.
bool Inside(Rect inner, Rect outer) {
    const float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e &&
           inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}
// Two rectangles are apart as soon as one axis separates them, so one true comparison out of the
// four is enough. Touching edges pass, and so does an overlap of up to half a pixel: if a ends at
// 100, b may start at 99.6 (100 <= 100.1) but not at 99 (100 > 99.5), unless another side
// separates them.
bool Apart(Rect a, Rect b) {
    const float e = 0.5f;
    return a.x + a.width <= b.x + e || b.x + b.width <= a.x + e || a.y + a.height <= b.y + e ||
           b.y + b.height <= a.y + e;
}

struct Part {
    const char* name;
    Rect rect;
};
// Every part inside `outer`, and no two of them overlapping.
void ExpectLaidOut(const char* where, Rect outer, const std::vector<Part>& parts) {
    // The trace puts the screen's name on each failure below, which matters because several tests
    // call this in a loop with the same part names.
    SCOPED_TRACE(where);
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_TRUE(Inside(parts[i].rect, outer)) << parts[i].name << " " << parts[i].rect << " in " << outer;
        // Starting at i + 1 compares each pair once and never a part with itself: five parts give
        // ten comparisons. The checks are EXPECTs, so one run reports all the misplaced parts
        // instead of stopping at the first.
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_TRUE(Apart(parts[i].rect, parts[j].rect))
                << parts[i].name << " " << parts[i].rect << " and " << parts[j].name << " " << parts[j].rect;
    }
}
// The text as drawn (auto-size applied) fits its rectangle.
void ExpectFits(Text* t) {
    const Rect r = PixelsOf(t);
    // A wrapping text is measured at the width of its rectangle, so a long one shows up as too
    // much height. A text that does not wrap is measured with 0 as the width, and its own width is
    // what gets compared.
    const Text::Extent e = t->Measure(t->resolvedFontSize(), t->wrap ? r.width : 0);
    EXPECT_LE(e.width, r.width + 0.5f) << t->gameObject().name() << ": \"" << t->plainText() << "\"";
    EXPECT_LE(e.height, r.height + 0.5f) << t->gameObject().name() << ": \"" << t->plainText() << "\"";
    // Auto-size could make almost any text fit by shrinking it, so the fit only counts when the
    // resolved size stays at 24 or more.
    EXPECT_GE(t->resolvedFontSize(), 24) << t->gameObject().name() << " stays readable";
}

// Builds the real HUD and level screens once for each test, from settings written here instead of
// loaded ones. The render backend and the asset database are process-wide pointers to members of
// this fixture, so the constructor sets them before building anything and the destructor clears
// them before those members die.
class LevelScreensLayoutTest : public ::testing::Test {
protected:
    LevelScreensLayoutTest() {
        RenderSystem::SetBackend(&backend);
        auto colors = std::make_unique<ColorSettings>();
        // Four colours, one for each rareness from 0 to 3 that the item test gives its tiles.
        // Colour plays no part in the layout checks, so all of them are white.
        colors->rareness = {Color::White(), Color::White(), Color::White(), Color::White()};
        db.Add(std::move(colors));
        AssetDatabase::SetCurrent(&db);
        settings.buildSubtitle = "It goes on a free tile that fits it";
        settings.itemSubtitle = "Take what you want to wear; the rest is left behind";
        settings.placeTypeNames = {"On the road", "Beside the road", "Away from the road"};
        settings.rarenessNames = {"Common", "Rare", "Epic", "Legendary"};
        settings.itemTypeNames = {{InventoryItemType::Head, "Head"}, {InventoryItemType::Weapon, "Weapon"}};
        // Five symbols, as many as the stats that the item test fills in on each item.
        settings.statSprites = {"heart-plus", "crossed-swords", "checked-shield", "dodging", "heart-drop"};
        settings.winText = "The Hollow King falls and the road is safe again.";
        settings.loseText = "The Warden fell on the road. Stronger powers wait in the menu.";
        // The numbers in braces are places for values: with 7 and 10 this becomes "Loop 7 of 10
        // reached", which the end screen test expects word for word. Changing a template here
        // means changing the expected texts there.
        settings.loopReachedText = "Loop {0} of {1} reached";
        settings.topScoreText = "Top score: loop {0}";
        settings.newRecordText = "New top score: loop {0}!";
        // The HUD is built along with the screens because the choice panels are checked against
        // its lowest edge, see HudBottom.
        hud = LevelHudBuilder::Build(HudSettings(), 10);
        screens = LevelScreensBuilder::Build(settings);
        engine.RunFrames(1);
    }
    ~LevelScreensLayoutTest() override {
        AssetDatabase::SetCurrent(nullptr);
        RenderSystem::SetBackend(nullptr);
    }
    // Just enough for the HUD to be built: a single face entry with its single threshold, and four
    // stat icons. A second face entry would want a second threshold beside it.
    static LevelHudSettings HudSettings() {
        LevelHudSettings s;
        s.faces = {{"hooded-figure"}};
        s.faceTrashold = {0};
        s.statIcons = {"crossed-swords", "checked-shield", "heart-plus", "dodging"};
        return s;
    }
    // Makes a building offer owned by the fixture. The prefab holds a plain pointer to its info,
    // which stays valid because moving a unique_ptr into the vector, or the vector growing, does
    // not move the object it owns. The returned pointer is good until the fixture is destroyed.
    const BuildPrefab* Prefab(const char* name, const char* description, BuildPlaceType place) {
        auto info = std::make_unique<BuildInfo>();
        info->buildName = name;
        info->buildDescription = description;
        info->icon = "graveyard";
        auto prefab = std::make_unique<BuildPrefab>();
        prefab->info = info.get();
        prefab->placeType = place;
        infos.push_back(std::move(info));
        prefabs.push_back(std::move(prefab));
        return prefabs.back().get();
    }
    // The lowest point of the hero panel and the loop counter.
    float HudBottom() {
        float bottom = 0;
        // Pixel y grows downwards, so the largest y + height is the lowest edge. Only the direct
        // children of the canvas are measured: something deeper that hangs out of its parent would
        // not be counted. Whether a child is active makes no difference.
        for (Transform* t : hud.canvas->transform().children()) {
            Rect r = PixelsOf(*t);
            bottom = std::max(bottom, r.y + r.height);
        }
        return bottom;
    }

    // Declared first so that it exists before the constructor body creates any objects and is
    // destroyed after all the other members.
    Engine engine;
    HeadlessRenderBackend backend;
    AssetDatabase db;
    LevelScreensSettings settings;
    LevelHud hud;
    LevelScreens screens;
    // These two vectors keep the offers alive while the cards refer to them; Prefab only adds to
    // them, so offers from earlier Setup calls in a test stay valid too.
    std::vector<std::unique_ptr<BuildInfo>> infos;
    std::vector<std::unique_ptr<BuildPrefab>> prefabs;
    const Rect kCanvas{0, 0, 1080, 1920};
};

TEST_F(LevelScreensLayoutTest, BuildingCardsHoldTheirPartsWithoutOverlap) {
    // Three cards, one for each place type, so that each of the three place names is measured on a
    // card.
    screens.buildSelector->Setup(
        {Prefab("Healing Shrine", "Heals the Warden a little on every tile around it.",
                BuildPlaceType::Close),
         Prefab("Old Graveyard", "Skeletons rise from the graves and dodge your blows.", BuildPlaceType::Far),
         Prefab("Spike Trap", "Hurts the fights of enemies on the road.", BuildPlaceType::Road)},
        nullptr);
    engine.RunSeconds(0.3);  // slid in
    // The rectangles are read straight after this, so any layout still waiting has to be worked
    // out first.
    LayoutRebuilder::RebuildAll();
    const Rect panel = PixelsOf(screens.buildSelector->buildSelectionUI.get());
    EXPECT_TRUE(Inside(panel, kCanvas));
    // The panel's top edge may touch the bottom of the HUD but not lie above it.
    EXPECT_GE(panel.y, HudBottom()) << "the hero panel and the loop counter stay in view";
    std::vector<Part> cards;
    for (BuildUI* card : screens.buildSelector->buildUIs) {
        cards.push_back({"card", PixelsOf(card)});
        const Rect c = PixelsOf(card);
        ExpectLaidOut("card", c,
                      {{"ring", PixelsOf(card->iconRing)},
                       {"name", PixelsOf(card->buildName)},
                       {"description", PixelsOf(card->buildDescription)},
                       {"place", PixelsOf(card->placeText)},
                       {"build button", PixelsOf(card->buildButton.get())}});
        // The badge is left out of the list above, so it may lie over another part of the card; it
        // only has to stay within the card's edges.
        EXPECT_TRUE(Inside(PixelsOf(card->elementBadge), c));
        ExpectFits(card->buildName);
        ExpectFits(card->buildDescription);
        ExpectFits(card->placeText);
    }
    // The same check one level up: the cards collected in the loop must lie within the panel and
    // clear of each other.
    ExpectLaidOut("offer panel", panel, cards);
}

// A card's description fits inside its box at every length up to half again the longest of the game's
// (54 characters), at a readable size.
TEST_F(LevelScreensLayoutTest, BuildingCardDescriptionsFitAtEveryLength) {
    const std::string words =
        "Enemies fighting on the road beside it lose armor, dodge less and fall sooner to the Warden.";
    // The limit of 81 is one and a half times 54. Steps of 7 from 8 give eleven lengths, the last
    // being 78, and the 92 characters above are enough for each of them. The cut may fall inside a
    // word, which varies where the lines break.
    for (size_t length = 8; length <= 81; length += 7) {
        std::string text = words.substr(0, length);
        SCOPED_TRACE(text);
        screens.buildSelector->Setup({Prefab("Spike Trap", text.c_str(), BuildPlaceType::Close)}, nullptr);
        engine.RunSeconds(0.3);
        LayoutRebuilder::RebuildAll();
        BuildUI* card = screens.buildSelector->buildUIs[0];
        // An ASSERT, because the fit check below would prove nothing if the card showed some other
        // text.
        ASSERT_EQ(card->buildDescription->text(), text);
        ExpectFits(card->buildDescription);
        EXPECT_TRUE(Apart(PixelsOf(card->buildDescription), PixelsOf(card->placeText)));
        // Closes the offer so that the next length starts from a hidden panel and slides in
        // afresh.
        screens.buildSelector->Hide();
    }
}

TEST_F(LevelScreensLayoutTest, ItemTilesHoldFiveStatLinesAndTheirButtons) {
    std::vector<std::shared_ptr<InventoryItemInfo>> items;
    // One item for each rareness, all with the same five stats filled, so each tile has to hold a
    // full list of stat lines.
    for (int r = 0; r < 4; ++r) {
        auto item = std::make_shared<InventoryItemInfo>();
        item->rareness = r;
        item->icon = "boots";
        item->itemType = InventoryItemType::Weapon;
        item->stats.baseAttackDamage = 120;
        item->stats.maxHp = 1500;
        item->stats.armor = 12.5f;
        item->stats.dodge = 0.125f;
        item->stats.regenHp = 15;
        items.push_back(item);
    }
    screens.itemSelector->Setup(items, nullptr, nullptr);
    engine.RunSeconds(0.3);
    LayoutRebuilder::RebuildAll();
    const Rect panel = PixelsOf(*screens.itemSelector->buildSelectionUI.get());
    EXPECT_TRUE(Inside(panel, kCanvas));
    EXPECT_GE(panel.y, HudBottom());
    // The done button goes into the same list as the tiles, so the final check also keeps it clear
    // of each tile.
    std::vector<Part> parts{{"done", PixelsOf(screens.itemSelector->doneButton)}};
    for (InventorySelectionItemUI* tile : screens.itemSelector->itemUIs) {
        parts.push_back({"tile", PixelsOf(tile)});
        ExpectLaidOut("tile", PixelsOf(tile),
                      {{"rareness", PixelsOf(tile->rarenessText)},
                       {"picture", PixelsOf(tile->itemUI)},
                       {"type", PixelsOf(tile->typeText)},
                       {"stats", PixelsOf(tile->statsText)},
                       {"take", PixelsOf(tile->equipButton)}});
        // One line for each of the five stats. The width passed is 0 and not the tile's, so the
        // count is taken without wrapping to the tile; whether the lines fit the box is left to
        // ExpectFits.
        EXPECT_EQ(tile->statsText->Measure(tile->statsText->fontSize, 0).lines, 5);
        ExpectFits(tile->statsText);
        ExpectFits(tile->rarenessText);
        EXPECT_EQ(tile->typeText->text(), "Weapon") << "the tile names what the item is worn as";
        ExpectFits(tile->typeText);
        EXPECT_GE(tile->statsText->fontSize, 36) << "the stat symbols are as big as the numbers";
    }
    ExpectLaidOut("item panel", panel, parts);
}

// Both end screens hold their title, text, the chest's place, how far the run went and their buttons
// apart inside the panel, with the loop reached and the top score filled from the level's record.
TEST_F(LevelScreensLayoutTest, EndScreensKeepTheirPartsApartAndShowTheLoopAndTheTopScore) {
    // The record is static and outlives the fixture, so it is filled before a screen is shown and
    // reset at the end of the test. Here the run reached loop 7 of 10, the top score is 9 and
    // there is no new record.
    EndscreenController::info = std::make_shared<EndScreenInfo>();
    *EndscreenController::info = EndScreenInfo{7, 10, 9, false, true};
    auto text = [](Transform* panel, const char* name) {
        return panel->Find(name)->gameObject().GetComponent<Text>();
    };
    auto button = [](Transform* panel, const char* name) { return PixelsOf(*panel->Find(name)); };
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "win" : "lose");
        // The second pass must not start with the win screen still up, so whatever was shown is
        // hidden first.
        screens.endscreen->HideEndScreen();
        screens.endscreen->ShowEndScreen(won);
        // Both sides are cast to the shared base because a conditional expression needs one common
        // type; the rest of the loop then treats the two screens alike.
        EndUI* screen = won ? static_cast<EndUI*>(screens.win) : static_cast<EndUI*>(screens.lose);
        EXPECT_FALSE(screen->continueBtn->gameObject().activeSelf()) << "the buttons wait for the entrance";
        for (Button* b : screen->moreButtons) EXPECT_FALSE(b->gameObject().activeSelf());
        // Called directly so that the test need not play the whole entrance. It brings up the
        // additional buttons too, which is checked at the end of the loop.
        screen->ShowContinueButton();
        engine.RunSeconds(0.3);
        Transform* panel = screen->transform().Find("Panel");
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(Inside(PixelsOf(*panel), kCanvas));
        std::vector<Part> parts{{won ? "medal" : "token", PixelsOf(*panel->Find(won ? "Medal" : "Token"))},
                                {"title", PixelsOf(text(panel, "Title"))},
                                {"text", PixelsOf(text(panel, "Text"))},
                                {"chest", PixelsOf(won ? screens.chestSlot : screens.loseChestSlot)},
                                {"loop reached", PixelsOf(text(panel, "LoopReached"))},
                                {"top score", PixelsOf(text(panel, "TopScore"))},
                                {"continue", PixelsOf(screen->continueBtn)},
                                {"play again", button(panel, "PlayAgainButton")}};
        // The lose screen has no such button, so looking it up there would find nothing.
        if (won) parts.push_back({"next level", button(panel, "NextLevelButton")});
        ExpectLaidOut(won ? "win" : "lose", PixelsOf(*panel), parts);
        for (const char* name : {"Title", "Text", "LoopReached", "TopScore"}) ExpectFits(text(panel, name));
        EXPECT_EQ(text(panel, "LoopReached")->text(), "Loop 7 of 10 reached");
        EXPECT_EQ(text(panel, "TopScore")->text(), "Top score: loop 9");
        for (Button* b : screen->moreButtons) EXPECT_TRUE(b->gameObject().activeSelf());
    }
    *EndscreenController::info = EndScreenInfo{9, 10, 9, true, true};
    // The record now says loop 9 with a top score of 9 and the new record flag set, so the line
    // must come from the record template, even on the lose screen.
    screens.endscreen->HideEndScreen();
    screens.endscreen->ShowEndScreen(false);
    Transform* lose = screens.lose->transform().Find("Panel");
    EXPECT_EQ(text(lose, "TopScore")->text(), "New top score: loop 9!");
    EndscreenController::info.reset();
}

}  // namespace
}  // namespace lw

namespace lw {
namespace {

// The level's chest takes the middle of both end panels: the level row, the chest (and, once opened, the
// reward panel in its place) clear of the title, the text and the continue button.
TEST_F(LevelScreensLayoutTest, TheChestFitsTheMiddleOfBothEndPanels) {
    // A single chest serves both end screens: it is built on their shared canvas and given both
    // continue buttons, then measured against each panel in turn.
    ChestUI* chest = LevelChestBuilder::Build(&screens.canvas->transform(),
                                              {screens.winContinue, screens.loseContinue}, 10);
    engine.RunFrames(1);
    Transform* view = chest->transform().Find("View");
    ASSERT_NE(view, nullptr);
    // Switched on by hand, so the parts can be measured without playing through the opening of a
    // chest.
    view->gameObject().SetActive(true);
    Transform* level = view->Find("Level");
    Transform* box = view->Find("ChestPart/OpenChest");
    Transform* rewards = view->Find("RewardSlot");
    ASSERT_TRUE(level && box && rewards);
    for (bool won : {true, false}) {
        screens.endscreen->HideEndScreen();
        screens.endscreen->ShowEndScreen(won);
        engine.RunSeconds(0.3);
        Transform* panel = (won ? screens.win->transform() : screens.lose->transform()).Find("Panel");
        ASSERT_NE(panel, nullptr);
        Button* cont = won ? screens.winContinue : screens.loseContinue;
        // The chest and the reward panel take the same place at different times. They are checked
        // in separate rounds, since listing them together would report them as overlapping each
        // other.
        for (Transform* middle : {box, rewards})
            ExpectLaidOut(won ? "win" : "lose", PixelsOf(*panel),
                          {{"title", PixelsOf(*panel->Find("Title"))},
                           {"text", PixelsOf(*panel->Find("Text"))},
                           {"level", PixelsOf(*level)},
                           {"middle", PixelsOf(*middle)},
                           {"continue", PixelsOf(cont)}});
    }
}

}  // namespace
}  // namespace lw
