/*
 * Holds the scheduled notices in one process-wide state, mirrors them as JSON into the store, and
 * turns the due ones into shown records. Configure clears the state, loads what the store kept
 * and, when an engine is running, hooks Update into the end of its frames. Scheduling and
 * cancelling edit the list in memory and then write the whole of it back. Update first settles the
 * list and stores it, and only then shows, records and announces what was due.
 */
#include "services/LocalNotificationService.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RecentRecords.h"
#include "services/KeyValueStore.h"

namespace lw {

namespace {

using json = nlohmann::json;

struct State {
    LocalNotificationService::Config config;
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
    RecentRecords<ShownNotification> shown{LocalNotificationService::kMaxShownRecords};
    Signal<const ShownNotification&> onShown;
    int nextId = 1;
    // Compared with the running engine before use, so that a hook is taken off only the engine it
    // was added to.
    Engine* hookedEngine = nullptr;
    ListenerToken hook;
};

State& state() {
    static State s;
    return s;
}

int64_t Ms(WallTime t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

WallTime FromMs(int64_t ms) {
    return WallTime(std::chrono::duration_cast<WallTime::duration>(std::chrono::milliseconds(ms)));
}

// Rewrites the whole document on each change, including the next id, so that ids go on counting
// after a restart instead of being handed out again. Without a store the schedule lives in memory
// only.
void Keep() {
    State& s = state();
    if (!s.config.store) return;
    json list = json::array();
    for (const ScheduledNotification& n : s.scheduled)
        list.push_back({{"id", n.id},
                        {"channel", n.channel},
                        {"title", n.title},
                        {"text", n.text},
                        {"fire_ms", Ms(n.fireTime)},
                        {"repeat_s", n.repeatInterval.count()}});
    s.config.store->SetString(LocalNotificationService::kStoreKey,
                              json{{"next_id", s.nextId}, {"scheduled", list}}.dump());
}

// What an earlier run kept; entries that do not read are dropped.
void Restore() {
    State& s = state();
    if (!s.config.store) return;
    std::optional<std::string> text = s.config.store->GetString(LocalNotificationService::kStoreKey);
    if (!text) return;
    // The false argument turns parse exceptions off: malformed text yields a discarded value,
    // which the object check below rejects.
    const json kept = json::parse(*text, nullptr, false);
    if (!kept.is_object()) return;
    // The floor of 1 keeps 0 from being handed out, since Cancel takes 0 to mean no notice.
    if (auto n = kept.find("next_id"); n != kept.end() && n->is_number_integer())
        s.nextId = std::max(1, n->get<int>());
    auto list = kept.find("scheduled");
    if (list == kept.end() || !list->is_array()) return;
    for (const json& e : *list) {
        if (!e.is_object()) continue;
        ScheduledNotification n;
        n.id = e.value("id", 0);
        n.channel = e.value("channel", "");
        n.title = e.value("title", "");
        n.text = e.value("text", "");
        n.fireTime = FromMs(e.value("fire_ms", int64_t{0}));
        // A negative interval becomes 0, which makes the notice a one-time one; Update divides by
        // the interval only when it is above 0.
        n.repeatInterval = std::chrono::seconds(std::max<int64_t>(0, e.value("repeat_s", int64_t{0})));
        // An entry without an id reads as 0 and is dropped. The counter is also pushed past each
        // restored id: with a next_id of 3 and a kept notice 7, the next one scheduled gets 8.
        if (n.id > 0) s.scheduled.push_back(std::move(n)), s.nextId = std::max(s.nextId, n.id + 1);
    }
}

}  // namespace

// The order matters: Reset takes off the earlier hook and empties the lists before anything is
// loaded, and the config must be in place before Restore, which reads the store from it.
void LocalNotificationService::Configure(Config config) {
    Reset();
    State& s = state();
    s.config = std::move(config);
    Restore();
    if (Engine* engine = Engine::TryGet()) {
        s.hookedEngine = engine;
        s.hook = engine->AddFrameHook(FrameStage::EndFrame, [] {
            if (Engine* e = Engine::TryGet()) Update(e->clock().Now());
        });
    }
}

// Clears memory only. The stored document is not touched, so configuring again with the same store
// brings its notices back. Listeners of onShown are removed too and have to be connected again.
void LocalNotificationService::Reset() {
    State& s = state();
    if (s.hookedEngine && Engine::TryGet() == s.hookedEngine)
        s.hookedEngine->RemoveFrameHook(FrameStage::EndFrame, s.hook);
    s.config = {};
    s.channels.clear();
    s.scheduled.clear();
    s.shown.Clear();
    s.onShown.RemoveAll();
    s.nextId = 1;
    s.hookedEngine = nullptr;
}

void LocalNotificationService::RegisterChannel(NotificationChannel channel) {
    State& s = state();
    // Registering an id again replaces the earlier channel and moves it to the end of the list.
    std::erase_if(s.channels, [&](const NotificationChannel& c) { return c.id == channel.id; });
    s.channels.push_back(std::move(channel));
}

std::vector<NotificationChannel> LocalNotificationService::channels() {
    return state().channels;
}

int LocalNotificationService::Schedule(ScheduledNotification notice) {
    State& s = state();
    // Whatever id the caller filled in is overwritten here.
    notice.id = s.nextId++;
    s.scheduled.push_back(notice);
    Keep();
    return notice.id;
}

void LocalNotificationService::Cancel(int id) {
    if (id == 0) return;
    State& s = state();
    // The store is written only when a notice was really removed.
    if (std::erase_if(s.scheduled, [id](const ScheduledNotification& n) { return n.id == id; })) Keep();
}

void LocalNotificationService::CancelAll() {
    State& s = state();
    s.scheduled.clear();
    Keep();
}

std::vector<ScheduledNotification> LocalNotificationService::scheduled() {
    return state().scheduled;
}

std::vector<ShownNotification> LocalNotificationService::TakeShown(size_t* dropped) {
    return state().shown.Take(dropped);
}

Signal<const ShownNotification&>& LocalNotificationService::onShown() {
    return state().onShown;
}

void LocalNotificationService::Update(WallTime now) {
    State& s = state();
    // Due notices are copied out and handled after the walk, so an onShown listener may schedule
    // or cancel without upsetting the iteration over the list.
    std::vector<ScheduledNotification> due;
    bool changed = false;
    for (auto it = s.scheduled.begin(); it != s.scheduled.end();) {
        if (it->fireTime > now) {
            ++it;
            continue;
        }
        // Copied before the fire time moves on, so the shown record carries the moment the notice
        // was due.
        due.push_back(*it);
        changed = true;
        if (it->repeatInterval.count() > 0) {
            // A repeating notice shows once for the moments it missed, then waits for its next one.
            const auto missed = (now - it->fireTime) / it->repeatInterval;
            // Fire time 100 s, interval 60 s, now 250 s: missed is 2, so the time moves by 180 s
            // to 280 s. The extra one puts the result after now even when the notice is exactly on
            // time.
            it->fireTime += it->repeatInterval * (missed + 1);
            ++it;
        } else {
            it = s.scheduled.erase(it);
        }
    }
    // Stored before anything is shown, so a one-time notice has already left the kept list when
    // listeners run.
    if (changed) Keep();
    for (const ScheduledNotification& notice : due) {
        ShownNotification shown{notice, now, s.config.desktop && s.config.desktop->Show(notice)};
        s.shown.Add(shown);
        s.onShown.Invoke(shown);
    }
}

}  // namespace lw
