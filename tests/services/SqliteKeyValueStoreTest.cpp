#include "services/SqliteKeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "TempDir.h"
#include "engine/core/Log.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A second, raw connection to the same file: how the tests look under the store and break things on purpose.
class RawDatabase {
public:
    explicit RawDatabase(const fs::path& file) { sqlite3_open(file.string().c_str(), &db_); }
    ~RawDatabase() { sqlite3_close(db_); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    std::string FirstText(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        std::string text = "(no row)";
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return text;
    }

private:
    sqlite3* db_ = nullptr;
};

TEST(SqliteKeyValueStore, ValuesAndTypesSurviveReopening) {
    test::TempDir dir;
    const fs::path file = dir / "nested/folders/loopwarden.db";
    {
        SqliteKeyValueStore store(file);
        EXPECT_TRUE(store.isPersistent());
        ASSERT_TRUE(store.SetString("Data", "{\"Game\":{}}"));
        ASSERT_TRUE(store.SetInt("AH_GA_Level", 3));
        ASSERT_TRUE(store.SetString("digits", "42"));
        ASSERT_TRUE(store.SetString("gone", "soon"));
        ASSERT_TRUE(store.DeleteKey("gone"));
        ASSERT_TRUE(store.SetStrings({{"x", "1"}, {"y", "2"}}));
    }
    ASSERT_TRUE(fs::exists(file)) << "parent folders are created";

    SqliteKeyValueStore store(file);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_TRUE(store.movedAsideTo().empty());
    EXPECT_EQ(store.GetString("Data"), "{\"Game\":{}}");
    EXPECT_EQ(store.GetInt("AH_GA_Level"), 3);
    EXPECT_EQ(store.GetString("digits"), "42");
    EXPECT_EQ(store.GetInt("digits"), std::nullopt) << "text that looks like a number stays text";
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetString("x"), "1");
    EXPECT_EQ(store.GetString("y"), "2");
}

TEST(SqliteKeyValueStore, FlushMakesTheDatabaseFileCompleteOnItsOwn) {
    test::TempDir dir;
    const fs::path file = dir / "store.db";
    SqliteKeyValueStore store(file);
    ASSERT_TRUE(store.SetString("Data", std::string(100000, 'd')));
    ASSERT_TRUE(store.SetInt("AH_GA_Level", 9));
    ASSERT_TRUE(store.Flush());

    // With the log checkpointed, a copy of the bare file (as a power cut would leave it) holds everything.
    const fs::path copy = dir / "copy.db";
    fs::copy_file(file, copy);
    RawDatabase raw(copy);
    EXPECT_EQ(raw.FirstText("SELECT length(value) FROM kv WHERE key = 'Data'"), "100000");
    EXPECT_EQ(raw.FirstText("SELECT value FROM kv WHERE key = 'AH_GA_Level'"), "9");
}

