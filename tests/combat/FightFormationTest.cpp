#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/FightFormation.h"

namespace lw {
namespace {

using Fighter = FightFormation::Fighter;

struct Box {
    float x0, y0, x1, y1;  // across the view, y up
    // Closer than `clearance` counts as touching: two tokens edge to edge read as one blob.
    bool Overlaps(const Box& o, float clearance = 0.05f) const {
        return x0 < o.x1 + clearance && o.x0 < x1 + clearance && y0 < o.y1 + clearance &&
               o.y0 < y1 + clearance;
    }
};

// What one fighter takes on screen: its token, its bar, and the band its numbers start in.
struct Shown {
    Box token, bar, numbers;
};

Shown ShownAt(Vector2 feet, const Fighter& f, const FightFormationSettings& s) {
    Shown out;
    out.token = {feet.x - f.radius, feet.y, feet.x + f.radius, feet.y + 2 * f.radius};
    const float barBottom = feet.y + 2 * f.radius + s.barGap;
    out.bar = {feet.x - f.bar.x / 2, barBottom, feet.x + f.bar.x / 2, barBottom + f.bar.y};
    const float numbersBottom = out.bar.y1;
    // A number is about 0.18 units tall at the fight view's zoom and as wide as the token.
    out.numbers = {feet.x - f.radius, numbersBottom, feet.x + f.radius, numbersBottom + 0.18f};
    return out;
}

std::vector<Fighter> Crowd(int n, float radius, int bossAt = -1) {
    std::vector<Fighter> crowd(static_cast<size_t>(n), Fighter{radius, {0.6f, 0.1f}});
    if (bossAt >= 0) crowd[static_cast<size_t>(bossAt)] = Fighter{0.56f, {0.6f, 0.1f}};
    return crowd;
}

// For every size of fight a level can hold, nothing of one fighter covers anything of another: tokens,
// bars and the place where numbers appear. The hero stands in front (lowest on screen), the biggest
// enemy in the middle of the back row, rows hold at most three.
TEST(FightFormationTest, NoFighterCoversAnotherAtAnySizeOfFight) {
    FightFormationSettings s;
    s.perRow = 3;
    const Fighter hero{0.38f, {0.6f, 0.1f}};
    struct Case {
        const char* what;
        std::vector<Fighter> enemies;
    } cases[] = {
        {"one goblin", Crowd(1, 0.3f)},
        {"small tokens under wider bars", Crowd(3, 0.2f)},
        {"two skeletons", Crowd(2, 0.34f)},
        {"five goblins", Crowd(5, 0.3f)},
        {"golems, wider than their bars", Crowd(4, 0.42f)},
        {"the boss with eleven others", Crowd(12, 0.3f, 7)},
        {"a mixed pack",
         {{0.3f, {0.6f, 0.1f}}, {0.42f, {0.6f, 0.1f}}, {0.34f, {0.6f, 0.1f}}, {0.32f, {0.6f, 0.1f}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FightFormation::Layout layout = FightFormation::Arrange(hero, c.enemies, s);
        ASSERT_EQ(layout.enemies.size(), c.enemies.size());
        std::vector<Shown> shown{ShownAt(layout.hero, hero, s)};
        for (size_t i = 0; i < c.enemies.size(); ++i)
            shown.push_back(ShownAt(layout.enemies[i], c.enemies[i], s));
        for (size_t a = 0; a < shown.size(); ++a) {
            for (size_t b = a + 1; b < shown.size(); ++b) {
                SCOPED_TRACE(std::to_string(a) + " and " + std::to_string(b));
                for (const Box* x : {&shown[a].token, &shown[a].bar, &shown[a].numbers})
                    for (const Box* y : {&shown[b].token, &shown[b].bar, &shown[b].numbers})
                        EXPECT_FALSE(x->Overlaps(*y));
            }
        }
        for (const Shown& one : shown) {
            EXPECT_GE(one.token.x0, layout.min.x - 1e-4f);
            EXPECT_LE(one.numbers.x1, layout.max.x + 1e-4f);
            EXPECT_LE(one.numbers.y1, layout.max.y + 1e-4f) << "the framing covers the numbers too";
        }
        std::vector<float> rows;
        for (const Vector2& p : layout.enemies) {
            EXPECT_GT(p.y, layout.hero.y) << "the hero stands in front of every enemy";
            if (std::none_of(rows.begin(), rows.end(), [&](float r) { return std::abs(r - p.y) < 1e-4f; }))
                rows.push_back(p.y);
        }
        for (float r : rows) {
            const auto inRow = std::count_if(layout.enemies.begin(), layout.enemies.end(),
                                             [&](const Vector2& p) { return std::abs(p.y - r) < 1e-4f; });
            EXPECT_LE(inRow, 3);
        }
    }
    const FightFormation::Layout boss = FightFormation::Arrange(hero, Crowd(12, 0.3f, 7), s);
    for (const Vector2& p : boss.enemies)
        EXPECT_LE(p.y, boss.enemies[7].y + 1e-4f) << "the boss stands at the back";
    EXPECT_NEAR(boss.enemies[7].x, 0, 1e-4f) << "in the middle of it";
}

}  // namespace
}  // namespace lw
