/*
 * Drives the save system through a real engine, frame by frame, with a hand-set clock and mostly
 * an in-memory store that counts writes. A typical test builds the system, runs some frames,
 * changes values through SLS::Data() and then compares the write count with the text stored under
 * "Data". The behaviour at the centre is a window: a change after a quiet spell is written at
 * once, later ones set needSave, and the window's end writes them together. Loading happens when
 * the system wakes, so text to be loaded must be in the store beforehand. Other tests cover
 * leaving the game, failing writes, bad text and restarts.
 */
#include "save/SaveLoadSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "save/SLS.h"
#include "save/SaveDocumentJson.h"
#include "save/SaveTestSupport.h"
#include "services/MemoryKeyValueStore.h"
#include "services/SqliteKeyValueStore.h"
#include "services/TempDir.h"

namespace lw {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A step that adds up exactly, so window ends fall on a known frame: 64 frames are one second.
constexpr double kStep = 1.0 / 64;

class SaveLoadSystemTest : public ::testing::Test {
protected:
    // The expected times derive from this UTC instant: local date-times show it as 15:05:07+01:00,
    // while keys for kept-aside text show 14:05:07Z.
    SaveLoadSystemTest() { clock = test::SetManualClock(engine, test::Utc(2024, 3, 9, 14, 5, 7)); }

    // The system has already loaded when this returns, so a test that wants stored text or failing
    // writes during loading must set them up first.
    SaveLoadSystem* Make() { return test::MakeSaveSystem(store); }
    // The marker tells a key that was never written from one that holds an empty string.
    std::string Stored() const { return store->GetString("Data").value_or("<absent>"); }
    // Counts writes to "Data" alone. A copy kept aside under another key shows up in
    // store->writeCount() but not here.
    int Writes() const { return store->writeCount("Data"); }
    // Each frame advances real time by 1/64 s; the game time that passes also depends on the time
    // scale.
    void Frames(int n) { engine.RunFrames(n, kStep); }
    int ErrorLines(const LogCapture& log) const {
        int n = 0;
        for (const auto& line : log.lines()) n += line.level == LogLevel::Error;
        return n;
    }
    // The stored document, read back.
    SaveLoadData StoredDocument() const {
        // ASSERT_ macros need a function returning void, so unreadable text is reported with
        // EXPECT_TRUE and the document is still returned. Checks after it may then fail as well.
        SaveLoadData d;
        EXPECT_TRUE(SaveDocumentJson::Read(Stored(), d).readable);
        return d;
    }

