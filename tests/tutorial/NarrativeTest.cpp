/*
 * Runs story scripts against a small level and checks which line the narrator says, when the game
 * is paused and what moves the script on. A trigger, either the level start or the end of a
 * combat, shows a line, and pressing Next closes it. The script then goes straight to its next
 * line, unless a break point or an empty line makes it wait for another trigger. Tests make the
 * script first, then call Start(), and read the outcome through Said() and the walker's paused
 * flag.
 */
#include <gtest/gtest.h>

#include "combat/CombatController.h"
#include "combat/CombatResultInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "game/IPauseable.h"
#include "game/LevelController.h"
#include "game/PauseManager.h"
#include "support/UiTestSupport.h"
#include "tutorial/NarrativeController.h"
#include "tutorial/NarratorController.h"
#include "tutorial/TutorialEvents.h"
#include "tutorial/TutorialTestSupport.h"

namespace lw {
namespace {

// Sits on the same object as the PauseManager and merely records its state, so the tests can read
// from it whether a line paused or resumed the game.
class Walker : public Component, public IPauseable {
public:
    bool IsPaused() const override { return paused; }
    void SetPaused(bool p) override { paused = p; }
    void Pause() override { paused = true; }
    void Resume() override { paused = false; }
    bool paused = false;
};

// A level with its controller, a pausable walker, the speech panel and a script under test.
class NarrativeTest : public ::testing::Test {
protected:
    NarrativeTest() {
        ActivationBatch batch;
        GameObject* root = GameObject::Create("Level");
        level = root->AddComponent<LevelController>();
        walker = root->AddComponent<Walker>();
        root->AddComponent<PauseManager>();
        Canvas* canvas = test::MakeCanvas();
        GameObject* n = GameObject::CreateUI("Narrator", &canvas->transform());
        narrator = n->AddComponent<NarratorController>();
        GameObject* panel = test::MakeRectAt(&n->transform(), "Panel", {40, 1400, 1000, 400});
        narrator->posT = panel->rectTransform();
        narrator->narratorText = GameObject::CreateUI("Text", &panel->transform())->AddComponent<Text>();
        GameObject* next = test::MakeRectAt(&panel->transform(), "Next", {800, 300, 180, 80});
        next->AddComponent<Image>();
        narrator->skipButton = next->AddComponent<Button>();
        // Slow enough for a long line to be caught while typing: 43 characters take about 0.43 s.
        narrator->charactersPerSecond = 100;
    }
    // Both events are static. Some handlers refer to a test's local variables, so they must be
    // gone before the next test invokes the events.
    ~NarrativeTest() override {
        CombatController::onCombatEnd.RemoveAll();
        TutorialEvents::onPart.RemoveAll();
    }
    // activation combines trigger flags with |. breaks lists the indexes of the lines after which
    // the script waits for a new trigger; a line not listed leads on to the next one as soon as it
    // is closed. Call it before Start(), or the level-start trigger is missed.
    NarrativeController* Script(int activation, std::vector<std::pair<std::string, PauseBehaviour>> lines,
                                std::vector<int> breaks = {}) {
        ActivationBatch batch;
        auto* s = GameObject::Create("Story")->AddComponent<NarrativeController>();
        s->narratorActivation = activation;
        for (size_t i = 0; i < lines.size(); ++i) {
            NarrativePart part;
            part.text = lines[i].first;
            part.pauseBehaviour = lines[i].second;
            part.breakPoint = std::find(breaks.begin(), breaks.end(), static_cast<int>(i)) != breaks.end();
            s->narativeParts.push_back(std::move(part));
        }
        return s;
    }
    // Gives the whole line even while it is still being typed, so tests can check it right after a
    // trigger. A hidden panel gives an empty string.
    std::string Said() { return narrator->shown() ? narrator->line() : ""; }
    // The player presses Next: a line still typing shows whole first, the next press closes it.
    void Next() {
        if (narrator->typing()) narrator->skipButton->Press();
        narrator->skipButton->Press();
    }
    // The frames come first so that the components are up and running when LevelStart sends the
    // trigger.
    void Start() {
        world.engine.RunFrames(2);
        level->LevelStart();
    }
    void CombatEnds() { CombatController::onCombatEnd.Invoke(CombatResultInfo{}); }

