/*
 * Keeps text and integer values in one SQLite table and goes on working in memory when the file
 * cannot be used. The constructor opens the file, moves a damaged one aside for a fresh start, or
 * falls back to an in-memory database filled from whatever can be read. While in memory,
 * successful writes note their keys, and every so often a write first tries the file again and
 * carries those changes over. Open() and Close() own the connection and its prepared statements as
 * one set, and the reads and writes share these statements, so each use must leave them reset and
 * unbound.
 */
#include "services/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace lw {

namespace fs = std::filesystem;

namespace {

constexpr const char* kInMemory = ":memory:";

// The value column has no declared type, so SQLite keeps each value as it was bound: TEXT or INTEGER.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
constexpr const char* kGet = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kHas = "SELECT 1 FROM kv WHERE key = ?1";
// Inserts or overwrites in one statement, so a caller need not know whether the key exists; the
// new value may also be of the other type.
constexpr const char* kSet =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM kv WHERE key = ?1";

// The low byte of an extended SQLite code is its primary code. For example 779, a corrupt index,
// gives 779 & 0xFF = 11, which is SQLITE_CORRUPT.
bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs one fixed statement to its end; `firstText` receives the first column of the first row.
int RunFixed(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    // Later rows are stepped over and ignored, so the statement runs to its end and an error after
    // the first row is still returned.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (first && firstText) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            *firstText = text ? text : "";
        }
        first = false;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// UTC with no colons, as in 20300102T030405Z, which is fit for a file name and sorts by time.
std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// Renames a damaged database and its side files out of the way, keeping every byte for a later look.
// Returns the new name of the database file, or an empty path with `error` set.
fs::path MoveAside(const fs::path& file, std::string& error) {
    std::error_code ec;
    const std::string base = ".corrupt-" + UtcStamp();
    fs::path target;
    // The first try has no number, then come "-2", "-3" and so on up to "-100", so that several
    // moves within one second do not overwrite each other.
    for (int n = 1;; ++n) {
        target = WithSuffix(file, n == 1 ? base : base + "-" + std::to_string(n));
        // Looks at the name itself without following links, so a dangling symbolic link also
        // counts as taken.
        if (!fs::exists(fs::symlink_status(target, ec))) break;
        if (n == 100) {
            error = "no free name to move it to";
            return {};
        }
    }
    // The database goes first. If it cannot be moved, its side files are left where they are and
    // still belong to it.
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // A stale log next to a fresh database would be replayed into it, so the side files go too.
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        const fs::path from = WithSuffix(file, side);
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, WithSuffix(target, side), ec);
        if (ec)
            Log::Warning("key-value store " + file.string() + ": could not move " + from.string() +
                         " aside: " + ec.message());
    }
    return target;
}

// Puts a statement back to its unbound, ready state when a read is done with it.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        if (!statement_) return;  // no database: nothing was prepared
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(fs::path file, Durability durability)
    : SqliteKeyValueStore(std::move(file), durability, Waits{}) {}

SqliteKeyValueStore::SqliteKeyValueStore(fs::path file, Durability durability, Waits waits)
    : file_(std::move(file)), label_(file_.string()), durability_(durability), waits_(std::move(waits)) {
    std::string error;
    std::error_code ec;
    // A bare file name has no parent path, and then there is no folder to create.
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    if (ec) {
        error = "cannot create folder " + file_.parent_path().string() + ": " + ec.message();
    } else {
        OpenResult result = OpenRetryingLocks(error);
        if (result == OpenResult::Damaged) {
            // The connection must be gone before the files are renamed, or it would keep working
            // on the moved file.
            Close();
            std::string moveError;
            movedAsideTo_ = MoveAside(file_, moveError);
            if (movedAsideTo_.empty()) {
                error += "; could not move it aside: " + moveError;
            } else {
                std::string freshError;
                result = Open(file_.string(), freshError);
                if (result == OpenResult::Ok) {
                    Log::Error("key-value store " + label_ + ": not a usable database (" + error +
                               "); moved it to " + movedAsideTo_.string() + " and started a fresh one");
                    // A fresh database after damage counts as persistent: writes go to the new
                    // file, and the old values are only in the one moved aside.
                    persistent_ = true;
                    return;
                }
                error +=
                    "; moved it to " + movedAsideTo_.string() + ", but a fresh one failed too: " + freshError;
            }
        }
        if (result == OpenResult::Ok) {
            persistent_ = true;
            return;
        }
    }
    // Drops what a failed Open() left behind, since the handle and some statements may already
    // exist. The in-memory database must be open before the file is read, because the rows are
    // inserted through its set_ statement.
    Close();
    OpenInMemory();
    std::string readError;
    const bool read = ReadFileInto(readError);
    Log::Error("key-value store " + label_ + ": cannot write to it (" + error + "); " +
               (read ? "the values it holds were read, and " : "") +
               "this run keeps its changes in memory and writes them to it as soon as it can");
    // The steady clock is used, so changing the system time neither hastens nor delays the next
    // try.
    nextTry_ = std::chrono::steady_clock::now() + waits_.retryEvery;
}

