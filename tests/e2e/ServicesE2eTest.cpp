// The online services against a real development server on 127.0.0.1, and the rewarded video, through
// the driver of a real game process.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "BuildPaths.h"
#include "e2e/DriverProcess.h"
#include "services/AnalyticsQueue.h"
#include "services/DevServer.h"
#include "services/SocketHttpClient.h"
#include "services/SqliteKeyValueStore.h"

namespace lw {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;

// The same instant as the ExitTime that Args writes into the veteran save. Change both together,
// or energy may refill between them and spoil the checks for 0.
constexpr const char* kNow = "2026-12-22T10:00:00Z";

// Returns the bytes unchanged. A file that can't be opened gives an empty string, on which
// json::parse then throws.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Holds what a game and a server need on disk: the game's data in `data`, the server's settings
// and received events beside it. Tests read those files directly to see what really arrived. A
// test that wants a server calls Serve before it starts the game, as the address is a launch
// argument.
class ServicesE2eTest : public ::testing::Test {
protected:
    ServicesE2eTest() {
        dir = fs::temp_directory_path() / ("lw-services-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    ~ServicesE2eTest() override {
        // The server goes first, since its files lie in the directory removed next. The pointer is
        // null in tests that never called Serve.
        if (server) server->Stop();
        fs::remove_all(dir);
    }

    // An empty `servicesFile` leaves the settings file of an earlier Serve in place, which a
    // restart in the same test relies on. With a port given, the server comes back at the address
    // a game was already told. The result must be checked, as starting can fail.
    bool Serve(const std::string& servicesFile, int port = 0) {
        if (!servicesFile.empty()) std::ofstream(dir / "services.json") << servicesFile;
        server = std::make_unique<DevServer>(DevServer::Options{
            dir / "services.json", dir / "events.jsonl", port, false, [](LogLevel, std::string_view) {}});
        return server->Start();
    }
    // An empty `url` leaves out --services altogether. Without `veteran` no save is passed, so a
    // first start is a new player and a later one continues from the data directory.
    std::vector<std::string> Args(const std::string& url, bool veteran) {
        std::vector<std::string> args = {"--data-dir", (dir / "data").string(), "--seed", "3", "--now", kNow};
        if (!url.empty()) args.insert(args.end(), {"--services", url});
        if (veteran) {
            // Past the tutorials, with too little energy for a play.
            json save = json::parse(ReadText(fs::path(test::AssetsDir()) / "sim/StarterSave.save"));
            // With nothing left, tapping play brings up the energy offer instead of a level. The
            // edited save is written to the test's directory, so the asset stays as it is.
            save["Game"]["Energy"]["Value"] = 0;
            save["Game"]["ExitTime"]["Value"] = "2026-12-22T10:00:00+00:00";  // nothing refilled yet
            std::ofstream(dir / "veteran.save") << save.dump();
            args.insert(args.end(), {"--save", (dir / "veteran.save").string()});
        }
        return args;
    }
    // Every event the server kept, in the order they arrived.
    std::vector<json> ServerEvents() {
        // Each line of the file is one batch with its own list of events; they are joined into
        // one. The file is read anew on every call, so it can be polled, and gives an empty list
        // while it doesn't exist yet.
        std::vector<json> events;
        std::ifstream in(dir / "events.jsonl");
        for (std::string line; std::getline(in, line);) {
            const json batch = json::parse(line);
            for (const json& e : batch["events"]) events.push_back(e);
        }
        return events;
    }
    // How long a wait on the network may take at most. Every wait ends as soon as what it waits for has
    // happened, so this only bounds a run that would fail anyway; it is far beyond what a busy machine
    // needs, so that a slow one never fails by chance.
    static constexpr std::chrono::milliseconds kNetworkWait = 90000ms;
    // Runs the game's frames (and real time, for the network) until `done` or `limit`.
    static bool RunUntil(test::DriverProcess& game, const std::function<bool()>& done,
                         std::chrono::milliseconds limit = kNetworkWait) {
        const auto end = std::chrono::steady_clock::now() + limit;
        // The condition is tested before the deadline, so one that already holds costs no frames
        // and succeeds even with no time left.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            game.Send({{"cmd", "frames"}, {"n", 10}});
            // Frames move the game's clock, but a reply from the server takes real time; the pause
            // leaves some for it.
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
    // The first scene waits for the flags, which come over the network in real time, while frames run as
    // fast as the driver asks: wait for the signal in real time.
    static bool Until(test::DriverProcess& game, const std::string& signal) {
        const auto end = std::chrono::steady_clock::now() + kNetworkWait;
        while (std::chrono::steady_clock::now() < end) {
            // A failed answer only means that the signal didn't come within these 30 frames, so it
            // is asked again until the real-time limit.
            if (game.Send({{"cmd", "until"}, {"signal", signal}, {"max_frames", 30}})["ok"]) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    // Callers count on getting what was reported since the previous call, so keep the result if it
    // is needed later.
    static std::vector<json> Events(test::DriverProcess& game) {
        const json answer = game.Send({{"cmd", "analytics"}});
        std::vector<json> out;
        for (const json& e : answer["events"]) out.push_back(e);
        return out;
    }

    fs::path dir;
    // Null until Serve is called; a test may stop and reset it to play a server that is down.
    std::unique_ptr<DevServer> server;
};

TEST_F(ServicesE2eTest, TheEnergyOfferPlaysAVideoThatPaysAfterItsCountdown) {
    // The last two arguments make the parser throw on errors and skip comments, which plain JSON
    // doesn't allow.
    const json energy =
        json::parse(ReadText(fs::path(test::AssetsDir()) / "meta/EnergySettings.json"), nullptr, true, true);
    // Read from the game's own settings, so the test follows when the value is tuned.
    const int perPlay = energy["energyPerPlay"];
    test::DriverProcess game(Args("", true));
    ASSERT_TRUE(Until(game, "GameC.onMenuLoad"));
    game.Send({{"cmd", "seconds"}, {"s", 2}});  // the cover fades; the first video loads
    ASSERT_TRUE(game.Send({{"cmd", "ads"}})["ready"]);
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", "Menu/Canvas/MainMenu/Screens/Map/PlayButton"}})["ok"]);
    game.Send({{"cmd", "frames"}, {"n", 20}});
    ASSERT_TRUE(
        game.Send({{"cmd", "find"}, {"path", "Menu/EnergyOffer/Shade/Panel/WatchButton"}})["interactable"]);
    // The result is dropped on purpose: it takes away the events up to here, so that the exact
    // list at the end holds the video's reports alone.
    Events(game);
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", "Menu/EnergyOffer/Shade/Panel/WatchButton"}})["ok"]);
    json ads = game.Send({{"cmd", "ads"}});
    ASSERT_TRUE(ads["showing"].is_object()) << ads.dump();
    EXPECT_EQ(ads["showing"]["placement"], "get_" + std::to_string(perPlay) + "_energy");
    EXPECT_EQ(ads["time_scale"], 0.0) << "the game waits while the video plays";
    EXPECT_TRUE(game.Send({{"cmd", "find"}, {"path", "Main/AdPanel/Screen"}})["active"]);
    // Four seconds at 60 frames a second, which leaves one of the countdown. It runs on although
    // the time scale is 0, so it can't depend on scaled time.
    game.Send({{"cmd", "frames"}, {"n", 60 * 4}});
    EXPECT_EQ(game.Send({{"cmd", "state"}})["energy"], 0) << "no reward before the countdown ends";
    EXPECT_EQ(game.Send({{"cmd", "find"}, {"path", "Main/AdPanel/Screen/Countdown"}})["text"],
              "Reward in 1 s");
    // One and a half seconds more, enough to pass the last second of the countdown.
    game.Send({{"cmd", "frames"}, {"n", 90}});
    EXPECT_EQ(game.Send({{"cmd", "state"}})["energy"], perPlay) << "one play's worth";
    ads = game.Send({{"cmd", "ads"}});
    EXPECT_TRUE(ads["showing"].is_null()) << "headless, the video closes itself once it has paid";
    EXPECT_EQ(ads["time_scale"], 1.0);
    // Only the "product" reports are compared, each joined with its properties into one string so
    // that order, names and contents are checked at once. Their placement names the button that
    // led to the offer, unlike the ad's own placement above.
    std::vector<std::string> reports;
    for (const json& e : Events(game))
        if (e["backend"] == "product")
            reports.push_back(e["event"].get<std::string>() + " " + e["props"].dump());
    EXPECT_EQ(reports, (std::vector<std::string>{R"(rewarded_started {"placement":"play_button"})",
                                                 R"(rewarded_complete {"placement":"play_button"})"}));
}

TEST_F(ServicesE2eTest, ASkippedVideoPaysNothingAndGivesTheGameBack) {
    test::DriverProcess game(Args("", true));
    ASSERT_TRUE(Until(game, "GameC.onMenuLoad"));
    game.Send({{"cmd", "seconds"}, {"s", 2}});
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", "Menu/Canvas/MainMenu/Screens/Map/PlayButton"}})["ok"]);
    game.Send({{"cmd", "frames"}, {"n", 20}});
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", "Menu/EnergyOffer/Shade/Panel/WatchButton"}})["ok"]);
    // One second in, well before the countdown would have paid.
    game.Send({{"cmd", "frames"}, {"n", 60}});
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", "Main/AdPanel/Screen/CloseButton"}})["ok"]);
    // Six seconds, longer than the whole countdown, so a reward that still came after the skip
    // would show in the energy below.
    game.Send({{"cmd", "frames"}, {"n", 60 * 6}});
    json ads = game.Send({{"cmd", "ads"}});
    EXPECT_TRUE(ads["showing"].is_null());
    EXPECT_EQ(ads["time_scale"], 1.0);
    EXPECT_EQ(ads["status"], "canceled");
    EXPECT_EQ(game.Send({{"cmd", "state"}})["energy"], 0);
    EXPECT_TRUE(ads["ready"]) << "the next video loaded after the skip";
}

// Follows one setting from the server's file to the number on the screen, first at start and then
// after an edit while the game runs.
TEST_F(ServicesE2eTest, AGameTakesNewEnergySettingsWhenTheConsoleChangesThem) {
    ASSERT_TRUE(Serve(R"({"settings":{"Energy_MaxEnergy":40}})"));
    test::DriverProcess game(Args(server->url(), true));
    ASSERT_TRUE(Until(game, "GameC.onMenuLoad"));
    // The menu can be up before the reply is in, so the values are only checked once this one is
    // marked as remote.
    ASSERT_TRUE(RunUntil(game, [&] {
        return game.Send({{"cmd", "remote_settings"}})["origins"]["Energy_MaxEnergy"] == "remote";
    }));
    EXPECT_EQ(game.Send({{"cmd", "remote_settings"}})["energy"]["maxEnergy"], 40);
    EXPECT_EQ(game.Send({{"cmd", "find"}, {"path", "Menu/Canvas/MainMenu/TopBar/Energy/Count"}})["text"],
              "0/40");

    // The designer's edit, as the console page sends it.
    SocketHttpClient http;
    HttpResponse edited = http.Request("POST", server->url() + "/console/edit",
                                       R"({"section":"settings","name":"Energy_MaxEnergy","value":60})");
    ASSERT_EQ(edited.status, 200) << edited.body;
    HttpResponse refused = http.Request("POST", server->url() + "/console/edit",
                                        R"({"section":"settings","name":"Energy_MaxEnergy","value":0})");
    EXPECT_EQ(refused.status, 400) << "a maximum of 0 would break the game";
    // Still 60 after the refused edit: the accepted one reached the file and the refused one left
    // no trace.
    EXPECT_EQ(json::parse(ReadText(dir / "services.json"))["settings"]["Energy_MaxEnergy"], 60);

    // 31 seconds of game time, which the driver runs through quickly. The reply to the new fetch
    // still needs real time, hence RunUntil afterwards.
    game.Send({{"cmd", "frames"}, {"n", 60 * 31}});  // past the game's time between fetches
    ASSERT_TRUE(RunUntil(game, [&] {
        return game.Send({{"cmd", "remote_settings"}})["energy"]["maxEnergy"] == 60;
    }));
    EXPECT_EQ(game.Send({{"cmd", "find"}, {"path", "Menu/Canvas/MainMenu/TopBar/Energy/Count"}})["text"],
              "0/60");
}

// Compares what the game says it sent with what the server stored, event by event, for a new
// player whose first scene is a level and not the menu.
TEST_F(ServicesE2eTest, APlayedLevelsEventsArriveWithTheirNamesAndProperties) {
    ASSERT_TRUE(Serve("{}"));
    test::DriverProcess game(Args(server->url(), false));
    ASSERT_TRUE(Until(game, "GameC.onLevelLoad"));
    ASSERT_TRUE(game.Send({{"cmd", "autoplay"}, {"on", true}})["ok"]);
    // At most 36000 frames, ten minutes of game time at 60 a second. Winning and losing both end
    // the wait, so the last name may be either.
    json ended = game.Send({{"cmd", "until"}, {"signal", "GameC.onLevelEnd"}, {"max_frames", 60 * 600}});
    ASSERT_TRUE(ended["ok"]) << ended.dump();
    game.Send({{"cmd", "frames"}, {"n", 5}});
    const std::vector<json> sent = Events(game);
    // Waits for at least as many, so a surplus doesn't hang the test but fails the equality check
    // below. RunUntil runs more frames meanwhile, so that check also needs the game to report
    // nothing new after the level's end.
    ASSERT_TRUE(RunUntil(game, [&] { return ServerEvents().size() >= sent.size(); }));
    const std::vector<json> arrived = ServerEvents();
    ASSERT_EQ(arrived.size(), sent.size());
    std::vector<std::string> names;
    for (size_t i = 0; i < sent.size(); ++i) {
        // Compared by index: the events must arrive in the order they were sent, across all
        // backends.
        EXPECT_EQ(arrived[i]["backend"], sent[i]["backend"]) << i;
        EXPECT_EQ(arrived[i]["event_type"], sent[i]["event"]) << i;
        EXPECT_EQ(arrived[i]["event_properties"], sent[i]["props"]) << arrived[i].dump();
        if (sent[i]["backend"] == "product") names.push_back(sent[i]["event"]);
    }
    // Guards the fixed positions read below; with fewer names the reads would go past the end.
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(names[0], "session_first");
    EXPECT_EQ(names[1], "session_started");
    // The first level is the first tutorial level: its block starts as it starts running.
    const std::vector<std::string> opening(names.begin() + 2,
                                           names.begin() + std::min<size_t>(names.size(), 5));
    EXPECT_EQ(opening, (std::vector<std::string>{"tutorial_1_started", "level_started", "loop_started"}));
    EXPECT_TRUE(names.back() == "level_completed" || names.back() == "loop_failed") << names.back();
    EXPECT_EQ(arrived[0]["event_properties"],
              (json{{"session_count", 1}, {"custom_id", arrived[0]["device_id"]}}));
    bool progression = false;
    // Progression goes to another backend, so it is missing from `names` and is looked for among
    // all arrived events.
    for (const json& e : arrived)
        if (e["backend"] == "game" && e["event_type"] == "Start:Game:Level_1") progression = true;
    EXPECT_TRUE(progression);
    // The key's field must not end up in the stored events.
    EXPECT_EQ(ReadText(dir / "events.jsonl").find("api_key"), std::string::npos);
}

// Three stages on one data directory: a run with nobody to send to, a look into its store, and a
// second run that has to deliver both its own events and the ones left over.
TEST_F(ServicesE2eTest, EventsQueuedWhileTheServerIsDownSurviveAKillAndArriveOnce) {
    // Started only to obtain an address, then stopped, so the first game is given a URL at which
    // nobody answers.
    ASSERT_TRUE(Serve("{}"));
    const int port = server->port();
    const std::string url = server->url();
    server->Stop();
    server.reset();

    std::vector<json> first;
    {
        test::DriverProcess game(Args(url, false));
        ASSERT_TRUE(Until(game, "GameC.onLevelLoad"));
        ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", "TutorialRoad/Canvas/TouchArea"}})["ok"]);
        game.Send({{"cmd", "seconds"}, {"s", 8}});
        // Must be asked before the kill, as the process can't answer afterwards. This list is the
        // measure for everything that follows.
        first = Events(game);
        game.Kill();  // kill -9: no quit-time work at all
    }
    ASSERT_GE(first.size(), 6u);
    {
        // Opened directly on the game's database, which is free now that its process is gone. The
        // block closes it again before the second game opens the same file.
        SqliteKeyValueStore store(dir / "data" / "loopwarden.db");
        AnalyticsQueue queue(&store);
        EXPECT_EQ(queue.size(), first.size()) << "every event of the killed run waits in the store";
    }

    // The empty text keeps the settings file written by the first Serve.
    ASSERT_TRUE(Serve("", port)) << "the server comes back on its port";
    test::DriverProcess game(Args(url, false));
    ASSERT_TRUE(Until(game, "GameC.onLevelLoad"));
    game.Send({{"cmd", "frames"}, {"n", 5}});
    const std::vector<json> second = Events(game);
    // The streamed details are only gathered if the wait fails; they show how far the queue got.
    ASSERT_TRUE(RunUntil(game, [&] { return ServerEvents().size() >= first.size() + second.size(); }))
        << ServerEvents().size() << " of " << first.size() << " + " << second.size() << "; queue "
        << game.Send({{"cmd", "store"}, {"key", "AnalyticsQueue.head"}}).dump()
        << game.Send({{"cmd", "store"}, {"key", "AnalyticsQueue.next"}}).dump();
    // Two more seconds of frames, so that an event sent a second time has a chance to arrive and
    // be counted.
    game.Send({{"cmd", "frames"}, {"n", 120}});
    const std::vector<json> arrived = ServerEvents();
    ASSERT_EQ(arrived.size(), first.size() + second.size()) << "none lost, none twice";
    // A set drops equal ids, so the same size means no id came twice. The count alone would miss
    // one lost event made up for by one duplicate.
    std::set<std::string> ids;
    for (const json& e : arrived) ids.insert(e["insert_id"].get<std::string>());
    EXPECT_EQ(ids.size(), arrived.size());
    // The killed run's events come first and in their old order, so the new run's begin at index
    // first.size().
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(arrived[i]["event_type"], first[i]["event"]) << i;
        EXPECT_EQ(arrived[i]["event_properties"], first[i]["props"]) << i;
    }
    EXPECT_EQ(arrived[first.size()]["event_type"], "session_started") << "then the new run's own events";
    // The first run counted as session 1 although it was killed, so the counter too was stored
    // while it ran.
    EXPECT_EQ(arrived[first.size()]["event_properties"]["session_count"], 2);
}

}  // namespace
}  // namespace lw
