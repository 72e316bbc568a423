#pragma once
// The driver: a line protocol for tests and tools. One JSON object per line in, one per line out; every
// answer has "ok", a failed command answers {"ok":false,"error":"..."} and the driver carries on.
// docs/driver.md lists the commands.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/RecentRecords.h"

namespace lw {

class Engine;
class KeyValueStore;
class ManualClock;
class GameObject;

class Driver {
public:
    struct Hooks {
        // The save document as the game would write it now.
        std::function<std::string()> saveText;
        // Switches the built-in player on or off, and whether it goes on past a level's end screen; null
        // until a built-in player exists.
        std::function<void(bool on, bool goOn)> autoplay;
        // Writes a PNG of the window; null when there is no window.
        std::function<bool(const std::string& file, std::string& error)> screenshot;
        // Analytics events since the last call, each {"backend","event","props"}; `dropped` receives how
        // many older ones the record dropped meanwhile.
        std::function<nlohmann::json(size_t& dropped)> takeAnalytics;
        // Sounds played since the last call, each {"frame","time","name","kind","heard"}; `dropped` as
        // above.
        std::function<nlohmann::json(size_t& dropped)> takeSounds;
        // What quitting as the application does (quit-time writes).
        std::function<void()> quit;
    };

    // The record of raised signals keeps the latest this many until "signals" takes them; older ones are
    // dropped and counted, and the next answer says how many.
    static constexpr size_t kMaxSignalRecords = 10000;
    // Every record the driver hands out (signals, sounds, analytics, haptics, notices shown) is bounded
    // alike; an answer adds "dropped": N when N older records were dropped since the last one.
    static nlohmann::json WithDropped(nlohmann::json answer, size_t dropped);

    Driver(Engine& engine, KeyValueStore& store, std::shared_ptr<ManualClock> clock, Hooks hooks);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Fields of the "state" answer; each answers null where it does not apply.
    void AddStateField(std::string name, std::function<nlohmann::json()> read);
    // Adds what an object shows to the "find" answer ("text", "interactable", ...).
    // A command of the program's own ("notifications", "haptics"): `run` takes the command object and
    // answers the fields besides "ok" (an "error" field makes the answer a failure).
    void AddCommand(std::string name, std::function<nlohmann::json(const nlohmann::json&)> run) {
        commands_[std::move(name)] = std::move(run);
    }
    void AddFindField(std::function<void(GameObject&, nlohmann::json&)> add) {
        findFields_.push_back(std::move(add));
    }

    // Handles one command line and returns the answer line (without the newline).
    std::string Handle(const std::string& line);
    bool quit() const { return quit_; }

    // Reads commands from `in` and answers on `out` until end of input or "quit".
    void Serve(std::istream& in, std::ostream& out);

    // An object by hierarchy path from the scene name: "Menu/Canvas/MainMenu/Screens/Map/PlayButton".
    GameObject* FindByPath(const std::string& path) const;

private:
    nlohmann::json Run(const nlohmann::json& cmd);
    nlohmann::json Frames(int n);
    nlohmann::json Seconds(double s);
    nlohmann::json Until(const std::string& signal, int maxFrames);
    nlohmann::json Find(const std::string& path);
    nlohmann::json Children(const std::string& path);
    nlohmann::json Tap(const std::string& path);
    nlohmann::json Pointer(const std::string& action, float x, float y);
    nlohmann::json KeyPress(const std::string& key);
    nlohmann::json State();
    nlohmann::json Clock(const nlohmann::json& cmd);
    nlohmann::json FrameAnswer();

    Engine& engine_;
    KeyValueStore& store_;
    std::shared_ptr<ManualClock> clock_;
    Hooks hooks_;
    std::vector<std::pair<std::string, std::function<nlohmann::json()>>> stateFields_;
    struct SignalRecord {
        uint64_t frame;
        std::string name;
        nlohmann::json args;
    };
    RecentRecords<SignalRecord> signals_{kMaxSignalRecords};
    std::vector<std::function<void(GameObject&, nlohmann::json&)>> findFields_;
    std::map<std::string, std::function<nlohmann::json(const nlohmann::json&)>> commands_;
    // The signal an "until" waits for while it runs (empty otherwise), and whether it was raised.
    std::string awaited_;
    bool awaitedRaised_ = false;
    bool quit_ = false;
};

}  // namespace lw