    test::TutorialWorld world;
    LevelController* level = nullptr;
    Walker* walker = nullptr;
    NarratorController* narrator = nullptr;
};

TEST_F(NarrativeTest, LinesWithoutBreaksFollowOneAnotherAndLaterTriggersFindTheScriptDone) {
    std::vector<int> parts;
    TutorialEvents::onPart.Add([&parts](int i) { parts.push_back(i); });
    auto* s = Script(OnStart | AfterEveryCombat, {{"One", PauseBehaviour::DoNothing},
                                                  {"Two", PauseBehaviour::DoNothing},
                                                  {"Three", PauseBehaviour::DoNothing}});
    Start();
    for (const char* line : {"One", "Two", "Three"}) {
        EXPECT_EQ(Said(), line);
        Next();
    }
    EXPECT_EQ(Said(), "") << "the panel goes after the last line";
    EXPECT_TRUE(s->finished());
    CombatEnds();
    EXPECT_EQ(Said(), "") << "a finished script says nothing more";
    // Each line is reported once, by its index. The combat that ended after the script finished
    // adds no fourth entry.
    EXPECT_EQ(parts, (std::vector<int>{0, 1, 2}));
}

TEST_F(NarrativeTest, ABreakPointPausedBeforeResumesWhenClosedAndWaitsForTheNextTrigger) {
    Script(OnStart | AfterEveryCombat,
           {{"Stop and look", PauseBehaviour::PauseBefore}, {"After the fight", PauseBehaviour::DoNothing}},
           {0});
    Start();
    EXPECT_EQ(Said(), "Stop and look");
    EXPECT_TRUE(walker->paused);
    Next();
    EXPECT_FALSE(walker->paused) << "a break point resumes the game";
    EXPECT_EQ(Said(), "") << "and waits";
    CombatEnds();
    EXPECT_EQ(Said(), "After the fight");
}

TEST_F(NarrativeTest, ThePressDuringTheTypewriterShowsTheLineAndOnlyTheNextOneClosesIt) {
    Script(OnStart, {{"A line long enough to be typing for a while", PauseBehaviour::DoNothing}});
    Start();
    // Three frames are far shorter than the roughly 0.43 s this line needs, so the first press
    // meets it half typed.
    world.engine.RunFrames(3);
    ASSERT_TRUE(narrator->typing());
    narrator->skipButton->Press();
    EXPECT_FALSE(narrator->typing());
    EXPECT_EQ(narrator->narratorText->text(), "A line long enough to be typing for a while");
    EXPECT_TRUE(narrator->shown()) << "the first press only shows the line whole";
    narrator->skipButton->Press();
    EXPECT_FALSE(narrator->shown());
}

TEST_F(NarrativeTest, TheDelayHoldsOnlyTheFirstLineAndAnEmptyLineRunsItsActionAndWaits) {
    auto* s = Script(OnStart | AfterEveryCombat, {{"First", PauseBehaviour::DoNothing},
                                                  {"", PauseBehaviour::DoNothing},
                                                  {"Third", PauseBehaviour::DoNothing}});
    s->narratorDelay = true;
    int acted = 0;
    s->narativeParts[1].action.Add([&acted] { ++acted; });
    Start();
    EXPECT_EQ(Said(), "");
    // The delay is half a second: nothing is said at 0.45 s, and the line is up at 0.55 s.
    world.engine.RunSeconds(0.45);
    EXPECT_EQ(Said(), "");
    world.engine.RunSeconds(0.1);
    EXPECT_EQ(Said(), "First") << "half a second after its trigger";
    Next();
    EXPECT_EQ(acted, 1);
    EXPECT_EQ(Said(), "") << "the empty line hides the panel";
    // The index already points past the empty line, which was number 1, so the next trigger goes
    // on with "Third". The script waits here although no break point was set.
    EXPECT_EQ(s->_index, 2);
    CombatEnds();
    EXPECT_EQ(Said(), "Third") << "the next trigger goes on, without a delay";
}

TEST_F(NarrativeTest, ATriggerWhileALineIsUpIsKeptForTheNextLine) {
    Script(AfterEveryCombat,
           {{"First fight", PauseBehaviour::DoNothing}, {"Second fight", PauseBehaviour::DoNothing}}, {0});
    Start();
    CombatEnds();
    EXPECT_EQ(Said(), "First fight");
    // This trigger comes while the first line is still up. That line is a break point, so closing
    // it would normally leave the panel empty; the second line can appear at once only because the
    // trigger was remembered.
    CombatEnds();
    EXPECT_EQ(Said(), "First fight") << "the line on screen stays, shown once";
    Next();
    EXPECT_EQ(Said(), "Second fight") << "the kept trigger shows the next line";
}

TEST_F(NarrativeTest, PauseAfterAndUnpauseAfterApplyWhenTheLineCloses) {
    Script(OnStart, {{"Hold on", PauseBehaviour::PauseAfter}, {"Go", PauseBehaviour::UnpauseAfter}});
    Start();
    EXPECT_FALSE(walker->paused);
    // One press closes "Hold on", which pauses the game, and shows "Go". The narrator therefore
    // has to keep working while the game is paused, or the line that resumes it would never come.
    Next();
    EXPECT_TRUE(walker->paused);
    EXPECT_EQ(Said(), "Go");
    Next();
    EXPECT_FALSE(walker->paused);
}

}  // namespace
}  // namespace lw
