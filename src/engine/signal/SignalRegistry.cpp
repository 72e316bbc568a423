/*
 * Connects watchers and signals whichever comes first: Watch attaches a new watcher to the signals
 * known so far and stores it, so that Register can attach it to later ones. The shared state is
 * created on first use.
 */
#include "engine/signal/SignalRegistry.h"

#include <algorithm>

namespace lw {

SignalRegistry::Registry& SignalRegistry::State() {
    static Registry registry;
    return registry;
}

void SignalRegistry::Watch(const void* key, Watcher watcher) {
    auto& s = State();
    for (auto& e : s.entries) e.attach(watcher, key);
    s.watchers.emplace_back(key, std::move(watcher));
}

void SignalRegistry::Unwatch(const void* key) {
    auto& s = State();
    for (auto& e : s.entries) e.detach(key);
    std::erase_if(s.watchers, [key](auto& p) { return p.first == key; });
}

void SignalRegistry::Reattach(const void* key) {
    auto& s = State();
    for (auto& [k, w] : s.watchers) {
        if (k != key) continue;
        for (auto& e : s.entries) {
            // Detached first, so that a signal which kept its listener does not report each raise
            // twice.
            e.detach(key);
            e.attach(w, key);
        }
    }
}

std::vector<std::string> SignalRegistry::Names() {
    std::vector<std::string> names;
    for (auto& e : State().entries) names.push_back(e.name);
    return names;
}

}  // namespace lw