// Only a lock is worth waiting for, so damage and other failures end the loop at once. With 3
// attempts there are at most 2 pauses, since none comes before the first. At least one attempt is
// made even when the setting is 0 or negative.
SqliteKeyValueStore::OpenResult SqliteKeyValueStore::OpenRetryingLocks(std::string& error) {
    OpenResult result = OpenResult::Failed;
    for (int attempt = 0; attempt < std::max(waits_.openAttempts, 1); ++attempt) {
        if (attempt > 0) {
            // A supplied pause function replaces the real sleep, so the waiting can be driven from
            // outside.
            if (waits_.pause)
                waits_.pause(waits_.openPause);
            else
                std::this_thread::sleep_for(waits_.openPause);
        }
        result = Open(file_.string(), error);
        if (result != OpenResult::Failed || !lastOpenWasLocked_) break;
        Close();
    }
    return result;
}

// Copies the file's rows into the in-memory database. It does not go through NoteWrite(), so these
// values do not count as changes of this run and are not written back later.
bool SqliteKeyValueStore::ReadFileInto(std::string& error) {
    std::error_code ec;
    if (!db_ || !fs::is_regular_file(file_, ec)) return false;
    // Read-only first; a file whose folder forbids even the lock files is read as it stands.
    sqlite3* file = nullptr;
    bool opened = false;
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        const std::string uri = "file:" + file_.string() + query;
        // Opening alone reads nothing from the file. Counting the rows proves that the table is
        // there and readable before this way of opening is accepted.
        if (sqlite3_open_v2(uri.c_str(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
                SQLITE_OK &&
            RunFixed(file, "SELECT count(*) FROM kv") == SQLITE_OK) {
            opened = true;
            break;
        }
        // The message belongs to the handle and has to be copied before closing. A failed open
        // usually still yields a handle, which must be closed too.
        error = file ? sqlite3_errmsg(file) : "cannot open it";
        sqlite3_close_v2(file);
        file = nullptr;
    }
    if (!opened) return false;
    sqlite3_stmt* rows = nullptr;
    bool ok = sqlite3_prepare_v2(file, "SELECT key, value FROM kv", -1, &rows, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(rows) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        if (!key) continue;
        // The value is bound as it is stored, so an integer stays an integer and GetInt() finds it
        // again.
        ok = sqlite3_bind_text64(set_, 1, key, static_cast<sqlite3_uint64>(sqlite3_column_bytes(rows, 0)),
                                 SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK &&
             sqlite3_bind_value(set_, 2, sqlite3_column_value(rows, 1)) == SQLITE_OK &&
             sqlite3_step(set_) == SQLITE_DONE;
        sqlite3_reset(set_);
        sqlite3_clear_bindings(set_);
    }
    sqlite3_finalize(rows);
    sqlite3_close_v2(file);
    return ok;
}

// Tries to move an in-memory run back to the file and returns whether the store is persistent
// afterwards. Writes call it before they touch db_ or a statement, because it can replace all of
// them. It does nothing when the file is already in use, when no database is open, or before
// nextTry_.
bool SqliteKeyValueStore::TryFileAgain() {
    const auto now = std::chrono::steady_clock::now();
    if (persistent_ || !db_ || now < nextTry_) return persistent_;
    // Set before the attempt, so a failing one also waits out the full interval and does not slow
    // down every write.
    nextTry_ = now + waits_.retryEvery;

    // What this run holds, so that it can go back into memory if the file still cannot be written.
    struct Row {
        std::string key;
        std::optional<std::string> text;
        std::optional<int64_t> number;
    };
    std::vector<Row> rows;
    {
        sqlite3_stmt* all = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key FROM kv", -1, &all, nullptr) != SQLITE_OK) return false;
        while (sqlite3_step(all) == SQLITE_ROW)
            rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(all, 0)), {}, {}});
        sqlite3_finalize(all);
    }
    // Read in a second pass through the normal getters, so each value ends up in the field of its
    // stored type.
    for (Row& row : rows) {
        row.text = GetString(row.key);
        if (!row.text) row.number = GetInt(row.key);
    }
    auto find = [&rows](const std::string& key) -> const Row* {
        for (const Row& row : rows)
            if (row.key == key) return &row;
        return nullptr;
    };

    // Closing discards the in-memory database; from here until the reopening, rows holds the only
    // copy of its values.
    Close();
    std::string error;
    // All changes go into one transaction, so the file gets either every one of them or none.
    bool written =
        Open(file_.string(), error) == OpenResult::Ok && Step(begin_, "start writing", "the changes");
    // Only keys changed during this run are written. Others keep what the file holds, which may be
    // newer than the copy read at the start, or may never have been readable.
    for (auto it = changedInMemory_.begin(); written && it != changedInMemory_.end(); ++it) {
        const Row* row = find(*it);
        // A changed key that is no longer in memory was deleted during this run, so it is deleted
        // in the file too.
        if (!row) {
            written = BindKey(delete_, *it) && Step(delete_, "delete", *it);
        } else if (row->text) {
            written = BindKey(set_, *it) && BindText(set_, 2, *row->text) && Step(set_, "write", *it);
        } else {
            written = BindKey(set_, *it) &&
                      sqlite3_bind_int64(set_, 2, row->number.value_or(0)) == SQLITE_OK &&
                      Step(set_, "write", *it);
        }
    }
    written = written && Step(commit_, "commit", "the changes");
    if (written) {
        persistent_ = true;
        writesFailing_ = false;
        // Forgotten only after the commit. On failure the list stays, and the next try writes the
        // same keys again.
        changedInMemory_.clear();
        Log::Info("key-value store " + label_ +
                  ": it can be written again; this run's changes are in it now");
        return true;
    }
    // Closing also ends a transaction that was begun but not committed, so nothing half-written
    // remains in the file.
    Close();
    OpenInMemory();
    // Puts the values back without NoteWrite(): the keys changed earlier are still listed, and the
    // others must not be added.
    for (const Row& row : rows) {
        if (row.text) {
            BindKey(set_, row.key) && BindText(set_, 2, *row.text) && Step(set_, "keep", row.key);
        } else if (row.number) {
            BindKey(set_, row.key) &&
                sqlite3_bind_int64(set_, 2, *row.number) == SQLITE_OK&& Step(set_, "keep", row.key);
        }
    }
    return false;
}

