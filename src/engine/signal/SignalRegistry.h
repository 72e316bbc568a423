#pragma once
// Game-wide signals registered under their names ("GameC.onLevelLoad") so that tools can watch them: the
// driver records every raise with its frame and arguments. Registering costs nothing until a watcher is
// attached; a watcher attached later also sees signals registered after it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/signal/Signal.h"

namespace lw {

// How a signal argument is shown to a watcher. Overload SignalArgToJson for game types that matter.
inline nlohmann::json SignalArgToJson(bool v) {
    return v;
}
inline nlohmann::json SignalArgToJson(int v) {
    return v;
}
inline nlohmann::json SignalArgToJson(float v) {
    return v;
}
inline nlohmann::json SignalArgToJson(double v) {
    return v;
}
inline nlohmann::json SignalArgToJson(const std::string& v) {
    return v;
}
template <class T>
nlohmann::json SignalArgToJson(const T& v) {
    if constexpr (std::is_enum_v<T>)
        return static_cast<int>(v);
    else
        return nullptr;
}

class SignalRegistry {
public:
    using Watcher = std::function<void(const std::string& name, nlohmann::json args)>;

    template <class... A>
    static void Register(std::string name, Signal<A...>& signal) {
        Entry e;
        e.name = std::move(name);
        e.attach = [&signal, n = e.name](const Watcher& w, const void* key) {
            signal.Add([w, n](A... args) { w(n, nlohmann::json::array({SignalArgToJson(args)...})); }, key);
        };
        e.detach = [&signal](const void* key) { signal.RemoveByKey(key); };
        auto& s = State();
        for (auto& [key, w] : s.watchers) e.attach(w, key);
        s.entries.push_back(std::move(e));
    }

    // Listens to every registered signal; `key` removes the watcher again. Signals that drop all their
    // listeners (their owner was destroyed) are attached again by Reattach.
    static void Watch(const void* key, Watcher watcher);
    static void Unwatch(const void* key);
    static void Reattach(const void* key);
    static std::vector<std::string> Names();

private:
    struct Entry {
        std::string name;
        std::function<void(const Watcher&, const void*)> attach;
        std::function<void(const void*)> detach;
    };
    struct Registry {
        std::vector<Entry> entries;
        std::vector<std::pair<const void*, Watcher>> watchers;
    };
    static Registry& State();
};

}  // namespace lw