    // In this notation the sign is reversed: -01:00 means one hour ahead of UTC. Members are built
    // in declaration order, so the zone is set before the engine exists.
    test::ScopedTimeZone zone{"XYZ-01:00"};
    Engine engine;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<MemoryKeyValueStore> store = std::make_shared<MemoryKeyValueStore>();
};

// Pins the defaults of a new game, which other tests build on: they change Energy from 150 or
// Coins from 0 and count on that being a real change.
TEST_F(SaveLoadSystemTest, AFreshInstallStartsANewGameAndItsFirstChangeWritesTheWholeDocument) {
    SaveLoadSystem* system = Make();
    ASSERT_TRUE(system->Data);
    EXPECT_EQ(SaveLoadSystem::Instance(), system);
    EXPECT_EQ(&SLS::Data(), system->Data.get());
    EXPECT_EQ(store->writeCount(), 0) << "loading writes nothing";

    const SaveLoadData& d = SLS::Data();
    EXPECT_EQ(d.Game.Energy.Value(), 150);
    EXPECT_EQ(d.Game.PlayerLevel.Value(), 1);
    EXPECT_EQ(d.Game.Coins.Value(), 0);
    EXPECT_EQ(d.Game.Crystals.Value(), 0);
    EXPECT_TRUE(d.FTUE.CoreFTUE.Value() && d.FTUE.EquipFTUE.Value() && d.FTUE.ElementFTUE.Value() &&
                d.FTUE.FuseFTUE.Value());
    EXPECT_EQ(d.FTUE.CoreIndexFTUE.Value(), 0);
    EXPECT_TRUE(d.Settings.SoundEnabled.Value() && d.Settings.VibrationEnabled.Value());
    EXPECT_EQ(d.Game.MenuChestTime.Value(), 43200.0f);
    EXPECT_EQ(d.Game.TimeForChestCalc.Value().ToIsoString(), "2024-03-09T15:05:07+01:00");

    Frames(3);
    SLS::Data().Game.Coins.SetValue(25);
    EXPECT_EQ(Writes(), 1);
    // Comparing with the serialized live data shows that one changed coin count stores the
    // complete document, not just that field.
    EXPECT_EQ(Stored(), SaveDocumentJson::Write(*system->Data));
    EXPECT_THAT(Stored(), HasSubstr(R"("Coins":{"Value":25})"));
    EXPECT_THAT(Stored(), HasSubstr(R"("Locations":{"locations":[]})"));
}

// The batch holds back Awake until its scope ends. That leaves room to call SetStore after
// AddComponent and still have the store in place when loading starts.
TEST_F(SaveLoadSystemTest, LoadsTheStoredDocumentWhenTheSceneBatchCloses) {
    store->SetString("Data", R"({"Game":{"Energy":{"Value":42}},"Locations":{"locations":[)"
                             R"({"isOpen":{"Value":true},"TopScore":{"Value":3}}]}})");
    // Putting the text into the store counted as a write, so the counters restart here and the
    // final check measures the system alone.
    store->ResetCounts();
    SaveLoadSystem* system = nullptr;
    {
        ActivationBatch batch;
        system = GameObject::Create("Main")->AddComponent<SaveLoadSystem>();
        system->SetStore(store);
        EXPECT_FALSE(system->Data) << "nothing is read before Awake";
    }
    ASSERT_TRUE(system->Data);
    EXPECT_EQ(system->Data->Game.Energy.Value(), 42);
    ASSERT_EQ(system->Data->Locations.locations.size(), 1u);
    EXPECT_EQ(system->Data->Locations.locations[0].TopScore.Value(), 3);
    // The stored text has no LevelDisplay, so this checks that a missing field keeps its default.
    EXPECT_EQ(system->Data->Game.LevelDisplay.Value(), 1);
    EXPECT_EQ(store->writeCount(), 0);
}

TEST_F(SaveLoadSystemTest, ABurstOfChangesCostsTwoWrites) {
    Make();
    Frames(5);
    GameData& game = SLS::Data().Game;
    game.Coins.SetValue(1);
    EXPECT_EQ(Writes(), 1) << "the first change after a quiet spell is written at once";
    for (int i = 2; i <= 10; ++i) {  // nine more within half a second
        // Nine rounds of 3 frames put the last change 27 frames after the first write, well inside
        // the 64-frame window.
        Frames(3);
        game.Coins.SetValue(i);
    }
    EXPECT_EQ(Writes(), 1);
    EXPECT_THAT(Stored(), HasSubstr(R"("Coins":{"Value":1})"));
    // 64 - 27 - 1 = 36 more frames make 63 since the first write, so the next single frame is the
    // one that ends the window.
    Frames(64 - 27 - 1);
    EXPECT_EQ(Writes(), 1) << "one frame before the window ends";
    Frames(1);
    EXPECT_EQ(Writes(), 2) << "the window ends one second of game time after the first write";
    EXPECT_THAT(Stored(), HasSubstr(R"("Coins":{"Value":10})"));
    Frames(64 * 3);
    EXPECT_EQ(Writes(), 2) << "a window without requests closes without writing";
    // The idle seconds let the window lapse, so this change again counts as the first after a
    // quiet spell and does not wait.
    game.Coins.SetValue(11);
    EXPECT_EQ(Writes(), 3);
}

// Changes a value in its Update on one chosen frame, like any game component.
class ChangeOnFrame : public Component {
public:
    explicit ChangeOnFrame(uint64_t frame) : frame_(frame) {}
    void Update() override {
        // Two frames in a row are needed: the first change opens the window and is written, the
        // second falls inside it and stays pending. The coin value records the frame that set it.
        if (Time::frameCount() == frame_ || Time::frameCount() == frame_ + 1) {
            SLS::Data().Game.Coins.SetValue(static_cast<int>(Time::frameCount()));
        }
    }

private:
    uint64_t frame_;
};

TEST_F(SaveLoadSystemTest, TheWindowStartsCountingInTheFrameAfterItOpened) {
    // The changer updates before the save system in every frame; the frame that opened the window must
    // still not count towards it.
    {
        ActivationBatch batch;
        GameObject::Create("Changer")->AddComponent<ChangeOnFrame>(10);
        GameObject::Create("Main")->AddComponent<SaveLoadSystem>()->SetStore(store);
    }
    Frames(10);
    EXPECT_EQ(Writes(), 1);
    // The window opens in frame 10 and these frames run up to 73. If the opening frame counted,
    // the window would already close at 73 and the next check would see two writes.
    Frames(63);
    EXPECT_EQ(Writes(), 1);
    Frames(1);
    EXPECT_EQ(Writes(), 2) << "closed 64 frames after frame 10";
    EXPECT_THAT(Stored(), HasSubstr(R"("Coins":{"Value":11})"));
}

// An explicit save must also drop the pending mark. Otherwise the window's end would write the
// same data a second time, which the two extra seconds at the end would reveal.
TEST_F(SaveLoadSystemTest, SaveDataDuringAWindowWritesAtOnceAndClearsThePendingSave) {
    SaveLoadSystem* system = Make();
    Frames(1);
    SLS::Data().Game.Coins.SetValue(1);
    SLS::Data().Game.Coins.SetValue(2);
    EXPECT_TRUE(system->needSave);
    Frames(10);
    SLS::Save();
    EXPECT_EQ(Writes(), 2);
    EXPECT_FALSE(system->needSave);
    EXPECT_THAT(Stored(), HasSubstr(R"("Coins":{"Value":2})"));
    Frames(64 * 2);
    EXPECT_EQ(Writes(), 2);
}

TEST_F(SaveLoadSystemTest, ListChangesAreSavedByTheirOwnSaveCall) {
    Make();
    Frames(1);
    // The list is a plain container, so adding to it does not pass through SetValue and nothing
    // asks for a save. Code that changes a list has to call SLS::Save() itself.
    SLS::Data().Locations.locations.emplace_back(true);
    EXPECT_EQ(Writes(), 0) << "a list is not a stored value";
    SLS::Save();
    EXPECT_EQ(Writes(), 1);
    EXPECT_THAT(Stored(), HasSubstr(R"("locations":[{"isOpen":{"Value":true},"TopScore":{"Value":0}}])"));
}

// The frame count follows from 64 / timeScale: at scale 2 each frame brings 1/32 s of game time,
// so 32 frames fill one second, and at 0.5 it takes 128.
struct SpeedCase {
    float timeScale;
    int framesToClose;  // frames of 1/64 s of real time
    // GoogleTest finds this overload by argument-dependent lookup and uses it to describe the
    // parameter in its output.
    friend void PrintTo(const SpeedCase& c, std::ostream* os) { *os << "time scale " << c.timeScale; }
};

class SaveWindowSpeedTest : public SaveLoadSystemTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SaveWindowSpeedTest, TheWindowCountsGameTime) {
    const SpeedCase& c = GetParam();
    Make();
    Frames(1);
    Time::SetTimeScale(c.timeScale);
    // 149 opens the window and is written; 148 waits for its end. Both differ from the default
    // 150, since setting an equal value would request nothing.
    SLS::Data().Game.Energy.SetValue(149);
    SLS::Data().Game.Energy.SetValue(148);
    Frames(c.framesToClose - 1);
    EXPECT_EQ(Writes(), 1);
    Frames(1);
    EXPECT_EQ(Writes(), 2);
    EXPECT_THAT(Stored(), HasSubstr(R"("Energy":{"Value":148})"));
}

