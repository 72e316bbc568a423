// One frame of the menu's powers screen with 200 powers in the list while it scrolls: the game logic,
// the interface layout and the render list (drawing not included). Budget: 300 us per frame
// (docs/performance.md).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "game/GameC.h"
#include "powers/InventoryItemsController.h"
#include "powers/StoredPowerConversion.h"
#include "save/SaveDocumentJson.h"
#include "ui/MainMenuUI.h"

namespace lw {
namespace {

// Boots a headless game from a generated save, opens the powers tab and times engine frames
// together with render list rebuilds while the list is kept scrolling. WriteSave fills a document
// with powers and returns its path, which Boot receives through the options. All work before the
// timed loop is setup, and a failed boot or a menu that never appears skips the benchmark with an
// error.
constexpr int kPowers = 200;

// A save past the tutorials with 200 powers of every kind, element and rareness in its list.
std::string WriteSave(const std::filesystem::path& file) {
    SaveLoadData doc;
    SetQuietly(doc.FTUE.CoreFTUE, false);
    SetQuietly(doc.FTUE.CoreIndexFTUE, 3);
    SetQuietly(doc.FTUE.EquipFTUE, false);
    SetQuietly(doc.FTUE.ElementFTUE, false);
    SetQuietly(doc.FTUE.FuseFTUE, false);
    for (int i = 0; i < kPowers; ++i) {
        // Three nested cycles: element changes at each step, rareness every 3 and kind every 12,
        // so 36 consecutive powers cover every combination once. For i = 17 that gives element 3,
        // rareness 1 and kind 1.
        const int element = 1 + i % 3, rareness = (i / 3) % 4, kind = (i / 12) % 3;
        if (kind == 0) {
            StoredDefenceSettings d;
            SetQuietly(d.icon, element - 1);
            SetQuietly(d.defencePercent, 20.0f * static_cast<float>(rareness + 1));
            SetQuietly(d.element, element);
            SetQuietly(d.rareness, rareness);
            SetQuietly(d.level, 1 + i % 10);
            doc.Unequiped.defences.push_back(d);
        } else {
            StoredAttackSettings a;
            // Keeps the icon ranges apart: defences use 0 to 2, single-target attacks 3 to 5 and
            // area attacks 6 to 8.
            SetQuietly(a.icon, element + (kind == 2 ? 5 : 2));
            SetQuietly(a.damage, 100 * (rareness + 1));
            SetQuietly(a.area, kind == 2);
            SetQuietly(a.element, element);
            SetQuietly(a.cooldown, 3);
            SetQuietly(a.rareness, rareness);
            SetQuietly(a.level, 1 + i % 10);
            doc.Unequiped.attacks.push_back(a);
        }
    }
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(file) << SaveDocumentJson::Write(doc);
    return file.string();
}

void BM_MenuFrame(benchmark::State& state) {
    const auto file =
        std::filesystem::temp_directory_path() / ("lw-bench-menu-" + std::to_string(::getpid()) + ".save");
    GameApp app;
    AppOptions options;
    options.headless = true;
    options.seed = 1;
    options.saveFile = WriteSave(file);
    std::string error;
    const bool booted = app.Boot(options, error);
    // Removed before the boot result is tested, so that a failed boot leaves no file behind
    // either.
    std::filesystem::remove(file);
    if (!booted) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine& engine = app.engine();
    bool menu = false;
    GameC::onMenuLoad.AddOnce([&menu] { menu = true; });
    for (int i = 0; i < 600 && !menu; ++i) engine.RunFrames(1);
    engine.RunFrames(60);
    MainMenuUI* ui = MainMenuUI::registered();
    Transform* tab = ui ? ui->transform().Find("TabBar/Powers") : nullptr;
    Transform* view = ui ? ui->transform().Find("List/Inventory/View") : nullptr;
    auto* inv = ui ? ui->gameObject().GetComponent<InventoryItemsController>() : nullptr;
    // A null ui makes the three lookups null too, so this one test covers every pointer used
    // below.
    if (!menu || !tab || !view || !inv) {
        state.SkipWithError("the menu did not come up");
        return;
    }
    tab->gameObject().GetComponent<Button>()->Press();
    engine.RunFrames(60);
    auto* scroll = view->gameObject().GetComponent<ScrollRect>();
    float direction = -1;
    for (auto _ : state) {
        // Flung again whenever it slows down, up and down the list in turn.
        if (std::abs(scroll->velocity().y) < 200) {
            // The direction flips only within 5% of an end; a fling that dies at 0.5 is renewed
            // the same way.
            const float at = scroll->verticalNormalizedPosition();
            if (at < 0.05f) direction = -1;
            if (at > 0.95f) direction = 1;
            scroll->SetVelocity({0, direction * 4000});
        }
        engine.RunFrames(1);
        RenderSystem::Rebuild();
    }
    state.counters["powers"] = static_cast<double>(inv->unequipedItems.size());
    state.counters["draws"] = static_cast<double>(RenderSystem::list().commands().size());
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lw
