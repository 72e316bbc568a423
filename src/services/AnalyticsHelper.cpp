/*
 * Turns a level's start, win and loss into progression events, named after a counter that lives in
 * the key-value store. LevelWasStarted links the calls: StartLevel raises it, and CompleteLevel or
 * FailLevel sends its event only while it is up, then lowers it. A second win or loss for the same
 * start therefore does nothing.
 */
#include "services/AnalyticsHelper.h"

#include "engine/core/Log.h"
#include "services/AnalyticsService.h"
#include "services/KeyValueStore.h"

namespace lw {

namespace {

// Held as a plain pointer and not deleted here, so the store must outlive its use or be replaced
// through SetStore or Reset.
KeyValueStore*& store() {
    static KeyValueStore* s = nullptr;
    return s;
}

void DebugLine(const std::string& line) {
    Log::Info("[Analytics] " + line);
}

}  // namespace

void AnalyticsHelper::SetStore(KeyValueStore* s) {
    store() = s;
}

void AnalyticsHelper::Init() {
    AnalyticsService::InitializeGameAnalytics();
    if (AnalyticsService::IsSocialInitialized())
        AnalyticsService::ActivateApp();
    else
        AnalyticsService::InitSocial([] { AnalyticsService::ActivateApp(); });
    DebugLine("Init");
}

void AnalyticsHelper::StartLevel() {
    LevelWasStarted = true;
    const std::string name = GetCurrentLevelName();
    DebugLine("StartLevel " + name);
    AnalyticsService::AddProgressionEvent(ProgressionStatus::Start, "Game", name);
}

void AnalyticsHelper::CompleteLevel() {
    if (!LevelWasStarted) return;
    DebugLine("CompleteLevel");
    // Sent before the increment because the name is read from the counter: with 7 stored, this
    // reports Level_7 and the next start reports Level_8.
    AnalyticsService::AddProgressionEvent(ProgressionStatus::Complete, "Game", GetCurrentLevelName());
    IncrementLevel();
    LevelWasStarted = false;
}

void AnalyticsHelper::FailLevel() {
    if (!LevelWasStarted) return;
    DebugLine("FailLevel");
    AnalyticsService::AddProgressionEvent(ProgressionStatus::Fail, "Game", GetCurrentLevelName());
    // The counter stays as it is, so another try at the level reports the same name.
    LevelWasStarted = false;
}

int AnalyticsHelper::GetCurrentLevelIndex() {
    KeyValueStore* s = store();
    if (!s) return 1;
    std::optional<int64_t> value = s->GetInt(kLevelKey);
    return value ? static_cast<int>(*value) : 1;
}

std::string AnalyticsHelper::GetCurrentLevelName() {
    return "Level_" + std::to_string(GetCurrentLevelIndex());
}

void AnalyticsHelper::IncrementLevel() {
    KeyValueStore* s = store();
    if (!s) return;
    // Flushed at once: the counter must not fall back after a crash and report a level twice.
    if (s->SetInt(kLevelKey, GetCurrentLevelIndex() + 1)) s->Flush();
}

void AnalyticsHelper::Reset() {
    store() = nullptr;
    LevelWasStarted = false;
}

}  // namespace lw