INSTANTIATE_TEST_SUITE_P(Speeds, SaveWindowSpeedTest,
                         ::testing::Values(SpeedCase{1.0f, 64}, SpeedCase{2.0f, 32}, SpeedCase{0.5f, 128}),
                         [](const auto& info) {
                             // Test names may not contain a dot, so the scale is multiplied by ten
                             // first: 0.5 becomes Scale5 and 2.0 becomes Scale20.
                             return "Scale" + std::to_string(int(info.param.timeScale * 10));
                         });

TEST_F(SaveLoadSystemTest, APausedGameHoldsTheWindowOpenUntilTimeRunsAgain) {
    Make();
    Frames(1);
    Time::SetTimeScale(0);
    SLS::Data().Game.Energy.SetValue(149);
    SLS::Data().Game.Energy.SetValue(148);
    // Ten seconds of real time add no game time at scale 0. The window therefore still needs its
    // full 64 frames once the scale is back at 1.
    Frames(64 * 10);
    EXPECT_EQ(Writes(), 1);
    Time::SetTimeScale(1);
    Frames(64);
    EXPECT_EQ(Writes(), 2);
}

TEST_F(SaveLoadSystemTest, ASaveDelayOfZeroWritesEveryChange) {
    // The second argument is the save delay. At zero no window opens, so three changes within one
    // frame give three writes.
    test::MakeSaveSystem(store, 0.0f);
    Frames(1);
    for (int i = 1; i <= 3; ++i) SLS::Data().Game.Coins.SetValue(i);
    EXPECT_EQ(Writes(), 3);
}