// To be called only after a write has succeeded. It records the key for a later move to the file,
// and ends a stretch of failures so that the next one is logged again.
void SqliteKeyValueStore::NoteWrite(std::string_view key) {
    if (!persistent_) changedInMemory_.emplace(key);
    if (writesFailing_) {
        writesFailing_ = false;
        Log::Info("key-value store " + label_ + ": writes work again");
    }
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    Close();
}

// Opens the target, checks it and prepares every statement. On any result but Ok the connection
// and some statements may be left behind, and the caller must call Close() before opening again.
SqliteKeyValueStore::OpenResult SqliteKeyValueStore::Open(const std::string& target, std::string& error) {
    auto fail = [&](int code) {
        // The handle's message is the more precise one; without a handle, as when memory runs out,
        // only the general text for the code is left.
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        const int primary = (db_ ? sqlite3_extended_errcode(db_) : code) & 0xFF;
        // Extended codes are cut to their primary code here as well: 517, a busy snapshot, gives
        // 517 & 0xFF = 5, which is SQLITE_BUSY.
        lastOpenWasLocked_ = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    lastOpenWasLocked_ = false;
    int rc = sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // Until the file has shown itself sound, closing must not checkpoint: that would fold the log into a
    // damaged file and then delete the log, which may hold the latest good writes.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite itself waits this long for a lock before it reports busy; the attempts in
    // OpenRetryingLocks() come on top of that.
    sqlite3_busy_timeout(db_, static_cast<int>(waits_.busy.count()));

    // The first statement reads the file header: this is where a file that is not a database shows.
    std::string mode;
    if ((rc = RunFixed(db_, "PRAGMA journal_mode = WAL", &mode)) != SQLITE_OK) return fail(rc);
    // SQLite answers with the mode it really uses and does not fail when it cannot switch. An
    // in-memory database always reports another mode, so it gets no warning.
    if (mode != "wal" && target != kInMemory)
        Log::Warning("key-value store " + label_ + ": write-ahead log unavailable, journal mode is " + mode);
    // With a write-ahead log, FULL syncs the log at every commit. NORMAL skips that sync, so a
    // power cut may lose the latest commits but does not damage the database.
    const char* sync =
        durability_ == Durability::EveryWrite ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL";
    if ((rc = RunFixed(db_, sync)) != SQLITE_OK) return fail(rc);

    // Damage inside a file with a sound header only shows when its pages are read; the store is small.
    std::string check;
    if ((rc = RunFixed(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc);
    // The check succeeds as a statement even when it finds damage; the findings are its rows, and
    // a sound file gives the single row "ok".
    if (check != "ok") {
        error = "damaged: " + check;
        return OpenResult::Damaged;
    }

    if ((rc = RunFixed(db_, kCreateTable)) != SQLITE_OK) return fail(rc);
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&get_, kGet},
        {&has_, kHas},
        {&set_, kSet},
        {&delete_, kDelete},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const auto& [slot, sql] : statements) {
        // The flag tells SQLite that these statements are kept for long and reused many times.
        rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    // The file has passed its checks, so closing may fold the log into it again from now on.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
}

// Can be called at any time, even twice or after a half-finished Open(): finalizing or closing
// null does nothing, and every pointer is null afterwards. The statements go first, since an
// unfinalized one would keep the connection alive.
void SqliteKeyValueStore::Close() {
    for (sqlite3_stmt** slot : {&get_, &has_, &set_, &delete_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*slot);
        *slot = nullptr;
    }
    // Closing the last connection checkpoints the log into the file.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// If even this fails, db_ stays null: reads then find nothing and writes return false, but the
// object can still be used.
void SqliteKeyValueStore::OpenInMemory() {
    persistent_ = false;
    std::string error;
    if (Open(kInMemory, error) != OpenResult::Ok) {
        Log::Error("key-value store " + label_ + ": cannot even open a store in memory: " + error);
        Close();
    }
}

void SqliteKeyValueStore::LogFailure(std::string_view what, std::string_view key) const {
    const char* reason = db_ ? sqlite3_errmsg(db_) : "the store is not open";
    Log::Error("key-value store " + label_ + ": could not " + std::string(what) + " \"" + std::string(key) +
               "\": " + reason);
}

bool SqliteKeyValueStore::BindText(sqlite3_stmt* statement, int index, std::string_view text) const {
    // An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
    const char* data = text.data() ? text.data() : "";
    // SQLite keeps only a pointer to the text, so the caller's string must live until the
    // statement has been stepped and its bindings cleared.
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

bool SqliteKeyValueStore::BindKey(sqlite3_stmt* statement, std::string_view key) const {
    return BindText(statement, 1, key);
}

void SqliteKeyValueStore::LogWriteFailure(std::string_view what, std::string_view key) {
    // A full disk refuses every write: the first failure of a stretch says so, the rest are quiet.
    if (!writesFailing_) LogFailure(what, key);
    writesFailing_ = true;
}

// Runs a write to its end and leaves the statement ready for its next use, whether it worked or
// not. The failure is logged before the reset, while the connection's message still belongs to
// this step.
bool SqliteKeyValueStore::Step(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    if (!ok) LogWriteFailure(what, key);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

// Leaves the statement on its row so that the caller can read the columns; the caller's
// StatementUse resets it afterwards. A missing key gives SQLITE_DONE and is not logged as an
// error.
int SqliteKeyValueStore::StepRead(sqlite3_stmt* statement, std::string_view key) const {
    if (!db_ || !BindKey(statement, key)) {
        LogFailure("read", key);
        return SQLITE_ERROR;
    }
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("read", key);
    return rc;
}

std::optional<std::string> SqliteKeyValueStore::GetString(std::string_view key) const {
    StatementUse use(get_);
    // The stored type is checked before the text is read, because SQLite would turn an integer
    // into text on request. A key written with SetInt() therefore gives nothing here.
    if (StepRead(get_, key) != SQLITE_ROW || sqlite3_column_type(get_, 0) != SQLITE_TEXT) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
    // Copied with its byte count, so NUL characters inside the value survive, and copied before
    // the statement is reset, which would invalidate the pointer.
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(get_, 0)));
}

std::optional<int64_t> SqliteKeyValueStore::GetInt(std::string_view key) const {
    StatementUse use(get_);
    // Text is not converted either: a stored "5" gives nothing, not 5.
    if (StepRead(get_, key) != SQLITE_ROW || sqlite3_column_type(get_, 0) != SQLITE_INTEGER)
        return std::nullopt;
    return static_cast<int64_t>(sqlite3_column_int64(get_, 0));
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const {
    StatementUse use(has_);
    // True for a value of either type. A failed read is logged and looks like a missing key to the
    // caller.
    return StepRead(has_, key) == SQLITE_ROW;
}

bool SqliteKeyValueStore::SetString(std::string_view key, std::string_view value) {
    TryFileAgain();
    if (!db_) {
        LogWriteFailure("write", key);
        return false;
    }
    if (!BindKey(set_, key) || !BindText(set_, 2, value)) {
        LogWriteFailure("write", key);
        // Step() was not reached, so the bindings are cleared here; otherwise the shared statement
        // would keep pointers to the caller's strings.
        sqlite3_clear_bindings(set_);
        return false;
    }
    if (!Step(set_, "write", key)) return false;
    NoteWrite(key);
    return true;
}

bool SqliteKeyValueStore::SetInt(std::string_view key, int64_t value) {
    TryFileAgain();
    if (!db_) {
        LogWriteFailure("write", key);
        return false;
    }
    if (!BindKey(set_, key) || sqlite3_bind_int64(set_, 2, value) != SQLITE_OK) {
        LogWriteFailure("write", key);
        sqlite3_clear_bindings(set_);
        return false;
    }
    if (!Step(set_, "write", key)) return false;
    NoteWrite(key);
    return true;
}

// Writes all entries in one transaction, so either every entry is stored or none. If a key occurs
// twice, the later entry wins. An empty list succeeds without touching the database.
bool SqliteKeyValueStore::SetStrings(const StringEntries& entries) {
    if (entries.empty()) return true;
    TryFileAgain();
    const std::string_view firstKey = entries.front().first;
    // Remembered now because a failing Step() sets the flag itself, and the summary below is meant
    // only for the first failure of a stretch.
    const bool wasFailing = writesFailing_;
    if (!db_) {
        LogWriteFailure("write", firstKey);
        return false;
    }
    // BEGIN IMMEDIATE takes the write lock at once, so a competing writer shows up here and not in
    // the middle of the batch.
    if (!Step(begin_, "start the batch write of", firstKey)) return false;
    for (const auto& [key, value] : entries) {
        if (BindKey(set_, key) && BindText(set_, 2, value) && Step(set_, "write", key)) continue;
        // Some errors, such as a full disk, can make SQLite roll back by itself. Autocommit is
        // then on again, and another ROLLBACK would only fail.
        if (sqlite3_get_autocommit(db_) == 0) Step(rollback_, "roll back the batch write of", firstKey);
        sqlite3_clear_bindings(set_);
        if (!wasFailing)
            Log::Error("key-value store " + label_ + ": batch of " + std::to_string(entries.size()) +
                       " writes abandoned at \"" + key + "\", nothing of it written");
        return false;
    }
    if (Step(commit_, "commit the batch write of", firstKey)) {
        // Keys are noted only after the commit, so an abandoned batch leaves no trace in the list
        // of changes.
        for (const auto& [key, value] : entries) NoteWrite(key);
        return true;
    }
    // A commit that fails while the log is busy leaves the transaction open; end it rather than let the
    // next single write join it.
    if (sqlite3_get_autocommit(db_) == 0) Step(rollback_, "roll back the batch write of", firstKey);
    return false;
}

bool SqliteKeyValueStore::DeleteKey(std::string_view key) {
    TryFileAgain();
    if (!db_) {
        LogWriteFailure("delete", key);
        return false;
    }
    if (!BindKey(delete_, key)) {
        LogWriteFailure("delete", key);
        sqlite3_clear_bindings(delete_);
        return false;
    }
    // Deleting a key that does not exist succeeds as well. In memory it is still noted, so that
    // the file's own entry is removed once the file can be written.
    if (!Step(delete_, "delete", key)) return false;
    NoteWrite(key);
    return true;
}

bool SqliteKeyValueStore::Flush() {
    if (!db_) {
        Log::Error("key-value store " + label_ + ": could not flush: the store is not open");
        return false;
    }
    // An in-memory database has no log to fold into a file, so there is nothing to do here.
    if (!persistent_) return true;
    // Copies the log into the database file and cuts the log to zero length. This can fail with
    // busy while another connection is reading or writing.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    Log::Error("key-value store " + label_ + ": could not flush: " + sqlite3_errmsg(db_));
    return false;
}

std::shared_ptr<KeyValueStore> OpenDeviceStore(const std::filesystem::path& dataDir) {
    // The folder need not exist, since the constructor creates it. An unusable file still gives a
    // store, one that works in memory.
    return std::make_shared<SqliteKeyValueStore>(dataDir / "loopwarden.db");
}

}  // namespace lw
