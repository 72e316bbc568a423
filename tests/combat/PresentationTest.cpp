/*
 * Tests what a character shows during a fight: damage numbers, the hit flash, wobble and
 * knock-back, bars, strike effects, blinking and the sink after death. The base fixture sets up a
 * camera, pooled effects and a fixed random seed, and its helpers build a fighter and run one
 * frame so that its components have started. A test then raises an event, through
 * Killable::TakeDamage or straight on one component, advances the engine by a set time and reads
 * the visible objects back. Many checks sit just before and just after a change is due, so the
 * waits depend on the durations in the settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "combat/BlendShapeController.h"
#include "combat/CharacterAnimationController.h"
#include "combat/CharacterDespawnController.h"
#include "combat/CombatController.h"
#include "combat/DamageText.h"
#include "combat/DamageVfxController.h"
#include "combat/HpBarController.h"
#include "combat/PresentationTestSupport.h"
#include "combat/TokenAnimator.h"
#include "combat/VfxController.h"
#include "content/CharacterPrefabSettings.h"
#include "content/CharacterPrefabs.h"
#include "engine/render/FloatingText.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderList.h"
#include "engine/render/WorldRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "map/EnemyController.h"
#include "map/MovementController.h"
#include "map/MovementSettings.h"
#include "map/PlayerController.h"
#include "services/FirebaseABHelper.h"
#include "util/Random.h"

namespace lw {
namespace {

using test::LiveComponents;

class PresentationTest : public ::testing::Test {
protected:
    PresentationTest() {
        test::MakeMainCamera();
        CharacterPresentation::RegisterPrefabs(settings, ObjectPool::Get());
        Random::InitState(11);
    }
    // The flag is static and outlives a test, so it is put back here for whichever test runs next,
    // even when an assertion stopped this one early.
    ~PresentationTest() override { FirebaseABHelper::showAdventage = true; }

    test::Fighter Enemy(Stats s, const std::string& name = "Goblin") {
        test::Fighter f = test::PresentedFighter<EnemyController>(name, s, "Enemy", settings);
        engine.RunFrames(1);  // Start: hit points, the flash's tokens, the camera
        return f;
    }
    test::Fighter Hero(Stats s) {
        test::Fighter f = test::PresentedFighter<PlayerController>("Hero", s, "Player", settings);
        engine.RunFrames(1);
        return f;
    }
    // Finds the renderer on the "Gfx" child, where the presentation puts it; null when the child
    // or its renderer is missing.
    static TokenRenderer* TokenOf(const test::Fighter& f) {
        Transform* gfx = f.go->transform().Find("Gfx");
        return gfx ? gfx->gameObject().GetComponent<TokenRenderer>() : nullptr;
    }

    Engine engine;
    CharacterPresentationSettings settings = test::PresentationSettings();
};

TEST_F(PresentationTest, TheTokenMovesToItsGraphicsChild) {
    test::Fighter f = Enemy(test::MakeStats(100, 10));
    EXPECT_EQ(f.go->GetComponent<TokenRenderer>(), nullptr) << "the body no longer draws";
    TokenRenderer* token = TokenOf(f);
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->icon, "goblin-head");
    EXPECT_FLOAT_EQ(token->radius, 0.3f);
    auto* anim = f.go->GetComponent<CharacterAnimationController>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->gfx.get(), &token->transform());
    EXPECT_EQ(f.go->GetComponent<DamageVfxController>()->mesh, token);
}

TEST_F(PresentationTest, EveryHitShowsWhatItDid) {
    // Each row isolates one outcome: with neither armour nor dodge the 12 goes through whole,
    // armour of 100 takes all of a hit of 100, and a dodge of 1 makes the miss certain. The scale
    // is relative to settings.textSize, since words have a size of their own.
    struct Case {
        const char* what;
        int damage;
        float armor;
        float dodge;
        const char* text;
        Color color;
        float scale;  // of the number's size
    } cases[] = {
        {"a hit shows the hit points taken, negative", 12, 0, 0, "-12", settings.enemyDamageColor, 1},
        {"armor that swallows the hit", 100, 100, 0, "BLOCKED", settings.blockColor, settings.wordScale},
        {"a dodge", 50, 0, 1, "DODGED", settings.dodgeColor, settings.wordScale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stats s = test::MakeStats(1000, 0);
        s.armor = c.armor;
        s.dodge = c.dodge;
        test::Fighter f = Enemy(s);
        // The jitter could change the 12 by up to 5 either way, and the exact text could not be
        // compared.
        f.go->GetComponent<DamageVfxController>()->damageRandomizer = false;
        f.killable->TakeDamage(AttackInfo{0, Element::None, c.damage});
        std::vector<DamageText*> texts = LiveComponents<DamageText>();
        ASSERT_EQ(texts.size(), 1u);
        FloatingText* label = texts[0]->damageText;
        EXPECT_EQ(label->text, c.text);
        EXPECT_EQ(label->color, c.color);
        EXPECT_FLOAT_EQ(label->fontSize, settings.textSize * c.scale);
        EXPECT_GT(label->outlineWidth, 0) << "outlined, to read over any tile";
        // Measured from the fighter's position, so the number must start between 0.7 and 0.9 up;
        // the 1e-4 allows for float rounding.
        const float above = texts[0]->transform().position().y - f.go->transform().position().y;
        EXPECT_GE(above, 0.6f + 0.1f - 1e-4f) << "over the token (0.6 high) by the offset range";
        EXPECT_LE(above, 0.6f + 0.3f + 1e-4f);
        // 0.4 s is half of the 0.8 s life this check assumes, so half of textDistY should be
        // covered. The next wait brings the total to 0.85 s, just past the end.
        engine.RunSeconds(0.4);
        EXPECT_NEAR(texts[0]->transform().position().y - f.go->transform().position().y,
                    above + settings.textDistY / 2, 0.03f)
            << "rising steadily: half its way at half its life";
        engine.RunSeconds(0.45);
        EXPECT_TRUE(LiveComponents<DamageText>().empty()) << "back in the pool after its life";
        Destroy(f.go);
        engine.RunFrames(1);
    }
}

// A hit whose element beat the defence stands out from a plain one: bigger, in its own colour. Two hits
// in a row start apart, so they do not cover each other.
TEST_F(PresentationTest, AStrongHitIsBiggerInItsOwnColourAndTwoHitsStartApart) {
    test::Fighter f = Enemy(test::MakeStats(1000, 0));
    auto* vfx = f.go->GetComponent<DamageVfxController>();
    vfx->damageRandomizer = false;
    // Called directly, so no hit points are lost. The second value is the element's advantage: 1
    // for a strong hit, 0 for a plain one.
    vfx->OnDamage(DamageInfo{20, 1});
    vfx->OnDamage(DamageInfo{20, 0});
    std::vector<DamageText*> texts = LiveComponents<DamageText>();
    ASSERT_EQ(texts.size(), 2u);
    // The order of the list is not relied on; the strong number is found by its colour. If neither
    // has that colour, strong becomes the second text and the colour check below fails.
    DamageText* strong = texts[0]->damageText->color == settings.strongColor ? texts[0] : texts[1];
    DamageText* plain = strong == texts[0] ? texts[1] : texts[0];
    EXPECT_EQ(strong->damageText->color, settings.strongColor);
    EXPECT_EQ(plain->damageText->color, settings.enemyDamageColor);
    EXPECT_FLOAT_EQ(strong->damageText->fontSize, settings.textSize * settings.strongScale);
    EXPECT_FLOAT_EQ(plain->damageText->fontSize, settings.textSize);
    EXPECT_GT(Vector3::Distance(strong->transform().position(), plain->transform().position()), 0.15f);
}

// Numbers raised together or a few frames apart, over one character or over two standing side by side,
// never cover each other while they fly: each is checked as it is drawn, outline included, every frame.
TEST_F(PresentationTest, NumbersInFlightNeverCoverEachOther) {
    enum Kind { kHit, kStrong, kBlock, kDodge };
    struct Raise {
        int frame;
        int who;  // 0 or 1, the second standing beside the first
        Kind kind;
    };
    struct Case {
        const char* what;
        std::vector<Raise> raises;
        float room = 0;  // how far a number may be lifted before it steps aside (0: no limit)
    } cases[] = {
        {"two hits in the same frame", {{0, 0, kHit}, {0, 0, kHit}}},
        {"a dodge and a hit in the same frame", {{0, 0, kDodge}, {0, 0, kHit}}},
        {"a strong hit, a block and a hit at once", {{0, 0, kStrong}, {0, 0, kBlock}, {0, 0, kHit}}},
        {"hits a few frames apart", {{0, 0, kHit}, {3, 0, kHit}, {6, 0, kStrong}, {12, 0, kDodge}}},
        {"five enemies' blows in a row",
         {{0, 0, kHit}, {2, 0, kHit}, {4, 0, kBlock}, {9, 0, kHit}, {30, 0, kHit}}},
        {"neighbours hit in the same frame", {{0, 0, kDodge}, {0, 1, kBlock}, {0, 1, kHit}, {0, 0, kHit}}},
        {"neighbours hit a few frames apart",
         {{0, 1, kStrong}, {2, 0, kDodge}, {4, 1, kHit}, {5, 0, kStrong}}},
        {"three blows at once, room for one over the fighter",
         {{0, 0, kHit}, {0, 0, kDodge}, {0, 0, kHit}},
         0.05f},
        {"three blows a frame apart, room for one", {{0, 0, kHit}, {1, 0, kBlock}, {2, 0, kStrong}}, 0.05f},
    };
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const auto vfx0 = [](const test::Fighter& f) { return f.go->GetComponent<DamageVfxController>(); };
    // The camera's right, flattened to the ground, is the direction in which two fighters stand
    // side by side as seen. The height is dropped before normalising, so the distances below are
    // true ground lengths.
    Vector3 across = cam->transform().rotation() * Vector3::Right();
    across.y = 0;
    across = across.Normalized();
    // Each number as the frame draws it: its text command's box grown by its outline.
    const auto drawn = [&](const DamageText& t) {
        // Draws into a list of its own, so the box measured is the one the text really hands to
        // the renderer. The outline reaches out on both sides: a width of 2 with an outline of 0.1
        // grows to 2.2.
        RenderList list;
        WorldDrawContext ctx{list, *cam, cam->pixelsPerUnit()};
        t.damageText->Draw(ctx);
        EXPECT_EQ(list.size(), 1u);
        Rect r = list.empty() ? Rect{} : list.commands()[0].rect;
        const float e = t.damageText->outlineWidth;
        return Rect{r.x - e, r.y - e, r.width + 2 * e, r.height + 2 * e};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Fighter pair[2] = {Enemy(test::MakeStats(1000, 0)), Enemy(test::MakeStats(1000, 0))};
        // Places as the fight gives them: a token (0.6 wide) and its bar apart, as seen.
        pair[1].go->transform().SetPosition(across * 0.7f);
        // In the rows with limited room the neighbour is moved far off, so a number that steps
        // aside has only its own fighter's numbers to avoid.
        if (c.room > 0) pair[1].go->transform().SetPosition(across * 5);  // out of the way
        for (test::Fighter& f : pair) f.go->GetComponent<DamageVfxController>()->stackRoom = c.room;
        float highest = 0;  // the highest start over its fighter's feet
        int last = 0;
        for (const Raise& r : c.raises) last = std::max(last, r.frame);
        // Runs from the last raise through one whole text life. The cast drops a fraction of a
        // frame, which the 2 extra frames make up for, so that no number is left for the empty
        // check after the loop.
        const int frames = last + static_cast<int>(settings.textLifeTime / Time::kFixedStep) + 2;
        size_t raised = 0, mostInFlight = 0;
        int covered = 0;  // frames and pairs where two numbers touch
        std::string first;
        for (int frame = 0; frame <= frames; ++frame) {
            for (const Raise& r : c.raises) {
                if (r.frame != frame) continue;
                // Remembered before each raise, so the text that is new afterwards can be told
                // apart and only its starting height is measured; later heights include the rise.
                const std::vector<DamageText*> before = LiveComponents<DamageText>();
                auto* vfx = pair[r.who].go->GetComponent<DamageVfxController>();
                if (r.kind == kHit || r.kind == kStrong)
                    vfx->OnDamage(DamageInfo{23, r.kind == kStrong ? 1 : 0});
                if (r.kind == kBlock) vfx->OnBlock();
                if (r.kind == kDodge) vfx->OnDodge();
                ++raised;
                for (DamageText* t : LiveComponents<DamageText>())
                    if (std::find(before.begin(), before.end(), t) == before.end())
                        highest = std::max(
                            highest, t->transform().position().y - pair[r.who].go->transform().position().y);
            }
            std::vector<DamageText*> texts = LiveComponents<DamageText>();
            mostInFlight = std::max(mostInFlight, texts.size());
            for (size_t i = 0; i < texts.size(); ++i)
                for (size_t j = i + 1; j < texts.size(); ++j) {
                    const Rect a = drawn(*texts[i]), b = drawn(*texts[j]);
                    // The comparisons are strict, so two boxes that share just an edge do not
                    // count. A box from 0 to 1 and one starting at 1 are clear of each other,
                    // since 1 < 1 is false.
                    const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                                         b.y < a.y + a.height;
                    if (overlap && ++covered == 1)
                        first = "frame " + std::to_string(frame) + ": \"" + texts[i]->damageText->text +
                                "\" and \"" + texts[j]->damageText->text + "\" touch";
                }
            engine.RunFrames(1);
        }
        EXPECT_EQ(covered, 0) << first;
        if (c.room > 0)
            EXPECT_LE(highest, vfx0(pair[0])->verticalOffset.y + c.room + 1e-4f)
                << "past its room a number takes a column beside the stack";
        EXPECT_EQ(raised, c.raises.size());
        // Guards the test itself: with fewer than two numbers in the air there would be no pair to
        // compare, and the overlap check would pass for nothing.
        EXPECT_GE(mostInFlight, 2u) << "the numbers were in flight together";
        EXPECT_TRUE(LiveComponents<DamageText>().empty());
        for (test::Fighter& f : pair) Destroy(f.go);
        engine.RunFrames(1);
    }
}

TEST_F(PresentationTest, TheHeroTakesHitsInItsOwnColourAndShowsItsBarInFights) {
    test::Fighter hero = Hero(test::MakeStats(1000, 0));
    hero.killable->TakeDamage(AttackInfo{0, Element::None, 40});
    std::vector<DamageText*> texts = LiveComponents<DamageText>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->damageText->color, settings.heroDamageColor);
    auto* bar = hero.go->GetComponent<HpBarController>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->hpCanvas);
    engine.RunFrames(1);
    EXPECT_FALSE(bar->hpCanvas->gameObject().activeSelf()) << "the panel shows it outside fights";
    // The start and end of a fight are static events, so the test can fire them with no fight
    // running; the hero's bar reacts to both.
    CombatController::onCombatStart.Invoke();
    EXPECT_TRUE(bar->hpCanvas->gameObject().activeSelf());
    // After the blow of 40 that is 960 of 1000. An enemy's bar, by contrast, starts full when it
    // is shown.
    EXPECT_FLOAT_EQ(bar->hpSliderTop->value(), static_cast<float>(hero.killable->hp))
        << "the hit points as they are, not a full bar";
    EXPECT_EQ(bar->hpSliderTop->fillRect->gameObject().GetComponent<Image>()->color, settings.hpBarHeroFill);
    CombatController::onCombatEnd.Invoke(CombatResultInfo{});
    EXPECT_FALSE(bar->hpCanvas->gameObject().activeSelf());
}

TEST_F(PresentationTest, JitteredNumbersNeverShowZeroOrAGain) {
    test::Fighter f = Enemy(test::MakeStats(1000, 0));
    auto* vfx = f.go->GetComponent<DamageVfxController>();
    ASSERT_TRUE(vfx->damageRandomizer) << "on by default";
    std::set<std::string> seen;
    // The number shown is 3 plus a jitter of -5 to 5, which gives -2 to 8, and a result below 1 is
    // raised to 1. So 1 to 8 are allowed, and 300 draws from a fixed seed have to meet both ends.
    for (int i = 0; i < 300; ++i) {
        vfx->OnDamage(DamageInfo{3, 0});
        for (DamageText* t : LiveComponents<DamageText>()) seen.insert(t->damageText->text);
        engine.RunFrames(1);
    }
    engine.RunSeconds(1);
    std::set<std::string> allowed;
    for (int v = 1; v <= 8; ++v) allowed.insert("-" + std::to_string(v));
    for (const std::string& s : seen) EXPECT_TRUE(allowed.count(s)) << s;
    EXPECT_TRUE(seen.count("-1")) << "3 - 5 is held at 1";
    EXPECT_TRUE(seen.count("-8")) << "3 + 5, the top of the range";

    // INT_MAX - 2 leaves room for only 2 of the 5 the jitter may add, so the result must be held
    // at INT_MAX. The lowest result is INT_MAX - 2 - 5, which is INT_MAX - 7. Reading the text
    // back as long long keeps the test's own arithmetic clear of the int limit.
    vfx->OnDamage(DamageInfo{INT_MAX - 2, 0});
    std::vector<DamageText*> texts = LiveComponents<DamageText>();
    ASSERT_EQ(texts.size(), 1u);
    const long long shown = -std::stoll(texts[0]->damageText->text);
    EXPECT_GE(shown, INT_MAX - 7LL);
    EXPECT_LE(shown, INT_MAX) << "the jitter cannot overflow";
}

TEST_F(PresentationTest, TheAdvantageIconFollowsTheFlag) {
    // The sign of the advantage picks the icon, which is why -1 and -2 share the shield; 0 gives
    // no icon, and with the flag off neither side gets one.
    struct Case {
        bool flag;
        int adventage;
        const char* icon;
    } cases[] = {{true, 1, "crossed-swords"},
                 {true, -1, "shield"},
                 {true, -2, "shield"},
                 {true, 0, ""},
                 {false, 1, ""},
                 {false, -1, ""}};
    test::Fighter f = Enemy(test::MakeStats(100000, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.adventage) + (c.flag ? " shown" : " hidden"));
        FirebaseABHelper::showAdventage = c.flag;
        f.go->GetComponent<DamageVfxController>()->OnDamage(DamageInfo{20, c.adventage});
        std::vector<DamageText*> texts = LiveComponents<DamageText>();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->damageText->icon, c.icon);
        engine.RunSeconds(0.9);  // back to the pool, which takes the icon off
    }
    // The same pooled label comes back for a block without the last hit's icon.
    FirebaseABHelper::showAdventage = true;
    f.go->GetComponent<DamageVfxController>()->OnDamage(DamageInfo{20, 1});
    engine.RunSeconds(0.9);
    f.go->GetComponent<DamageVfxController>()->OnBlock();
    std::vector<DamageText*> texts = LiveComponents<DamageText>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->damageText->text, "BLOCKED");
    EXPECT_EQ(texts[0]->damageText->icon, "");
}

TEST_F(PresentationTest, AHitFlashesTheTokenForTheFlickTime) {
    test::Fighter f = Enemy(test::MakeStats(1000, 0));
    TokenRenderer* token = TokenOf(f);
    EXPECT_EQ(token->emission, Color::Black());
    f.killable->TakeDamage(AttackInfo{0, Element::None, 30});
    EXPECT_EQ(token->emission, settings.flickColor) << "at once";
    // The two waits bracket the flash: at 0.08 s it is still lit, and at 0.12 s, past the flick
    // time of 0.1 s, it is dark.
    engine.RunSeconds(0.08);
    EXPECT_EQ(token->emission, settings.flickColor);
    engine.RunSeconds(0.04);
    EXPECT_EQ(token->emission, Color::Black()) << "back after 0.1 s";
    f.killable->TakeDamage(AttackInfo{0, Element::None, 0});  // a hit of nothing is a block: no flash
    EXPECT_EQ(token->emission, Color::Black());
}

// The hit reaction of a character without an animator, straight on the component.
class HitReactionTest : public ::testing::Test {
protected:
    // Builds only a body, a graphics child and the component under test, with no killable and no
    // token. The gfx link is set inside the activation batch, so the component has its graphics by
    // the time the batch ends.
    HitReactionTest() {
        ActivationBatch batch;
        body = GameObject::Create("Body");
        body->transform().SetPosition({2, 0, 3});
        body->transform().SetEulerAngles({0, 90, 0});  // facing +X
        gfx = GameObject::Create("Gfx", &body->transform());
        anim = body->AddComponent<CharacterAnimationController>();
        anim->gfx = &gfx->transform();
        rest = body->transform().position();
    }
    // Distance moved against the facing direction. The body faces +X, so a knock-back lowers x:
    // going from 2 to 1.9 gives 0.1.
    float Back() const { return rest.x - body->transform().position().x; }

    Engine engine;
    GameObject* body;
    GameObject* gfx;
    CharacterAnimationController* anim;
    Vector3 rest;
};

TEST_F(HitReactionTest, AHitWobblesTheGraphicsAndKnocksTheBodyBack) {
    engine.RunFrames(1);
    // The knock-back takes 0.2 s out and 0.2 s home, so the first position check falls at its far
    // point and the second, at 0.42 s, just after the return.
    anim->Damage();
    engine.RunSeconds(0.1);
    EXPECT_NE(gfx->transform().localScale(), Vector3::One()) << "wobbling";
    engine.RunSeconds(0.1);
    EXPECT_NEAR(Back(), 0.1f, 0.01f) << "0.1 back along its forward axis after 0.2 s";
    engine.RunSeconds(0.22);
    EXPECT_NEAR(Back(), 0, 1e-4f) << "and forward again";
    EXPECT_EQ(gfx->transform().localScale(), Vector3::One());
}

TEST_F(HitReactionTest, HitsInQuickSuccessionLeaveNoDrift) {
    engine.RunFrames(1);
    // Each hit comes 0.13 s after the last, before the 0.2 s way out is finished. A reaction that
    // took the displaced spot as its new rest position would leave the body a little further back
    // each time.
    for (int i = 0; i < 6; ++i) {
        anim->Damage();
        engine.RunSeconds(0.13);
    }
    engine.RunSeconds(0.5);
    EXPECT_NEAR(Back(), 0, 1e-4f);
    EXPECT_NEAR(body->transform().position().z, rest.z, 1e-4f);
    EXPECT_EQ(gfx->transform().localScale(), Vector3::One());
}

TEST_F(HitReactionTest, DeathSinksTheBodyAfterTheDelay) {
    engine.RunFrames(1);
    anim->Death();
    // The checks fall at 1.95, 2.1 and 2.3 s. The sink runs from 2 to 2.25 s, so the middle one
    // catches the body partway and the last finds it at full depth.
    engine.RunSeconds(1.95);
    EXPECT_FLOAT_EQ(body->transform().position().y, 0) << "waits despawnDelay (2 s)";
    engine.RunSeconds(0.15);
    const float mid = body->transform().position().y;
    EXPECT_LT(mid, 0);
    EXPECT_GT(mid, -0.4f) << "sinking over 0.25 s";
    engine.RunSeconds(0.2);
    EXPECT_NEAR(body->transform().position().y, -0.4f, 1e-4f) << "0.4 deep";
    EXPECT_NEAR(Back(), 0, 1e-4f) << "straight down";
}

TEST_F(HitReactionTest, TheFightsEndStraightensTheGraphics) {
    engine.RunFrames(1);
    // The distortion is set by hand, as if a wobble had been cut short. No hit is playing, so it
    // is the end of combat that has to restore the scale.
    gfx->transform().SetLocalScale({1.3f, 0.7f, 1});
    CombatController::onCombatEnd.Invoke(CombatResultInfo{});
    EXPECT_EQ(gfx->transform().localScale(), Vector3::One());
}

TEST_F(PresentationTest, PausingHoldsTheAnimationWhereItIs) {
    test::Fighter f = Enemy(test::MakeStats(1000, 0));
    auto* anim = f.go->GetComponent<CharacterAnimationController>();
    TokenRenderer* token = TokenOf(f);
    // Walk and strike are both under way before the pause, so it is tested against two movements:
    // the token's elevation from the walk and its local position from the lunge.
    anim->Move(true);
    engine.RunSeconds(0.1);
    EXPECT_GT(token->elevation, 0) << "walking bobs the token";
    anim->Attack();
    engine.RunFrames(4);
    const Vector3 lunged = token->transform().localPosition();
    EXPECT_GT(lunged.z, 0) << "a strike lunges forward";

    anim->Pause();
    EXPECT_TRUE(anim->IsPaused());
    const float held = token->elevation;
    engine.RunSeconds(1);
    EXPECT_EQ(token->elevation, held);
    EXPECT_EQ(token->transform().localPosition(), lunged);
    anim->Move(false);  // read by the animator, but it does not move while held
    engine.RunSeconds(0.5);
    EXPECT_EQ(token->elevation, held);

    anim->Resume();
    EXPECT_FALSE(anim->IsPaused());
    engine.RunSeconds(0.5);
    EXPECT_EQ(token->elevation, 0) << "settled on the ground: the walk had stopped";
    EXPECT_EQ(token->transform().localPosition(), Vector3::Zero()) << "the lunge came back";
}

TEST_F(PresentationTest, WalkingBobsTheTokenUntilTheLastStep) {
    MovementSettings walk;
    walk.moveSpeed = 2;
    test::Fighter f = Enemy(test::MakeStats(1000, 0));
    auto* movement = f.go->AddComponent<MovementController>();
    movement->settings = &walk;
    // The template wired the walk of the character's movement; this one is added late, so wire it here
    // the same way.
    auto* anim = f.go->GetComponent<CharacterAnimationController>();
    movement->onMoveStart.Add([anim] { anim->Move(true); });
    movement->onMoved.Wire([anim] { anim->Move(false); });
    GameObject* a = GameObject::Create("A");
    a->transform().SetPosition({1, 0, 0});
    GameObject* b = GameObject::Create("B");
    b->transform().SetPosition({2, 0, 0});
    int arrivals = 0;
    // The next step begins from within the arrival, so the walk is turned off and on again in one
    // go. If the off came last, the token would stay down during the second step.
    movement->onMoved.Add([&] {
        if (++arrivals == 1) movement->Move(&b->transform());
    });
    TokenRenderer* token = TokenOf(f);
    movement->Move(&a->transform());
    bool roseInSecondStep = false;
    for (int i = 0; i < 55; ++i) {  // into the second step (each takes 0.5 s)
        engine.RunFrames(1);
        // The first 33 frames are not sampled, so height left over from the first step cannot pass
        // for the second.
        if (i > 32) roseInSecondStep |= token->elevation > 0.03f;
    }
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(roseInSecondStep) << "the arrival in between did not stop the walk";
    engine.RunSeconds(0.6);
    EXPECT_EQ(arrivals, 2);
    EXPECT_EQ(token->elevation, 0) << "standing after the last step";
}

TEST_F(PresentationTest, TheEnemyBarTrailsBehindTheHits) {
    test::Fighter f = Enemy(test::MakeStats(100, 0));
    auto* bar = f.go->GetComponent<HpBarController>();
    ASSERT_NE(bar, nullptr);
    GameObject* canvas = &bar->hpCanvas->gameObject();
    EXPECT_FALSE(canvas->activeSelf()) << "hidden until the fight shows it";
    f.killable->hp = 60;  // hurt before: showing the bar still starts full
    bar->ToggleHpBar(true);
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_EQ(bar->hpSliderTop->maxValue, 100);
    EXPECT_EQ(bar->hpSliderTop->value(), 100);
    EXPECT_EQ(bar->hpSliderBotton->value(), 100);
    f.killable->hp = 100;

    f.killable->TakeDamage(AttackInfo{0, Element::None, 30});
    EXPECT_EQ(bar->hpSliderTop->value(), 70) << "at once";
    engine.RunSeconds(0.15);
    // With InQuint, half the time covers 0.5 to the fifth power, about 3 percent of the way, so
    // the trail has only dropped from 100 to about 99. The second wait brings the total to 0.32 s,
    // just past the end.
    EXPECT_GT(bar->hpSliderBotton->value(), 95) << "the trail starts slowly (InQuint)";
    engine.RunSeconds(0.17);
    EXPECT_FLOAT_EQ(bar->hpSliderBotton->value(), 70) << "and arrives in 0.3 s";

    f.killable->TakeDamage(AttackInfo{0, Element::None, 500});
    EXPECT_EQ(bar->hpSliderTop->value(), 0) << "below zero shows empty";
    EXPECT_FALSE(canvas->activeSelf()) << "death hides it";
}

TEST_F(PresentationTest, TheBarFacesTheCamera) {
    test::Fighter f = Enemy(test::MakeStats(100, 0));
    auto* bar = f.go->GetComponent<HpBarController>();
    bar->ToggleHpBar(true);
    const Quaternion cam = Camera::main()->transform().rotation();
    EXPECT_NEAR(Quaternion::Angle(bar->hpCanvas->rotation(), cam), 0, 0.1f) << "when shown";
    // The bar hangs under the body and turns with it, so it is off until the next frame lines it
    // up with the camera again.
    f.go->transform().SetEulerAngles({0, 200, 0});  // the enemy turns to the hero
    EXPECT_GT(Quaternion::Angle(bar->hpCanvas->rotation(), cam), 10);
    engine.RunFrames(1);
    EXPECT_NEAR(Quaternion::Angle(bar->hpCanvas->rotation(), cam), 0, 0.1f) << "and every frame after";
}

TEST_F(PresentationTest, StrikesAndDeathsThrowTheirBursts) {
    test::Fighter f = Enemy(test::MakeStats(10, 0));
    f.go->transform().SetPosition({1, 0, 1});
    auto* vfx = f.go->GetComponent<VfxController>();
    struct Case {
        Element element;
        const char* effect;
    } cases[] = {{Element::None, "StrikePlain"},
                 {Element::Fire, "StrikeFire"},
                 {Element::Earth, "StrikeEarth"},
                 {Element::Water, "StrikeWater"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        vfx->OnAttack(AttackInfo{1, c.element, 10});
        std::vector<ParticleEmitter*> live = LiveComponents<ParticleEmitter>();
        ASSERT_EQ(live.size(), 1u);
        EXPECT_EQ(live[0]->gameObject().name(), c.effect);
        EXPECT_TRUE(live[0]->isEmitting() || live[0]->particleCount() > 0) << "playing";
        // The effect belongs 0.25 in front of the body along its facing: for one at (1, 0, 1)
        // looking along +Z, that is (1, 0, 1.25).
        const Vector3 expected = f.go->transform().position() + f.go->transform().forward() * 0.25f;
        EXPECT_NEAR(Vector3::Distance(live[0]->transform().position(), expected), 0, 1e-4f);
        engine.RunSeconds(1.5);
        EXPECT_TRUE(LiveComponents<ParticleEmitter>().empty()) << "back in the pool once played out";
    }
    // 7 lies outside the four elements tried above; the controller must skip it and spawn nothing.
    vfx->OnAttack(AttackInfo{1, static_cast<Element>(7), 10});
    EXPECT_TRUE(LiveComponents<ParticleEmitter>().empty()) << "no effect for an element the list lacks";

    f.killable->TakeDamage(AttackInfo{0, Element::None, 50});
    std::vector<ParticleEmitter*> live = LiveComponents<ParticleEmitter>();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->gameObject().name(), "DeathPuff");
}

// Enemies as the level registers them: the cast builder's enemy with its presentation, from the pool.
class PresentedEnemyTest : public PresentationTest {
protected:
    // The base constructor has already registered the shared prefabs. The goblin's stats are held
    // by pointer, so they live in a member beside the cast, while the local prefab info is copied
    // into the list and may go out of scope.
    PresentedEnemyTest() {
        goblinStats.stats = test::MakeStats(100, 5);
        CharacterPrefabInfo goblin;
        goblin.key = "Goblin";
        goblin.stats = &goblinStats;
        goblin.tag = "Enemy";
        goblin.icon = "goblin-head";
        goblin.despawnDelay = 0.8f;
        cast.enemies = {goblin};
        CharacterPresentation::RegisterPresentedEnemies(cast, settings, ObjectPool::Get());
    }
    StatsSettings goblinStats;
    CharacterPrefabSettings cast;
};

TEST_F(PresentedEnemyTest, TheSinkIsOverBeforeThePoolTakesTheBodyBack) {
    GameObject* goblin = ObjectPool::Get().Spawn("Goblin", nullptr, {3, 0, 0});
    ASSERT_NE(goblin, nullptr);
    engine.RunFrames(1);
    auto* anim = goblin->GetComponent<CharacterAnimationController>();
    // The animator's delay is the pool's delay less the 0.25 s sink: 0.8 - 0.25 = 0.55 s. The sink
    // then ends at 0.8 s, just as the body is due back in the pool.
    EXPECT_FLOAT_EQ(anim->despawnDelay, 0.8f - 0.25f) << "the settings' 2 s would sink it after it is gone";
    Killable* k = goblin->GetComponent<Killable>();
    k->TakeDamage(AttackInfo{0, Element::None, 1000});
    TokenRenderer* token = goblin->transform().Find("Gfx")->gameObject().GetComponent<TokenRenderer>();
    // Counted from the killing blow: at 0.5 s the body still lies at ground height, at 0.75 s it
    // is most of the way down, and at 0.85 s the pool has taken it back.
    engine.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(goblin->transform().position().y, 0);
    EXPECT_NE(token->squash, Vector2(1, 1)) << "fallen";
    engine.RunSeconds(0.25);
    EXPECT_LT(goblin->transform().position().y, -0.2f) << "sinking, and still there to be seen";
    EXPECT_TRUE(ObjectPool::Get().IsSpawned(goblin));
    engine.RunSeconds(0.1);
    EXPECT_FALSE(ObjectPool::Get().IsSpawned(goblin)) << "then the pool has it";

    // The next hand-out is a fresh goblin: standing, upright, unlit, bar hidden, eyes open.
    GameObject* again = ObjectPool::Get().Spawn("Goblin", nullptr, {5, 0, 0});
    // The token pointer was found before the death, so the checks below speak about the new goblin
    // only if it is this same object.
    ASSERT_EQ(again, goblin) << "the same instance, reused";
    EXPECT_FLOAT_EQ(again->transform().position().y, 0);
    EXPECT_EQ(token->squash, Vector2(1, 1));
    EXPECT_EQ(token->elevation, 0);
    EXPECT_EQ(token->emission, Color::Black());
    EXPECT_EQ(token->transform().localScale(), Vector3::One());
    EXPECT_FALSE(goblin->transform().Find("HpBar")->gameObject().activeSelf());
    EXPECT_EQ(goblin->GetComponent<BlendShapeController>()->weight(), 0);
    // The new goblin is left alone for longer than a whole death takes, so a sink still pending
    // from the old one would show in its height.
    engine.RunSeconds(2);
    EXPECT_FLOAT_EQ(again->transform().position().y, 0) << "no sink left over from the last life";
}

TEST_F(PresentedEnemyTest, EnemiesBlinkWhileOutAndStopWhenParked) {
    GameObject* goblin = ObjectPool::Get().Spawn("Goblin");
    auto* blink = goblin->GetComponent<BlendShapeController>();
    TokenRenderer* token = goblin->transform().Find("Gfx")->gameObject().GetComponent<TokenRenderer>();
    const Color open = token->iconColor;
    // The delay is random but repeats because the fixture seeds the generator. Drawing more random
    // numbers before this point could change it and upset the timings below.
    engine.RunSeconds(0.45);
    EXPECT_EQ(blink->weight(), 0) << "waits its random delay (0.5 s here)";
    float highest = 0;
    bool darkened = false;
    // A blink is short, so it is followed frame by frame and the highest weight is kept; a single
    // look after a wait could fall before or after it.
    for (int i = 0; i < 20; ++i) {
        engine.RunFrames(1);
        highest = std::max(highest, blink->weight());
        darkened |= token->iconColor == settings.blinkColor;
    }
    EXPECT_FLOAT_EQ(highest, 100) << "closed";
    EXPECT_TRUE(darkened) << "the icon darkens fully while closed";
    engine.RunSeconds(0.5);
    EXPECT_EQ(blink->weight(), 0) << "open again and waiting";
    EXPECT_EQ(token->iconColor, open);
    ObjectPool::Get().Despawn(goblin);
    EXPECT_EQ(blink->weight(), 100) << "taken back: stopped closed";
    // 100 is the closed weight, so a blink still running would move it off 100 at some point; 5 s
    // is ample time for the next one to begin.
    engine.RunSeconds(5);
    EXPECT_EQ(blink->weight(), 100) << "and no longer animated";
}

}  // namespace
}  // namespace lw