struct LeaveCase {
    const char* name;
    // Receives the test's engine and makes the game leave in one particular way, so the same
    // checks run for quitting and for going to the background.
    std::function<void(Engine&)> leave;
    friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};

class SaveOnLeaveTest : public SaveLoadSystemTest, public ::testing::WithParamInterface<LeaveCase> {};

// Covers the order of listeners: the system registers its own in Make, the test adds others
// afterwards. Their late change comes after the pending save has been written, so it must be
// written immediately too, as no further frame will run.
TEST_P(SaveOnLeaveTest, APendingSaveIsWrittenAtOnceAndFlushed) {
    SaveLoadSystem* system = Make();
    Frames(1);
    GameData& game = SLS::Data().Game;
    // Like the energy timer: another listener that stores its time when the game leaves, after ours ran.
    engine.onQuit.Add([&] { game.ExitTime.SetValue(DateTime::Now()); });
    engine.onApplicationPause.Add([&](bool paused) {
        if (paused) game.ExitTime.SetValue(DateTime::Now());
    });
    game.Coins.SetValue(1);
    game.Coins.SetValue(2);
    ASSERT_TRUE(system->needSave);
    Frames(10);
    // Taken just before leaving, so that flushes from earlier writes cannot satisfy the check
    // below.
    const int flushesBefore = store->flushCount();

    GetParam().leave(engine);
    EXPECT_FALSE(system->needSave);
    // The first write was Coins 1, the second carries the pending Coins 2, and the third carries
    // ExitTime.
    EXPECT_EQ(Writes(), 3) << "the pending save, then the later listener's change";
    EXPECT_GT(store->flushCount(), flushesBefore);
    const SaveLoadData stored = StoredDocument();
    EXPECT_EQ(stored.Game.Coins.Value(), 2);
    EXPECT_EQ(stored.Game.ExitTime.Value().ToIsoString(), "2024-03-09T15:05:07+01:00")
        << "a change made by a later listener of the same event is written too";
}

