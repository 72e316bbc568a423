// The tutorial hints' gallery (`--demo tutorial`): every hint kind plays over its stand-in; each moves (or
// types) the way its kind does.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "gallery/GalleryTutorial.h"

namespace lw {
namespace {

// Pairs the object to watch with a function that boils its state down to one float, so one loop
// can compare a position, a scale and a text length alike.
struct Motion {
    const char* path;
    const char* what;
    std::function<float(GameObject&)> measure;
};

TEST(HintGalleryTest, EveryHintKindPlaysOverItsStandIn) {
    Engine engine;
    RegisterTutorialGallery(engine.scenes());
    Scene* scene = engine.scenes().LoadScene(0);
    ASSERT_NE(scene, nullptr);
    auto x = [](GameObject& go) { return go.rectTransform()->anchoredPosition().x; };
    auto y = [](GameObject& go) { return go.rectTransform()->anchoredPosition().y; };
    auto scale = [](GameObject& go) { return go.transform().localScale().x; };
    auto typed = [](GameObject& go) { return static_cast<float>(go.GetComponent<Text>()->text().size()); };
    const Motion hints[] = {
        {"Canvas/Row0/Stage/Hand", "the tapping hand presses", scale},
        {"Canvas/Row1/Stage/Line", "the line types itself", typed},
        {"Canvas/Row2/Stage/Hand", "the hand swipes sideways", x},
        {"Canvas/Row3/Stage/Hand", "the hand swipes up", y},
        {"Canvas/Row4/Stage/Hand", "the hand holds and drags", x},
    };
    // The first sample is taken after two frames of play, not at load, and the later sample is
    // compared only with it.
    engine.RunFrames(2);
    float first[5];
    for (size_t i = 0; i < 5; ++i) {
        GameObject* go = scene->Find(hints[i].path);
        ASSERT_NE(go, nullptr) << hints[i].path;
        EXPECT_TRUE(go->activeInHierarchy()) << hints[i].what;
        first[i] = hints[i].measure(*go);
    }
    // The comparison below is on exact floats, so the pause must not equal a whole cycle of a
    // hint: a motion back at its sampled value would count as standing still.
    engine.RunSeconds(0.5);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NE(hints[i].measure(*scene->Find(hints[i].path)), first[i]) << hints[i].what;
    // Inequality alone would also pass for a downward swipe. Anchored y grows upwards, so a larger
    // value than first[3], the Row3 sample, means up.
    EXPECT_GT(y(*scene->Find("Canvas/Row3/Stage/Hand")), first[3]) << "up, not down";
}

}  // namespace
}  // namespace lw