// Damaged files are kept for a later look, never deleted, and the game gets a working store.
TEST(SqliteKeyValueStore, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path& file);
    };
    const Case cases[] = {
        {"not a database",
         [](const fs::path& file) { WriteFile(file, "this is a text file, not a database\n"); }},
        {"damaged table pages",
         [](const fs::path& file) {
             {
                 SqliteKeyValueStore store(file);
                 store.SetString("Data", std::string(20000, 'x'));
             }
             std::string bytes = ReadFile(file);
             ASSERT_GT(bytes.size(), 3u * 4096u);
             std::fill(bytes.begin() + 4096, bytes.begin() + 3 * 4096, '\xA5');  // the table's pages
             WriteFile(file, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path file = dir / "loopwarden.db";
        c.damage(file);
        const std::string damagedBytes = ReadFile(file);
        WriteFile(fs::path(file.string() + "-wal"), "stale log of the damaged file");

        LogCapture log;
        {
            SqliteKeyValueStore store(file);
            EXPECT_TRUE(store.isPersistent());
            ASSERT_FALSE(store.movedAsideTo().empty());
            EXPECT_EQ(store.movedAsideTo().parent_path(), file.parent_path());
            EXPECT_EQ(store.movedAsideTo().filename().string().rfind("loopwarden.db.corrupt-", 0), 0u)
                << store.movedAsideTo();
            EXPECT_EQ(ReadFile(store.movedAsideTo()), damagedBytes) << "the damaged file is kept as it was";
            EXPECT_EQ(ReadFile(store.movedAsideTo().string() + "-wal"), "stale log of the damaged file");

            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
            EXPECT_TRUE(log.Contains(file.string())) << log.lines()[0].text;
            EXPECT_TRUE(log.Contains(store.movedAsideTo().string())) << log.lines()[0].text;

            EXPECT_EQ(store.GetString("Data"), std::nullopt);
            ASSERT_TRUE(store.SetString("Data", "fresh"));
        }
        SqliteKeyValueStore reopened(file);
        EXPECT_TRUE(reopened.movedAsideTo().empty()) << "the fresh store is a sound database";
        EXPECT_EQ(reopened.GetString("Data"), "fresh");
    }
}

TEST(SqliteKeyValueStore, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    test::TempDir dir;
    const fs::path file = dir / "store.db";
    LogCapture log;
    std::vector<fs::path> copies;
    for (int i = 0; i < 3; ++i) {
        WriteFile(file, "garbage " + std::to_string(i));
        SqliteKeyValueStore store(file);
        copies.push_back(store.movedAsideTo());
    }
    EXPECT_NE(copies[0], copies[1]);
    EXPECT_NE(copies[1], copies[2]);
    EXPECT_NE(copies[0], copies[2]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadFile(copies[i]), "garbage " + std::to_string(i));
}

// A path that cannot hold a database is not a damaged database: it is left alone and the run goes on in
// memory.
TEST(SqliteKeyValueStore, UnusablePathRunsInMemoryAndTouchesNothing) {
    test::TempDir dir;
    const fs::path file = dir / "store.db";
    fs::create_directories(file / "something inside");

    LogCapture log;
    SqliteKeyValueStore store(file);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_TRUE(store.movedAsideTo().empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains(file.string()));
    EXPECT_TRUE(log.Contains("in memory"));
    EXPECT_TRUE(fs::is_directory(file / "something inside"));

    EXPECT_TRUE(store.SetString("Data", "kept for this run"));
    EXPECT_EQ(store.GetString("Data"), "kept for this run");
    EXPECT_TRUE(store.Flush());
}

// The database refuses writes of one key (as a full disk would refuse them); the store says so, keeps the
// previous value, never logs the value, and a refused batch leaves nothing of itself behind.
TEST(SqliteKeyValueStore, RefusedWritesAreReportedAndLeaveThePreviousValues) {
    test::TempDir dir;
    const fs::path file = dir / "store.db";
    SqliteKeyValueStore store(file);
    ASSERT_TRUE(store.SetString("a", "old a"));
    ASSERT_TRUE(store.SetString("b", "old b"));
    {
        RawDatabase raw(file);
        ASSERT_TRUE(
            raw.Exec("CREATE TRIGGER refuse_insert BEFORE INSERT ON kv WHEN NEW.key = 'b' "
                     "BEGIN SELECT RAISE(ABORT, 'disk says no'); END;"
                     "CREATE TRIGGER refuse_update BEFORE UPDATE ON kv WHEN NEW.key = 'b' "
                     "BEGIN SELECT RAISE(ABORT, 'disk says no'); END;"));
    }

    LogCapture log;
    EXPECT_FALSE(store.SetString("b", "secret new b"));
    EXPECT_FALSE(store.SetInt("b", 5));
    for (int i = 0; i < 60; ++i) EXPECT_FALSE(store.SetString("b", "secret new b"));
    EXPECT_EQ(store.GetString("b"), "old b");
    ASSERT_EQ(log.Count("\"b\""), 1) << "one line for a stretch of refused writes, not one per write";
    EXPECT_TRUE(log.Contains(file.string()));
    EXPECT_TRUE(log.Contains("disk says no"));
    EXPECT_FALSE(store.keepsWrites());

    // A write that goes through ends the stretch; the next refusal is reported again.
    log.Clear();
    ASSERT_TRUE(store.SetString("d", "d"));
    EXPECT_TRUE(store.keepsWrites());
    EXPECT_TRUE(log.Contains("writes work again"));
    log.Clear();
    EXPECT_FALSE(store.SetStrings({{"a", "secret new a"}, {"b", "secret new b"}, {"c", "secret new c"}}));
    EXPECT_EQ(store.GetString("a"), "old a") << "the batch wrote part of itself";
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_FALSE(log.lines().empty());
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_EQ(line.text.find("secret"), std::string::npos) << "a value reached the log: " << line.text;
    }

    // No transaction is left hanging: the next write commits on its own and is there after reopening.
    ASSERT_TRUE(store.SetString("a", "newer a"));
    SqliteKeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetString("a"), "newer a");
}

