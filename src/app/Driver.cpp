/*
 * Lets another program play the game through lines of JSON: Serve reads a command, Handle parses
 * it and turns every failure into an answer, and Run picks the method that does the work. Commands
 * that need game time tick the engine themselves at a fixed step, so no frames pass while Serve
 * waits for the next line. A watcher on SignalRegistry records signals as those frames raise them;
 * the signals command collects the records later, and Until uses the same watcher to know when to
 * stop.
 */
#include "app/Driver.h"
#include "engine/core/JsonDepth.h"

#include <cxxabi.h>

#include <iostream>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/signal/SignalRegistry.h"
#include "engine/time/IsoTime.h"
#include "services/KeyValueStore.h"

namespace lw {

using json = nlohmann::json;

namespace {
json Fail(const std::string& error) {
    return json{{"ok", false}, {"error", error}};
}

// typeid on the reference gives the object's real class, not Component. The demangled text comes
// from malloc and must be freed here; if demangling fails, the raw name is used. Only a leading
// "lw::" is cut, so "lw::Button" becomes "Button".
std::string ComponentName(const Component& c) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(c).name();
    std::free(demangled);
    if (name.starts_with("lw::")) name.erase(0, 4);
    return name;
}

// The driver runs frames at the fixed step of headless runs.
constexpr double kStep = Time::kFixedStep;
// 36000 frames, which is ten minutes at 60 frames a second.
constexpr int kDefaultMaxFrames = 60 * 600;
}  // namespace

// The key appears only when records were lost, so a reader can take its absence to mean that the
// list is complete.
json Driver::WithDropped(json answer, size_t dropped) {
    if (dropped > 0) answer["dropped"] = dropped;
    return answer;
}

// The watcher captures `this`, so the destructor has to unwatch. It notes each signal with the
// frame it was raised in, then compares it with the one Until is waiting for.
Driver::Driver(Engine& engine, KeyValueStore& store, std::shared_ptr<ManualClock> clock, Hooks hooks)
    : engine_(engine), store_(store), clock_(std::move(clock)), hooks_(std::move(hooks)) {
    SignalRegistry::Watch(this, [this](const std::string& name, json args) {
        signals_.Add({static_cast<uint64_t>(engine_.time().frameCount), name, std::move(args)});
        if (name == awaited_) awaitedRaised_ = true;
    });
    // These fields answer null until someone registers a real reader under the same name, so a
    // script finds the keys even before a level exists.
    for (const char* field :
         {"levelState", "loopCount", "tileCount", "heroHp", "energy", "coins", "crystals"})
        AddStateField(field, [] { return json(nullptr); });
}

Driver::~Driver() {
    SignalRegistry::Unwatch(this);
}

// A second registration under a name replaces the first reader; this is how the null placeholders
// from the constructor get their real values.
void Driver::AddStateField(std::string name, std::function<json()> read) {
    for (auto& [n, r] : stateFields_)
        if (n == name) {
            r = std::move(read);
            return;
        }
    stateFields_.emplace_back(std::move(name), std::move(read));
}