INSTANTIATE_TEST_SUITE_P(Leave, SaveOnLeaveTest,
                         ::testing::Values(LeaveCase{"Quit", [](Engine& e) { e.Quit(); }},
                                           LeaveCase{"Background",
                                                     [](Engine& e) { e.onApplicationPause.Invoke(true); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveLoadSystemTest, BackInTheForegroundChangesAreCoalescedAgain) {
    Make();
    Frames(1);
    GameData& game = SLS::Data().Game;
    engine.onApplicationPause.Invoke(true);
    game.Coins.SetValue(1);
    game.Coins.SetValue(2);
    // Going to the background with nothing pending writes nothing, so the two writes are the two
    // coin changes.
    EXPECT_EQ(Writes(), 2) << "in the background nothing waits: the process may be ended at any time";
    engine.onApplicationPause.Invoke(false);
    // A window is still running on return, so 3 has to wait for its end instead of being written
    // at once.
    game.Coins.SetValue(3);
    EXPECT_EQ(Writes(), 2);
    Frames(64);
    EXPECT_EQ(Writes(), 3);
}

// Sets `stored` to `value` and reports whether that wrote the store or raised OnValueChanged.
template <class T>
bool WritesOrTells(StoredValue<T>& stored, T value, const MemoryKeyValueStore& store) {
    // True means that at least one of the two effects happened, so a false result rules out both.
    // The test's final write count then confirms that the real changes reached the store.
    const int writesBefore = store.writeCount();
    int told = 0;
    auto token = stored.OnValueChanged.Add([&](T) { ++told; });
    stored.SetValue(value);
    // The listener captures a local by reference and must be gone before this function returns, or
    // a later change would call into a dead variable.
    stored.OnValueChanged.Remove(token);
    return store.writeCount() != writesBefore || told != 0;
}

TEST_F(SaveLoadSystemTest, ChangingAValueToWhatItHoldsNeitherWritesNorTells) {
    test::MakeSaveSystem(store, 0.0f);  // no window: every real change is one write
    SaveLoadData& d = SLS::Data();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Both texts show the same clock time, 10:00, but the offsets place them seven hours apart:
    // 08:00 and 15:00 UTC. They still count as equal below.
    const DateTime inBerlin = *DateTime::ParseIso("2024-01-01T10:00:00+02:00");
    const DateTime inNewYork = *DateTime::ParseIso("2024-01-01T10:00:00-05:00");

    EXPECT_FALSE(WritesOrTells(d.Game.Energy, 150, *store));
    EXPECT_FALSE(WritesOrTells(d.Game.MenuChestTime, 43200.0f, *store));
    EXPECT_FALSE(WritesOrTells(d.Game.PlayerXp, -0.0f, *store)) << "0 equals -0";
    EXPECT_FALSE(WritesOrTells(d.Settings.SoundEnabled, true, *store));
    EXPECT_FALSE(WritesOrTells(d.Game.ExitTime, DateTime(), *store));

    EXPECT_TRUE(WritesOrTells(d.Game.PlayerXp, nan, *store));
    // The language's own == calls NaN unequal to itself. A comparison built on it would write and
    // notify each time NaN is set again.
    EXPECT_FALSE(WritesOrTells(d.Game.PlayerXp, nan, *store)) << "NaN equals NaN";
    EXPECT_TRUE(WritesOrTells(d.Game.ExitTime, inBerlin, *store));
    EXPECT_FALSE(WritesOrTells(d.Game.ExitTime, inNewYork, *store)) << "date-times compare their ticks alone";
    // The offset is still the +02:00 of the first value, which shows that the equal value was
    // dropped rather than stored silently.
    EXPECT_EQ(d.Game.ExitTime.Value().offsetMinutes(), 120);
    EXPECT_TRUE(WritesOrTells(d.Game.Energy, 149, *store));
    EXPECT_TRUE(WritesOrTells(d.Settings.SoundEnabled, false, *store));
    EXPECT_EQ(store->writeCount(), 4);
}

TEST_F(SaveLoadSystemTest, ListenersHearAChangeAfterTheSaveWasAskedFor) {
    Make();
    Frames(1);
    std::string storedWhenTold;
    int told = 0;
    SLS::Data().Game.Energy.OnValueChanged.Add([&](int value) {
        ++told;
        EXPECT_EQ(value, 149);
        // Captures the store's text while the listener runs. Had listeners been told first, this
        // would hold "<absent>", because this is the first write.
        storedWhenTold = Stored();
    });
    SLS::Data().Game.Energy.SetValue(149);
    EXPECT_EQ(told, 1);
    EXPECT_THAT(storedWhenTold, HasSubstr(R"("Energy":{"Value":149})"));
}

// A second system still loads data of its own, but SLS keeps pointing at the first, so changes
// made through SLS go to the first system's data.
TEST_F(SaveLoadSystemTest, TheFirstSaveSystemStaysRegistered) {
    SaveLoadSystem* first = Make();
    SaveLoadSystem* second = Make();
    EXPECT_EQ(SaveLoadSystem::Instance(), first);
    EXPECT_NE(second->Data, nullptr);
    EXPECT_EQ(SLS::TryData(), first->Data.get());
}

TEST_F(SaveLoadSystemTest, AStoreGivenAfterLoadingIsRefused) {
    LogCapture log;
    // Without an ActivationBatch, Awake runs inside AddComponent, so the later SetStore comes
    // after loading and leaves the store null.
    auto* system = GameObject::Create("Main")->AddComponent<SaveLoadSystem>();  // wakes at once, no store
    EXPECT_TRUE(log.Contains("no key-value store"));
    ASSERT_TRUE(system->Data);
    system->SetStore(store);
    EXPECT_EQ(system->store(), nullptr);
    EXPECT_TRUE(log.Contains("after the save was loaded"));
    SLS::Data().Game.Coins.SetValue(5);
    EXPECT_EQ(SLS::Data().Game.Coins.Value(), 5) << "the game runs on, it only keeps nothing";
    EXPECT_EQ(store->writeCount(), 0);
}

// A failed write must leave needSave set, because that mark is what makes the window's end try
// again.
TEST_F(SaveLoadSystemTest, AFailedWriteStaysPendingAndIsRetriedWhenTheWindowCloses) {
    SaveLoadSystem* system = Make();
    Frames(1);
    LogCapture log;
    store->setFailWrites(true);
    SLS::Data().Game.Coins.SetValue(7);
    EXPECT_EQ(Stored(), "<absent>");
    EXPECT_TRUE(system->needSave) << "nothing may count as saved";
    // SaveData reports the failure through its result. This is the second failed attempt, yet the
    // log still holds one line about it.
    EXPECT_FALSE(system->SaveData());
    EXPECT_EQ(log.Count("save system: the game could not be saved"), 1) << "said once, not every retry";
    Frames(64 * 3);
    EXPECT_TRUE(system->needSave);
    EXPECT_EQ(log.Count("save system: the game could not be saved"), 1);

    store->setFailWrites(false);
    // Failed attempts keep a window running, so its next end, and with it the next attempt, falls
    // within these 64 frames.
    Frames(64);
    EXPECT_FALSE(system->needSave);
    EXPECT_EQ(StoredDocument().Game.Coins.Value(), 7);
    EXPECT_TRUE(log.Contains("saving works again"));
}

class UnreadableSaveTest : public SaveLoadSystemTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnreadableSaveTest, TheTextIsKeptAsideAndANewGameStarts) {
    const std::string bad = GetParam();
    store->SetString("Data", bad);
    LogCapture log;
    SaveLoadSystem* system = Make();
    EXPECT_EQ(ErrorLines(log), 1);
    EXPECT_TRUE(log.Contains("could not be read"));
    EXPECT_EQ(system->Data->Game.Energy.Value(), 150);

    const std::string key = system->keptAsideKey();
    // The key joins a prefix to the UTC time of the load, not the local time, which would read
    // 15:05:07.
    EXPECT_EQ(key, "Data.unreadable.2024-03-09T14:05:07Z");
    EXPECT_EQ(store->GetString(key), bad);
    EXPECT_EQ(Stored(), bad) << "\"Data\" is left alone until the game saves";

    Frames(1);
    SLS::Data().Game.Coins.SetValue(3);
    // The first save replaces the bad text under "Data"; from then on the copy under the other key
    // is the one place that still holds it.
    EXPECT_EQ(StoredDocument().Game.Coins.Value(), 3);
    EXPECT_EQ(store->GetString(key), bad);
}

// The texts fail in different ways: the first is cut off, the second is not JSON, and the last
// three are valid JSON whose top level is an array, null or a string instead of an object.
INSTANTIATE_TEST_SUITE_P(Texts, UnreadableSaveTest,
                         ::testing::Values("{\"Game\":{\"Coins\":{\"Value\":12", "not json", "[1,2,3]",
                                           "null", "\"Data\""));

// Two runs of the game, one after the other, each with its own engine.
TEST(SaveLoadSystemRunsTest, ASecondUnreadableLoadDoesNotOverwriteTheFirstCopy) {
    // Declared outside both scopes so that it outlives each engine and plays the part of storage
    // that lasts between runs.
    auto store = std::make_shared<MemoryKeyValueStore>();
    store->SetString("Data", "first bad text");
    std::string firstKey;
    {
        Engine engine;
        test::SetManualClock(engine, test::Utc(2024, 3, 9, 14, 5, 7));
        LogCapture log;
        firstKey = test::MakeSaveSystem(store)->keptAsideKey();
        EXPECT_EQ(log.Count("first bad text"), 0) << "the player's data does not go to the log";
    }
    store->SetString("Data", "second bad text");
    {
        Engine engine;  // the next run, within the same second
        test::SetManualClock(engine, test::Utc(2024, 3, 9, 14, 5, 7));
        const std::string secondKey = test::MakeSaveSystem(store)->keptAsideKey();
        // Both runs load at the same clock second, so a key built from the time alone would
        // collide and the second copy would replace the first.
        EXPECT_NE(firstKey, secondKey);
        EXPECT_THAT(secondKey, StartsWith("Data.unreadable."));
        EXPECT_EQ(store->GetString(firstKey), "first bad text");
        EXPECT_EQ(store->GetString(secondKey), "second bad text");
    }
}

TEST_F(SaveLoadSystemTest, WhenTheTextCannotBeKeptAsideDataIsNotOverwritten) {
    store->SetString("Data", "{broken");
    // Set after the text is stored, since this switch would make that write fail too, and before
    // Make, so that keeping the text aside fails during loading.
    store->setFailWrites(true);
    LogCapture log;
    SaveLoadSystem* system = Make();
    EXPECT_TRUE(log.Contains("it stays there until it can be kept"));
    Frames(1);
    SLS::Data().Game.Coins.SetValue(3);
    // The new game may not replace the text while no copy of it exists, so even a first change
    // stays pending here.
    EXPECT_EQ(Stored(), "{broken");
    EXPECT_TRUE(system->needSave);

    store->setFailWrites(false);
    // When the window ends, the old text has to be copied before "Data" is replaced; both results
    // are checked below.
    Frames(64);
    EXPECT_EQ(store->GetString(system->keptAsideKey()), "{broken");
    EXPECT_EQ(StoredDocument().Game.Coins.Value(), 3);
}

// One bad field does not discard the rest: Energy falls back to 150 while Coins is read as 12. The
// key prefix differs from that of wholly unreadable text, and no error line is logged.
TEST_F(SaveLoadSystemTest, WrongTypedValuesKeepTheirDefaultsAndTheTextIsKeptAside) {
    const std::string text = R"({"Game":{"Energy":{"Value":"full"},"Coins":{"Value":12}}})";
    store->SetString("Data", text);
    LogCapture log;
    SaveLoadSystem* system = Make();
    EXPECT_EQ(ErrorLines(log), 0);
    EXPECT_TRUE(log.Contains("Game.Energy"));
    EXPECT_EQ(system->Data->Game.Energy.Value(), 150);
    EXPECT_EQ(system->Data->Game.Coins.Value(), 12);
    EXPECT_THAT(system->keptAsideKey(), StartsWith("Data.partly-read."));
    EXPECT_EQ(store->GetString(system->keptAsideKey()), text);
}

TEST_F(SaveLoadSystemTest, ValuesOutOfRangeAreBroughtIntoRangeWithOneWarningAndTheTextIsKeptAside) {
    // Two values lie below zero, one of them the smallest 32-bit integer, and are raised to 0. The
    // third is the largest 32-bit integer and must come through unchanged.
    const std::string text = R"({"Game":{"Energy":{"Value":-40},"Coins":{"Value":-2147483648},)"
                             R"("TimesPlayed":{"Value":2147483647}}})";
    store->SetString("Data", text);
    LogCapture log;
    SaveLoadSystem* system = Make();
    int warnings = 0;
    for (const auto& line : log.lines()) warnings += line.level == LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(ErrorLines(log), 0);
    EXPECT_TRUE(log.Contains("Game.Energy")) << "the one line names each value";
    EXPECT_TRUE(log.Contains("Game.Coins"));
    EXPECT_EQ(system->Data->Game.Energy.Value(), 0);
    EXPECT_EQ(system->Data->Game.Coins.Value(), 0);
    EXPECT_EQ(system->Data->Game.TimesPlayed.Value(), 2147483647) << "the top of a count is in range";
    EXPECT_EQ(store->GetString(system->keptAsideKey()), text);

    // A level start at the top of the count stays there instead of wrapping to a negative count.
    system->Data->Game.TimesPlayed.Add(1);
    Frames(64);
    EXPECT_EQ(StoredDocument().Game.TimesPlayed.Value(), 2147483647);
}

TEST(SaveLoadSystemRunsTest, ProgressSurvivesARestartWithTheSqliteStore) {
    test::TempDir dir;
    const auto file = dir / "save.db";
    {
        Engine engine;
        test::MakeSaveSystem(std::make_shared<SqliteKeyValueStore>(file));
        SLS::Data().Game.Coins.SetValue(1);
        SLS::Data().Game.Coins.SetValue(2);  // waits for the window
        // Adding to the list requests no save. It reaches the file because the pending coin change
        // makes Quit write the whole document.
        SLS::Data().Unequiped.attacks.emplace_back();
        engine.Quit();
    }
    {
        // The first engine has ended with its scope, so what is read here comes from the file and
        // not from objects left in memory.
        Engine engine;
        test::MakeSaveSystem(std::make_shared<SqliteKeyValueStore>(file));
        EXPECT_EQ(SLS::Data().Game.Coins.Value(), 2);
        EXPECT_EQ(SLS::Data().Unequiped.attacks.size(), 1u);
    }
}

}  // namespace
}  // namespace lw