// Another copy of the game holding the file: a lock let go within the retries costs nothing; one held on
// reads the save, keeps this run's changes in memory and writes them once the file is free again.
TEST(SqliteKeyValueStore, ALockedFileIsRetriedReadAndWrittenOnceFree) {
    test::TempDir dir;
    const fs::path file = dir / "store.db";
    {
        SqliteKeyValueStore first(file);
        ASSERT_TRUE(first.SetString("Data", "the saved game"));
        ASSERT_TRUE(first.SetString("other", "kept"));
    }
    // The other copy lets go of the file during the store's pauses between openings: at the first pause
    // (the store opens it at the second try), or never while the store opens (it goes on in memory).
    struct Case {
        int releasedAtPause;  // 0: not while opening
        bool persistentAtOnce;
    };
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.releasedAtPause);
        auto other = std::make_unique<RawDatabase>(file);
        ASSERT_TRUE(
            other->Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM kv;"));
        SqliteKeyValueStore::Waits waits;
        waits.busy = std::chrono::milliseconds(0);  // the lock is met at once, not after a real wait
        waits.retryEvery = std::chrono::milliseconds(0);
        int pauses = 0;
        waits.pause = [&](std::chrono::milliseconds) {
            if (++pauses == c.releasedAtPause) other.reset();
        };
        LogCapture log;
        SqliteKeyValueStore store(file, SqliteKeyValueStore::Durability::UntilFlush, waits);
        EXPECT_EQ(store.isPersistent(), c.persistentAtOnce);
        EXPECT_EQ(pauses, c.persistentAtOnce ? 1 : waits.openAttempts - 1)
            << "one pause between two openings";
        EXPECT_EQ(store.GetString("Data"), "the saved game") << "the save is read either way";
        if (!c.persistentAtOnce) {
            EXPECT_FALSE(store.keepsWrites());
            EXPECT_TRUE(log.Contains("as soon as it can"));
            ASSERT_TRUE(store.SetString("Data", "played on"));
            EXPECT_FALSE(store.isPersistent()) << "the file is still locked";
            other.reset();
            ASSERT_TRUE(store.SetString("more", "after"));
            EXPECT_TRUE(store.isPersistent());
            EXPECT_TRUE(log.Contains("can be written again"));
        }
        ASSERT_FALSE(other) << "the other copy let go";
        SqliteKeyValueStore reopened(file);
        EXPECT_EQ(reopened.GetString("Data"), c.persistentAtOnce ? "the saved game" : "played on");
        EXPECT_EQ(reopened.GetString("more"),
                  c.persistentAtOnce ? std::nullopt : std::optional<std::string>("after"));
        EXPECT_EQ(reopened.GetString("other"), "kept") << "what this run did not change stays as it was";
    }
}

// Killing the process at random moments while it rewrites a large value must always leave one whole value.
TEST(SqliteKeyValueStore, KilledWriterLeavesAWholeValue) {
    test::TempDir dir;
    const fs::path file = dir / "store.db";
    auto valueOf = [](int generation) {
        return "generation " + std::to_string(generation) + ":" +
               std::string(100000, static_cast<char>('a' + generation % 26)) + ":end";
    };

    std::mt19937 random(12345);
    int lastSeen = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            SqliteKeyValueStore store(file);
            for (int generation = lastSeen + 1;; ++generation) {
                store.SetString("Data", valueOf(generation));
                store.SetInt("generation", generation);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 60));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        SqliteKeyValueStore store(file);
        ASSERT_TRUE(store.movedAsideTo().empty());
        const std::optional<std::string> value = store.GetString("Data");
        if (!value) continue;  // killed before its first write
        ASSERT_EQ(value->rfind("generation ", 0), 0u);
        const int generation = std::stoi(value->substr(11));
        EXPECT_GE(generation, lastSeen) << "a committed write was lost";
        EXPECT_TRUE(*value == valueOf(generation)) << "torn value of generation " << generation;
        lastSeen = generation;
    }
    EXPECT_GT(lastSeen, 0) << "the writer never got a write through";
    RawDatabase raw(file);
    EXPECT_EQ(raw.FirstText("PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace lw