// Always returns one line of JSON for a line of input. The depth check comes before the parse, so
// a line nested too deeply is refused without being built.
std::string Driver::Handle(const std::string& line) {
    json cmd;
    if (IsJsonTooDeep(line)) return Fail("not a JSON object: " + JsonTooDeepMessage()).dump();
    try {
        cmd = json::parse(line);
    } catch (const std::exception& e) {
        return Fail(std::string("not a JSON object: ") + e.what()).dump();
    }
    if (!cmd.is_object() || !cmd.contains("cmd") || !cmd["cmd"].is_string())
        return Fail("expected an object with a \"cmd\" string").dump();
    json answer;
    // Run and its helpers read arguments without checking them first: a missing or wrongly typed
    // one throws and becomes "bad arguments" here. json::exception must be caught before
    // std::exception, its base class. Frames that ran before a throw are not undone.
    try {
        answer = Run(cmd);
    } catch (const json::exception& e) {
        answer = Fail(std::string("bad arguments: ") + e.what());
    } catch (const std::exception& e) {
        answer = Fail(e.what());
    }
    // Keep the answer on one line whatever the strings hold; invalid UTF-8 is replaced, not thrown.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

void Driver::Serve(std::istream& in, std::ostream& out) {
    std::string line;
    // quit_ is tested only after the answer has gone out, so the quit command is answered too. The
    // end of the input also ends the loop.
    while (!quit_ && std::getline(in, line)) {
        if (line.empty()) continue;
        out << Handle(line) << '\n';
        // The other side usually waits for this answer before it sends more, so it must not linger
        // in a buffer.
        out.flush();
    }
}

// The order of the tests matters for registered commands: the names tested before the lookup in
// commands_ cannot be taken over, while autoplay, screenshot and quit come after it and can be.
// Arguments read with at() are required; those read with value() have a default.
json Driver::Run(const json& cmd) {
    const std::string name = cmd["cmd"];
    if (name == "frames") return Frames(cmd.value("n", 1));
    if (name == "seconds") return Seconds(cmd.value("s", 0.0));
    if (name == "until")
        return Until(cmd.at("signal").get<std::string>(), cmd.value("max_frames", kDefaultMaxFrames));
    if (name == "find") return Find(cmd.at("path").get<std::string>());
    if (name == "children") return Children(cmd.at("path").get<std::string>());
    if (name == "tap") return Tap(cmd.at("path").get<std::string>());
    if (name == "pointer")
        return Pointer(cmd.at("action").get<std::string>(), cmd.at("x").get<float>(),
                       cmd.at("y").get<float>());
    if (name == "key") return KeyPress(cmd.at("key").get<std::string>());
    if (name == "state") return State();
    if (name == "save") {
        if (!hooks_.saveText) return Fail("no save system is running");
        return json{{"ok", true}, {"json", hooks_.saveText()}};
    }
    if (name == "store") {
        const std::string key = cmd.at("key");
        // The key is tried as a string first and as an integer second; null tells the caller that
        // neither was found.
        json value = nullptr;
        if (auto s = store_.GetString(key))
            value = *s;
        else if (auto i = store_.GetInt(key))
            value = *i;
        return json{{"ok", true}, {"value", value}};
    }
    if (name == "signals") {
        size_t dropped = 0;
        json records = json::array();
        for (SignalRecord& r : signals_.Take(&dropped))
            records.push_back(
                json{{"frame", r.frame}, {"name", std::move(r.name)}, {"args", std::move(r.args)}});
        return WithDropped(json{{"ok", true}, {"signals", std::move(records)}}, dropped);
    }
    if (name == "analytics") {
        size_t dropped = 0;
        // With no hook the list is simply empty and the command still succeeds.
        json events = hooks_.takeAnalytics ? hooks_.takeAnalytics(dropped) : json::array();
        return WithDropped(json{{"ok", true}, {"events", std::move(events)}}, dropped);
    }
    if (name == "sounds") {
        size_t dropped = 0;
        json sounds = hooks_.takeSounds ? hooks_.takeSounds(dropped) : json::array();
        return WithDropped(json{{"ok", true}, {"sounds", std::move(sounds)}}, dropped);
    }
    if (name == "clock") return Clock(cmd);
    // A registered command reports failure by putting "error" in its answer: {"error": "no level"}
    // comes back with ok false and that text, and an error that is not a string becomes "failed".
    // An answer that is not an object, such as null, counts as plain success.
    if (auto own = commands_.find(name); own != commands_.end()) {
        json answer = own->second(cmd);
        if (!answer.is_object()) answer = json::object();
        if (answer.contains("error"))
            return Fail(answer["error"].is_string() ? answer["error"].get<std::string>()
                                                    : std::string("failed"));
        answer["ok"] = true;
        return answer;
    }
    if (name == "autoplay") {
        if (!hooks_.autoplay) return Fail("this build has no built-in player yet");
        hooks_.autoplay(cmd.at("on").get<bool>(), cmd.value("go_on", false));
        return json{{"ok", true}};
    }
    if (name == "screenshot") {
        if (!hooks_.screenshot) return Fail("screenshots need a window (run without --headless)");
        std::string error;
        if (!hooks_.screenshot(cmd.at("file").get<std::string>(), error)) return Fail(error);
        return json{{"ok", true}};
    }
    if (name == "quit") {
        // The hook replaces the engine's own Quit rather than adding to it; quit_ then ends Serve
        // in either case.
        if (hooks_.quit)
            hooks_.quit();
        else
            engine_.Quit();
        quit_ = true;
        return json{{"ok", true}};
    }
    return Fail("unknown command \"" + name + "\"");
}

json Driver::FrameAnswer() {
    return json{{"ok", true}, {"frame", engine_.time().frameCount}, {"time", engine_.time().time}};
}

json Driver::Frames(int n) {
    if (n < 0) return Fail("n must be 0 or more");
    engine_.RunFrames(n, kStep);
    return FrameAnswer();
}

json Driver::Seconds(double s) {
    if (s < 0) return Fail("s must be 0 or more");
    // RunSeconds is asked for game time, which stands still at scale 0, so the request is refused
    // before any frame runs.
    if (engine_.time().timeScale <= 0)
        return Fail("the game is paused (time scale 0): game time does not pass");
    engine_.RunSeconds(s, kStep);
    return FrameAnswer();
}

// Runs frames until the signal is raised, the frame limit is reached or the engine is asked to
// quit. An unknown name is refused at once, so a typing mistake does not cost the whole wait.
json Driver::Until(const std::string& signal, int maxFrames) {
    auto names = SignalRegistry::Names();
    if (std::find(names.begin(), names.end(), signal) == names.end())
        return Fail("unknown signal \"" + signal + "\"");
    awaited_ = signal;
    // Cleared before the first tick, so a signal raised before this command does not count. The
    // frame that raises it is finished before the loop stops, and a limit of 0 runs no frame and
    // fails.
    awaitedRaised_ = false;
    for (int i = 0; i < maxFrames && !engine_.quitRequested(); ++i) {
        engine_.Tick(kStep);
        if (awaitedRaised_) break;
    }
    // Stops the watcher from matching this name once the wait is over.
    awaited_.clear();
    if (awaitedRaised_) return FrameAnswer();
    json fail = Fail(signal + " was not raised within " + std::to_string(maxFrames) + " frames");
    fail["frame"] = engine_.time().frameCount;
    return fail;
}

// The part before the first slash names the scene and the rest is looked up inside it:
// "Main/Canvas/Play" searches scene "Main" for "Canvas/Play". A path with no slash names no object
// and gives null.
GameObject* Driver::FindByPath(const std::string& path) const {
    size_t slash = path.find('/');
    std::string sceneName = path.substr(0, slash);
    Scene* scene = engine_.scenes().GetSceneByName(sceneName);
    if (!scene || slash == std::string::npos) return nullptr;
    return scene->Find(path.substr(slash + 1));
}

json Driver::Find(const std::string& path) {
    GameObject* go = FindByPath(path);
    // A missing object is a normal answer here, so scripts can test for presence; Children and Tap
    // treat it as a failure.
    if (!go) return json{{"ok", true}, {"found", false}};
    json components = json::array();
    for (auto& c : go->components()) components.push_back(ComponentName(*c));
    json answer{
        {"ok", true}, {"found", true}, {"active", go->activeInHierarchy()}, {"components", components}};
    // The registered fields write straight into the answer and run last, so one that reuses a key
    // such as "active" replaces its value.
    for (auto& field : findFields_) field(*go, answer);
    return answer;
}

json Driver::Children(const std::string& path) {
    json names = json::array();
    size_t slash = path.find('/');
    // A path without a slash is a scene, whose children are its root objects.
    if (slash == std::string::npos) {
        Scene* scene = engine_.scenes().GetSceneByName(path);
        if (!scene) return Fail("no loaded scene \"" + path + "\"");
        for (GameObject* go : scene->GetRootGameObjects()) names.push_back(go->name());
    } else {
        GameObject* go = FindByPath(path);
        if (!go) return Fail("no object at \"" + path + "\"");
        for (Transform* t : go->transform().children()) names.push_back(t->gameObject().name());
    }
    return json{{"ok", true}, {"children", names}};
}

// Taps by sending pointer input at the object's screen point, not by calling the object. Down and
// up go into separate frames, so a tap costs two frames, and both use the point measured before
// the first one even if the object moves in between.
json Driver::Tap(const std::string& path) {
    GameObject* go = FindByPath(path);
    if (!go) return Fail("no object at \"" + path + "\"");
    if (!go->activeInHierarchy()) return Fail("\"" + path + "\" is not active");
    Vector2 at = Input::ScreenPointOf(*go);
    Input::QueuePointer({0, PointerPhase::Down, at});
    engine_.Tick(kStep);
    Input::QueuePointer({0, PointerPhase::Up, at});
    engine_.Tick(kStep);
    json answer = FrameAnswer();
    answer["x"] = at.x;
    answer["y"] = at.y;
    return answer;
}

json Driver::Pointer(const std::string& action, float x, float y) {
    PointerPhase phase;
    if (action == "down")
        phase = PointerPhase::Down;
    else if (action == "move")
        phase = PointerPhase::Move;
    else if (action == "up")
        phase = PointerPhase::Up;
    else
        return Fail("action must be \"down\", \"move\" or \"up\"");
    // Each call is one event and one frame, so a drag is a down, some moves and an up sent as
    // separate commands.
    Input::QueuePointer({0, phase, {x, y}});
    engine_.Tick(kStep);
    return FrameAnswer();
}

json Driver::KeyPress(const std::string& name) {
    static const std::pair<const char*, Key> kKeys[] = {
        {"Escape", Key::Escape}, {"Space", Key::Space}, {"F", Key::F},
        {"Enter", Key::Enter},   {"Tab", Key::Tab},     {"Backspace", Key::Backspace},
        {"Left", Key::Left},     {"Right", Key::Right}, {"Up", Key::Up},
        {"Down", Key::Down}};
    for (const auto& [keyName, key] : kKeys) {
        if (name != keyName) continue;
        // Press and release each get a frame of their own, so one key command advances the game by
        // two frames.
        Input::QueueKey({key, true});
        engine_.Tick(kStep);
        Input::QueueKey({key, false});
        engine_.Tick(kStep);
        return FrameAnswer();
    }
    return Fail("unknown key \"" + name +
                "\" (Escape, Space, F, Enter, Tab, Backspace, Left, Right, Up, Down)");
}

json Driver::State() {
    json scenes = json::array();
    for (auto& s : engine_.scenes().loadedScenes()) scenes.push_back(s->name());
    json answer{{"ok", true}, {"scenes", scenes}};
    // Readers run at the moment of asking, so the values match the last finished frame.
    for (auto& [name, read] : stateFields_) answer[name] = read();
    return answer;
}

// Works only with a manual clock. If a command has both "set" and "advance_s", "set" wins. A
// refused time leaves the clock where it was, and the answer reports the time read back from the
// clock.
json Driver::Clock(const json& cmd) {
    if (!clock_) return Fail("the wall clock is the real one; start with --now to drive it");
    if (cmd.contains("set")) {
        const std::string text = cmd["set"].get<std::string>();
        std::string why;
        auto t = ParseIso(text, &why);
        if (!t) return Fail("\"set\" " + text + " is refused: " + why);
        clock_->Set(*t);
    } else if (cmd.contains("advance_s")) {
        const double s = cmd["advance_s"].get<double>();
        auto t = AddSeconds(clock_->Now(), s);
        if (!t)
            return Fail("\"advance_s\" would move the clock past its range: " +
                        std::string(kWallClockRangeText));
        clock_->Set(*t);
    } else {
        return Fail("clock needs \"set\" or \"advance_s\"");
    }
    return json{{"ok", true}, {"now", FormatIsoUtc(clock_->Now())}};
}

}  // namespace lw
