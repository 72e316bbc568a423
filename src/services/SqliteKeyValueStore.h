#pragma once
// The key-value store of a real run: one SQLite database file in the data folder.
//
// Every write is one transaction in write-ahead-log mode, so a crash, a kill or a power cut in the middle
// of a write leaves either the previous value or the new one, never a torn mix.
//
// How soon a write is also safe from a power cut is a choice (see Durability). By default a write returns
// once it is in the log (well under a millisecond for the ~100 KB save document) and survives any crash
// of the game; a power cut can roll back writes made since the last Flush() or automatic checkpoint, each
// one whole. Syncing to the disk on every write costs an fsync per save, which on phone storage takes
// several milliseconds of a frame, and the save system writes up to once a second. So the game flushes
// at the moments that matter (a completed level, going to the background) instead.
//
// A file that is not a database or is damaged is never deleted: it is moved aside to
// "<file>.corrupt-<UTC time>" (with its -wal and -shm files), one error is logged, and a fresh database
// takes its place so the game still runs. A file that cannot be opened for writing for another reason (a
// read-only folder, a full disk, another running copy of the game holding it locked past a few retries)
// is left alone: what it holds is read, when it can be read, so the run goes on from the saved game; this
// run's writes are kept in memory, and every few seconds a write tries the file again. Once it can be
// written, everything this run changed is written there and the store is back to normal. Each stretch of
// failing writes logs one error line, not one per write.

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "services/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lw {

class SqliteKeyValueStore final : public KeyValueStore {
public:
    enum class Durability {
        // Safe from crashes at once, from power cuts after Flush() or an automatic checkpoint.
        UntilFlush,
        // Synced to the disk before every write returns.
        EveryWrite,
    };

    // How long a store in memory waits between tries of its file.
    static constexpr std::chrono::milliseconds kRetryEvery{5000};

    // How the store waits for a file another connection holds locked.
    struct Waits {
        // SQLite's own wait on a locked file, for every statement and every opening.
        std::chrono::milliseconds busy{1000};
        // Openings tried before the run goes on in memory (opening can meet a lock the busy wait does
        // not cover: two copies setting up a fresh file at once), and the pause between two of them.
        int openAttempts = 4;
        std::chrono::milliseconds openPause{250};
        // How long a store in memory waits between tries of its file.
        std::chrono::milliseconds retryEvery = kRetryEvery;
        // Takes the pause between two openings; null sleeps this thread (a test passes its own).
        std::function<void(std::chrono::milliseconds)> pause;
    };

    // Opens or creates the database at `file`, creating missing parent folders.
    explicit SqliteKeyValueStore(std::filesystem::path file, Durability durability = Durability::UntilFlush);
    SqliteKeyValueStore(std::filesystem::path file, Durability durability, Waits waits);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    std::optional<std::string> GetString(std::string_view key) const override;
    std::optional<int64_t> GetInt(std::string_view key) const override;
    bool HasKey(std::string_view key) const override;

    bool SetString(std::string_view key, std::string_view value) override;
    bool SetInt(std::string_view key, int64_t value) override;
    bool SetStrings(const StringEntries& entries) override;
    bool DeleteKey(std::string_view key) override;
    // Checkpoints the log into the database file and syncs both.
    bool Flush() override;

    const std::filesystem::path& file() const { return file_; }
    // False when the file could not be written and this run's values live in memory only (for now).
    bool isPersistent() const { return persistent_; }
    bool keepsWrites() const override { return persistent_ && !writesFailing_; }
    // Where a damaged file found at opening was moved; empty when there was none.
    const std::filesystem::path& movedAsideTo() const { return movedAsideTo_; }

private:
    enum class OpenResult { Ok, Damaged, Failed };

    OpenResult Open(const std::string& target, std::string& error);
    // Open with a few retries while another connection holds the file locked.
    OpenResult OpenRetryingLocks(std::string& error);
    void Close();
    void OpenInMemory();
    // Copies what the file holds into the store in memory, reading it without writing.
    bool ReadFileInto(std::string& error);
    // A store in memory tries its file again (at most every waits.retryEvery); true once it is persistent.
    bool TryFileAgain();
    void NoteWrite(std::string_view key);

    bool BindKey(sqlite3_stmt* statement, std::string_view key) const;
    bool BindText(sqlite3_stmt* statement, int index, std::string_view text) const;
    // Steps a bound write statement once and resets it; logs and returns false on failure.
    bool Step(sqlite3_stmt* statement, std::string_view what, std::string_view key);
    void LogFailure(std::string_view what, std::string_view key) const;
    // Logs the first failing write of a stretch only.
    void LogWriteFailure(std::string_view what, std::string_view key);
    // Binds `key` to a read statement and steps it once: SQLITE_ROW when a row came; any failure (no database
    // included) is logged. The caller holds a StatementUse around it while it reads the row.
    int StepRead(sqlite3_stmt* statement, std::string_view key) const;

    std::filesystem::path file_;
    std::string label_;  // how log lines name this store
    Durability durability_;
    Waits waits_;
    bool persistent_ = false;
    bool writesFailing_ = false;  // the last write failed; the next failure logs nothing
    bool lastOpenWasLocked_ = false;
    std::chrono::steady_clock::time_point nextTry_{};
    std::set<std::string, std::less<>> changedInMemory_;  // keys written (or deleted) while in memory
    std::filesystem::path movedAsideTo_;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace lw
