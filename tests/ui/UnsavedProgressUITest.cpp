/*
 * Checks, with an in-memory store whose writes can be made to fail, that the band follows whether
 * saving works.
 */
#include "ui/UnsavedProgressUI.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "save/SLS.h"
#include "save/SaveTestSupport.h"
#include "services/MemoryKeyValueStore.h"

namespace lw {
namespace {

// The band shows while saves fail and goes once a save is written again.
TEST(UnsavedProgressUI, ShowsWhileProgressCannotBeSaved) {
    Engine engine;
    auto store = std::make_shared<MemoryKeyValueStore>();
    test::MakeSaveSystem(store, 0.0f);
    GameObject* band = GameObject::Create("Band");
    band->SetActive(false);
    // The component sits on an object of its own, so hiding the band does not deactivate it.
    auto* ui = GameObject::Create("Unsaved")->AddComponent<UnsavedProgressUI>();
    ui->band = band;
    engine.RunFrames(60, 1.0 / 60);
    EXPECT_FALSE(band->activeSelf()) << "saving works";

    // Writes start failing before the coins change, so saving the new value meets the failing
    // store.
    store->setFailWrites(true);
    SLS::Data().Game.Coins.SetValue(5);
    engine.RunFrames(60, 1.0 / 60);
    EXPECT_TRUE(band->activeSelf());

    store->setFailWrites(false);
    SLS::Data().Game.Coins.SetValue(6);
    engine.RunFrames(60, 1.0 / 60);
    EXPECT_FALSE(band->activeSelf());
}

}  // namespace
}  // namespace lw
