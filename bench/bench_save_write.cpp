// A save as the game makes it late in a long game: the whole document, with 200 powers in the inventory
// lists, serialised and written to the SQLite store in one atomic write. Budget: 1 ms (the save window
// allows one per second of game time, and a write must not cost a frame).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "save/SaveDocumentJson.h"
#include "save/SaveLoadData.h"
#include "services/SqliteKeyValueStore.h"

namespace {

void FillLateGameDocument(lw::SaveLoadData& d) {
    d.Game.Coins.SetValue(123456);
    d.Game.Crystals.SetValue(789);
    d.Game.PlayerXp.SetValue(1234.5677f);
    d.Game.MenuChestTime.SetValue(20817.338f);
    for (int i = 0; i < 100; ++i) {
        lw::StoredAttackSettings attack;
        attack.icon.SetValue(i % 9);
        attack.damage.SetValue(10 + i * 7);
        attack.area.SetValue(i % 2 == 0);
        attack.element.SetValue(i % 4);
        attack.cooldown.SetValue(1 + i % 3);
        attack.rareness.SetValue(i % 4);
        attack.level.SetValue(1 + i % 10);
        d.Unequiped.attacks.push_back(attack);

        lw::StoredDefenceSettings defence;
        defence.icon.SetValue(i % 9);
        defence.defencePercent.SetValue(0.05f + 0.0131f * static_cast<float>(i));
        defence.element.SetValue(i % 4);
        defence.rareness.SetValue(i % 4);
        defence.level.SetValue(1 + i % 10);
        d.Unequiped.defences.push_back(defence);
    }
    d.Equiped.targetAttack = d.Unequiped.attacks[1];
    d.Equiped.areaAttack = d.Unequiped.attacks[0];
    d.Equiped.defence = d.Unequiped.defences[0];
    d.Locations.locations.emplace_back(true);
    d.Locations.locations.emplace_back(true);
}

void BM_SaveWrite(benchmark::State& state) {
    const auto file =
        std::filesystem::temp_directory_path() / ("lw-bench-save-" + std::to_string(getpid()) + ".db");
    size_t bytes = 0;
    {
        lw::SqliteKeyValueStore store(file);
        lw::SaveLoadData document;
        FillLateGameDocument(document);
        for (auto _ : state) {
            std::string text = lw::SaveDocumentJson::Write(document);
            bytes = text.size();
            if (!store.SetStrings({{"Data", std::move(text)}}))
                state.SkipWithError("the store refused the write");
        }
    }
    state.counters["document_bytes"] = static_cast<double>(bytes);
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix, ec);
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond);

// The serialisation alone, to tell the writer's share from the store's.
void BM_SaveSerialize(benchmark::State& state) {
    lw::SaveLoadData document;
    FillLateGameDocument(document);
    for (auto _ : state) benchmark::DoNotOptimize(lw::SaveDocumentJson::Write(document));
}
BENCHMARK(BM_SaveSerialize)->Unit(benchmark::kMicrosecond);

}  // namespace
