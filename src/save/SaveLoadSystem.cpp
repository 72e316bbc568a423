#include "save/SaveLoadSystem.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "save/SaveDocumentJson.h"
#include "services/KeyValueStore.h"

namespace lw {

namespace {
// Where a stored text that could not be read (whole or in part) is kept, followed by the UTC time of the
// load that found it, so that a second bad load never overwrites the first copy.
constexpr std::string_view kUnreadablePrefix = "Data.unreadable.";
constexpr std::string_view kPartlyReadPrefix = "Data.partly-read.";
constexpr size_t kProblemsListed = 8;
}  // namespace

void detail::RequestSaveFromStoredValue() {
    if (SaveLoadSystem* system = SaveLoadSystem::Instance()) system->Save();
}

SaveLoadSystem::SaveLoadSystem(std::shared_ptr<KeyValueStore> store) : store_(std::move(store)) {}

SaveLoadSystem::~SaveLoadSystem() = default;

void SaveLoadSystem::SetStore(std::shared_ptr<KeyValueStore> store) {
    if (awoken_) {
        Log::Error("save system: a key-value store was given after the save was loaded; it is not used");
        return;
    }
    store_ = std::move(store);
}

void SaveLoadSystem::Awake() {
    awoken_ = true;
    if (!instance_) instance_ = this;
    Engine& engine = Engine::Get();
    // Design decision: a save asked for in the last window before the game closes would otherwise be
    // lost (the window never ends), so quitting and going to the background write it at once, and every
    // request from then on is written at once too: other listeners of the same events store their quit
    // times after this one may have run.
    engine.onQuit.Add(
        [this] {
            quitting_ = true;
            WritePendingNow();
        },
        this);
    engine.onApplicationPause.Add(
        [this](bool paused) {
            inBackground_ = paused;
            if (paused) WritePendingNow();
        },
        this);
    Load();
}

void SaveLoadSystem::Load() {
    auto document = std::make_unique<SaveLoadData>();
    if (!store_) {
        Log::Error("save system: no key-value store was given; this run starts a new game and keeps nothing");
        Data = std::move(document);
        return;
    }
    std::string text;
    if (auto stored = store_->GetString(DataKey)) {
        text = std::move(*stored);
    } else if (auto number = store_->GetInt(DataKey)) {
        // Not a document in any version of the game, but still someone's data: keep it like a bad text.
        text = std::to_string(*number);
    }
    if (text.empty()) {
        Data = std::move(document);
        return;
    }

    SaveDocumentJson::ReadResult result = SaveDocumentJson::Read(text, *document);
    if (!result.readable) {
        // Design decision: a stored text that cannot be read is never thrown away or silently replaced.
        // It is kept under a key of its own before "Data" is written again, and the run starts a new game.
        KeepAside(std::move(text), kUnreadablePrefix);
        Log::Error("save system: the saved game under \"" + std::string(DataKey) + "\" could not be read (" +
                   result.error + "); " +
                   (keptAsidePending_ ? "it stays there until it can be kept under \"" + keptAsideKey_ + "\""
                                      : "it was kept under \"" + keptAsideKey_ + "\"") +
                   " and a new game was started");
        Data = std::make_unique<SaveLoadData>();
        return;
    }
    if (!result.problems.empty()) {
        // Design decision: values of the wrong type keep their defaults so the rest of the save still
        // loads; the text as found is kept aside, since the next save writes those defaults.
        KeepAside(std::move(text), kPartlyReadPrefix);
        std::string line =
            "save system: " + std::to_string(result.problems.size()) +
            " saved value(s) could not be read and start from their defaults (the saved text " +
            (keptAsidePending_ ? "will be kept under \"" : "was kept under \"") + keptAsideKey_ + "\"): ";
        for (size_t i = 0; i < result.problems.size() && i < kProblemsListed; ++i) {
            if (i) line += "; ";
            line += result.problems[i];
        }
        if (result.problems.size() > kProblemsListed) line += "; ...";
        Log::Warning(line);
    }
    Data = std::move(document);
}

void SaveLoadSystem::KeepAside(std::string text, std::string_view prefix) {
    keptAsideKey_ = UnusedKey(prefix);
    if (store_->SetStrings({{keptAsideKey_, text}})) return;
    // The next successful save writes it in the same atomic write as "Data", so "Data" never changes
    // before the old text is safe.
    keptAsideText_ = std::move(text);
    keptAsidePending_ = true;
}

std::string SaveLoadSystem::UnusedKey(std::string_view prefix) const {
    const DateTime now = DateTime::FromWallTime(Engine::Get().clock().Now(), 0);
    const DateTime utc = DateTime::FromTicks(now.ticks() - now.subsecondTicks(), DateTime::Kind::Utc);
    const std::string base = std::string(prefix) + utc.ToIsoString();
    std::string key = base;
    for (int n = 2; store_->HasKey(key); ++n) key = base + "-" + std::to_string(n);
    return key;
}

void SaveLoadSystem::Save() {
    if (delay > 0 && !WriteAtOnce())
        needSave = true;
    else
        SaveData();
}

bool SaveLoadSystem::SaveData() {
    if (!Data || !store_) return false;
    KeyValueStore::StringEntries entries;
    if (keptAsidePending_) entries.emplace_back(keptAsideKey_, keptAsideText_);
    entries.emplace_back(std::string(DataKey), SaveDocumentJson::Write(*Data));
    const bool written = store_->SetStrings(entries);
    if (written) {
        needSave = false;
        if (keptAsidePending_) {
            keptAsidePending_ = false;
            keptAsideText_.clear();
            Log::Info("save system: the saved text found at load was kept under \"" + keptAsideKey_ + "\"");
        }
        if (failing_) Log::Info("save system: saving works again");
        failing_ = false;
        if (WriteAtOnce()) store_->Flush();
    } else {
        // The store has logged the failure itself; say once what it means for the game.
        needSave = true;
        if (!failing_)
            Log::Error("save system: the game could not be saved; it tries again as the window closes");
        failing_ = true;
    }
    OpenWindow();
    return written;
}

bool SaveLoadSystem::ProgressKept() const {
    return store_ && store_->keepsWrites() && !failing_;
}

void SaveLoadSystem::OpenWindow() {
    // Design decision: one window at a time. A save written while a window is open restarts the window
    // rather than running a second one beside it, which would make the first close early.
    delay = saveDelay > 0 ? saveDelay : 0.0f;
    windowFrame_ = Time::frameCount();
    SetUpdating(delay > 0);
}

void SaveLoadSystem::Update() {
    if (!(delay > 0)) return SetUpdating(false);     // till the next window opens (OpenWindow)
    if (Time::frameCount() == windowFrame_) return;  // the window counts from the next frame on
    delay -= Time::deltaTime();
    if (delay > 0) return;
    delay = 0;
    if (needSave) SaveData();
}

void SaveLoadSystem::WritePendingNow() {
    if (needSave)
        SaveData();
    else if (store_)
        store_->Flush();
}

void SaveLoadSystem::OnDestroy() {
    if (!awoken_) return;
    if (Engine* engine = Engine::TryGet()) {
        engine->onQuit.RemoveByKey(this);
        engine->onApplicationPause.RemoveByKey(this);
    }
    // The main scene goes only when the game ends; what is still waiting for the window goes with it.
    if (needSave) SaveData();
}

}  // namespace lw
