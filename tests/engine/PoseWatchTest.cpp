/*
 * Checks that PoseWatch reports a change when anything in a transform's chain up to the root
 * differs from the last look. Each call to Changed compares and also remembers what it saw, so a
 * second call with nothing altered in between answers false. Many bare calls below are there just
 * to take that first look. The fixture supplies a chain of three transforms, and one test builds a
 * longer one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PoseWatch.h"

namespace lw {
namespace {

// A leaf two levels below a root, as a follow target under a character under a group.
class PoseWatchTest : public ::testing::Test {
protected:
    PoseWatchTest() {
        root = &GameObject::Create("root")->transform();
        mid = &GameObject::Create("mid", root)->transform();
        leaf = &GameObject::Create("leaf", mid)->transform();
        root->SetLocalPosition({1, 2, 3});
        mid->SetLocalEulerAngles({0, 45, 0});
        leaf->SetLocalPosition({0, 0, 1});
    }
    Engine engine;
    Transform* root;
    Transform* mid;
    Transform* leaf;
};

TEST_F(PoseWatchTest, SeesAnyChangeUpTheChainOnceAndNothingElse) {
    struct Case {
        std::string what;
        std::function<void()> change;
    };
    // The cases run in order on the same three transforms, so changes add up: the last one
    // detaches a leaf that the case before has put under root.
    const std::vector<Case> cases = {
        {"own position",
         [&] {
             leaf->SetLocalPosition({0, 0, 2});
         }},
        {"own rotation",
         [&] {
             leaf->SetLocalEulerAngles({10, 0, 0});
         }},
        {"own scale",
         [&] {
             leaf->SetLocalScale({1, 2, 1});
         }},
        {"parent rotation",
         [&] {
             mid->SetLocalEulerAngles({0, 46, 0});
         }},
        {"grandparent position, by one step of a float",
         [&] {
             // The smallest step up from 1.0f, about 0.0000001, so a comparison with a tolerance
             // would miss it.
             root->SetLocalPosition({std::nextafter(1.0f, 2.0f), 2, 3});
         }},
        {"zero to minus zero",
         [&] {
             Vector3 p = leaf->localPosition();
             ASSERT_EQ(p.x, 0.0f);
             // -0.0f == 0.0f is true, so comparing with == would not see this change.
             p.x = -0.0f;
             leaf->SetLocalPosition(p);
         }},
        {"world position kept under a new parent", [&] { leaf->SetParent(root, true); }},
        {"to the scene root", [&] { leaf->SetParent(nullptr, true); }},
    };
    for (const Case& c : cases) {
        // A fresh watch for each case, so the first look is tested again and nothing is carried
        // over.
        PoseWatch watch;
        EXPECT_TRUE(watch.Changed(leaf)) << "the first look always counts as a change";
        EXPECT_FALSE(watch.Changed(leaf)) << c.what;
        c.change();
        EXPECT_TRUE(watch.Changed(leaf)) << c.what;
        EXPECT_FALSE(watch.Changed(leaf)) << c.what << ": seen once";
    }
}

TEST_F(PoseWatchTest, SettingTheSameValuesIsNoChange) {
    PoseWatch watch;
    // Spends the first look, which would otherwise count as a change at the end.
    watch.Changed(leaf);
    leaf->SetLocalPosition(leaf->localPosition());
    mid->SetLocalRotation(mid->localRotation());
    root->SetLocalScale({1, 1, 1});
    EXPECT_FALSE(watch.Changed(leaf));
}

TEST_F(PoseWatchTest, LongChainsAreWatchedToTheRoot) {
    std::vector<Transform*> chain{root};
    // Makes a chain of eight, root included, against three in the fixture.
    for (int i = 0; i < 7; ++i) chain.push_back(&GameObject::Create("deep", chain.back())->transform());
    PoseWatch watch;
    watch.Changed(chain.back());
    for (Transform* link : chain) {
        // Doubling gives a new value at every link, from the root down to the watched end.
        link->SetLocalScale(link->localScale() * 2.0f);
        EXPECT_TRUE(watch.Changed(chain.back())) << link->gameObject().name();
        EXPECT_FALSE(watch.Changed(chain.back()));
    }
    // Leaves a chain of two, links 6 and 7. Joining it again below restores all eight, and a
    // change at link 1 then shows that the upper links are watched once more.
    chain[6]->SetParent(nullptr, true);
    EXPECT_TRUE(watch.Changed(chain.back())) << "cut short";
    EXPECT_FALSE(watch.Changed(chain.back()));
    chain[6]->SetParent(chain[5], true);
    EXPECT_TRUE(watch.Changed(chain.back())) << "long again";
    chain[1]->SetLocalPosition({0, 1, 0});
    EXPECT_TRUE(watch.Changed(chain.back())) << "a link near the root";
    EXPECT_FALSE(watch.Changed(chain.back()));
}

TEST_F(PoseWatchTest, NullAndOtherTransformsArePosesOfTheirOwn) {
    PoseWatch watch;
    EXPECT_TRUE(watch.Changed(nullptr));
    EXPECT_FALSE(watch.Changed(nullptr));
    EXPECT_TRUE(watch.Changed(leaf)) << "a target where there was none";
    EXPECT_TRUE(watch.Changed(nullptr)) << "the target gone";
    // Moves the watch to a chain of two, so the look at leaf that follows meets one of three.
    watch.Changed(mid);
    EXPECT_TRUE(watch.Changed(leaf)) << "a longer chain";
    // leaf was the last thing seen and has not moved, so the change reported next comes from the
    // reset alone.
    watch.Reset();
    EXPECT_TRUE(watch.Changed(leaf)) << "forgotten";
}

}  // namespace
}  // namespace lw
