// The live-tuning console in a real browser: headless Chromium, driven through its DevTools protocol over
// a pipe, opens the page, changes a setting the way a designer does (type, press Save), and the services
// file and the game's next fetch show it. Skipped where no Chromium is installed, unless
// LW_REQUIRE_BROWSER is set (CI installs Debian's chromium and sets it).
//
// Nothing here waits a fixed time or a fixed number of tries: every step waits for what it needs (the
// browser's answer, the table on the page, the message after Save, the game's answer) until one deadline
// for the whole test, far beyond a normal run (about 2 s; 75 s with sixteen copies on one busy core),
// and short of ctest's limit for the test so that a hang still ends in a message saying which step it was.

#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "services/DevServer.h"
#include "services/RemoteSettingsClient.h"
#include "services/SocketHttpClient.h"

namespace lw {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr auto kTestBudget = std::chrono::seconds(240);  // ctest allows this test 300 s

std::string FindChromium() {
    if (const char* set = std::getenv("LW_CHROMIUM"); set && *set) return set;
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        for (const char* name : {"chromium", "chromium-browser"})
            if (fs::path candidate = fs::path(dir) / name; ::access(candidate.c_str(), X_OK) == 0)
                return candidate.string();
    return {};
}

// Removes a folder the browser wrote in. Its helper processes may still be finishing a file in there as
// they end, so a file that goes away under the walk means another try, not a failed test.
void RemoveTree(const fs::path& dir) {
    const auto end = Clock::now() + std::chrono::seconds(30);
    std::error_code error;
    while (fs::remove_all(dir, error), error && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

std::string DecodeBase64(const std::string& text) {
    std::string out;
    int bits = 0, value = 0;
    for (char c : text) {
        int v = c >= 'A' && c <= 'Z'   ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '+'             ? 62
                : c == '/'             ? 63
                                       : -1;
        if (v < 0) continue;
        value = (value << 6) | v;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((value >> bits) & 0xFF));
        }
    }
    return out;
}

// One browser, its DevTools protocol on the pipe pair of --remote-debugging-pipe: commands go to its fd 3,
// answers and events come from its fd 4, each message ending in a NUL.
class Browser {
public:
    // Every call waits for its answer until `deadline`.
    Browser(const std::string& exe, const fs::path& profile, Clock::time_point deadline)
        : deadline_(deadline) {
        int toBrowser[2], fromBrowser[2];
        if (::pipe(toBrowser) != 0 || ::pipe(fromBrowser) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setpgid(0, 0);  // its helper processes too, so that the browser ends with all of them
            ::dup2(toBrowser[0], 3);
            ::dup2(fromBrowser[1], 4);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            std::vector<std::string> args = {exe,
                                             "--headless",
                                             "--disable-gpu",
                                             "--disable-quic",
                                             "--no-first-run",
                                             "--disable-background-networking",
                                             "--disable-component-update",
                                             "--disable-sync",
                                             "--window-size=1280,900",
                                             "--remote-debugging-pipe",
                                             "--user-data-dir=" + profile.string()};
            if (::geteuid() == 0)
                args.push_back("--no-sandbox");  // Chromium will not start as root without it
            args.push_back("about:blank");
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(exe.c_str(), argv.data());
            ::_exit(127);
        }
        if (pid_ > 0) ::setpgid(pid_, pid_);  // also here: the destructor may come before the child runs
        ::close(toBrowser[0]);
        ::close(fromBrowser[1]);
        out_ = toBrowser[1];
        in_ = fromBrowser[0];
    }
    ~Browser() {
        if (out_ >= 0) ::close(out_);
        if (in_ >= 0) ::close(in_);
        if (pid_ > 0) {
            if (::kill(-pid_, SIGTERM) != 0) ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // Sends a command and waits for its answer's "result"; null on an error or after the deadline.
    json Call(const std::string& method, json params = json::object(), const std::string& session = {}) {
        json message = {{"id", ++id_}, {"method", method}, {"params", std::move(params)}};
        if (!session.empty()) message["sessionId"] = session;
        const std::string text = message.dump() + '\0';
        if (::write(out_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return nullptr;
        while (!closed_ && Clock::now() < deadline_) {
            json answer = Next(deadline_);
            if (answer.is_object() && answer.value("id", -1) == id_) {
                lastError_ = answer.contains("error") ? answer["error"].dump() : "";
                return answer.contains("result") ? answer["result"] : json(nullptr);
            }
        }
        lastError_ = "no answer to " + method +
                     (closed_ ? ": the browser closed its pipe" : " before the test's deadline");
        return nullptr;
    }
    // Evaluates `expression` in the page, waiting for a promise; its value.
    json Evaluate(const std::string& session, const std::string& expression) {
        json result =
            Call("Runtime.evaluate",
                 {{"expression", expression}, {"awaitPromise", true}, {"returnByValue", true}}, session);
        if (result.is_null()) return nullptr;
        if (result.contains("exceptionDetails")) {
            lastError_ = result["exceptionDetails"].dump();
            return nullptr;
        }
        return result["result"].value("value", json(nullptr));
    }
    bool started() const { return pid_ > 0 && out_ >= 0; }
    const std::string& lastError() const { return lastError_; }

private:
    json Next(Clock::time_point end) {
        while (true) {
            if (auto nul = buffer_.find('\0'); nul != std::string::npos) {
                json message = json::parse(buffer_.substr(0, nul), nullptr, false);
                buffer_.erase(0, nul + 1);
                return message;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
            if (left.count() <= 0) return nullptr;
            pollfd p{in_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return nullptr;
            char chunk[65536];
            const ssize_t n = ::read(in_, chunk, sizeof chunk);
            if (n == 0 || (n < 0 && errno != EINTR)) closed_ = true;
            if (n <= 0) return nullptr;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

    Clock::time_point deadline_;
    pid_t pid_ = -1;
    int out_ = -1, in_ = -1;
    int id_ = 0;
    bool closed_ = false;
    std::string buffer_;
    std::string lastError_;
};

TEST(ConsoleBrowserTest, ADesignerChangesASettingOnThePageAndTheGameFetchesIt) {
    const std::string chromium = FindChromium();
    if (chromium.empty()) {
        if (std::getenv("LW_REQUIRE_BROWSER")) FAIL() << "no chromium on PATH (LW_REQUIRE_BROWSER is set)";
        GTEST_SKIP() << "no chromium on PATH";
    }
    const Clock::time_point deadline = Clock::now() + kTestBudget;
    const fs::path dir = fs::temp_directory_path() / ("lw-console-browser-" + std::to_string(::getpid()));
    RemoveTree(dir);
    fs::create_directories(dir);
    // Goes last, after the browser and the server, also when a check above stops the test early.
    const std::unique_ptr<const fs::path, void (*)(const fs::path*)> removeAtEnd(
        &dir, [](const fs::path* d) { RemoveTree(*d); });
    std::ofstream(dir / "services.json") << R"({"settings":{"Energy_MaxEnergy":150}})";
    // A busy machine may hold the browser's network thread between its connect and its request for longer
    // than the server's guard against trickling clients, which this test is not about.
    DevServer server({dir / "services.json", dir / "events.jsonl", 0, false,
                      [](LogLevel, std::string_view) {},
                      std::chrono::duration_cast<std::chrono::milliseconds>(kTestBudget)});
    ASSERT_TRUE(server.Start());

    {
        Browser browser(chromium, dir / "profile", deadline);
        ASSERT_TRUE(browser.started());
        const json target = browser.Call("Target.createTarget", {{"url", server.url() + "/console"}});
        ASSERT_TRUE(target.is_object()) << browser.lastError();
        const json attached =
            browser.Call("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}});
        ASSERT_TRUE(attached.is_object()) << browser.lastError();
        const std::string session = attached["sessionId"];

        // The page fills its table from the server (the first tries may meet the blank page it replaces, or
        // its context may go away as the page loads); then the designer types 60 and presses Save.
        json loaded;
        for (bool first = true; loaded.is_null() && Clock::now() < deadline; first = false) {
            if (!first) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            loaded =
                browser.Evaluate(session, R"(location.pathname !== "/console" ? null : new Promise((done) => {
            const look = () => document.querySelector('input[data-key="settings/Energy_MaxEnergy"]')
                ? done(document.querySelector('input[data-key="settings/Energy_MaxEnergy"]').value)
                : setTimeout(look, 50);
            look(); }))");
        }
        EXPECT_EQ(loaded, "150") << "the page shows the file's value " << browser.lastError();
        // Each edit waits for the page's next message, whatever it says (the table is built anew after a
        // save, so the input is looked up again), and the message and its colour are checked.
        const auto edit = [&](const std::string& key, const std::string& value) {
            return browser.Evaluate(session, R"(new Promise((done) => {
            const message = document.getElementById("message");
            message.textContent = "";
            message.className = "";
            const input = document.querySelector('input[data-key="settings/)" +
                                                 key + R"("]');
            input.value = ")" + value + R"(";
            input.closest("tr").querySelector("button").click();
            const look = () => message.textContent !== ""
                ? done(message.className + ": " + message.textContent) : setTimeout(look, 50);
            look(); }))");
        };
        const json message = edit("Energy_MaxEnergy", "60");
        EXPECT_EQ(message, "ok: Saved Energy_MaxEnergy = 60") << browser.lastError();
        const json refused = edit("PlayerLoop_TotalLoopCount", "0");
        EXPECT_EQ(refused, "bad: PlayerLoop_TotalLoopCount must be at least 1")
            << "a broken value is refused " << browser.lastError();

        // What the designer sees, for the docs.
        const json shot = browser.Call("Page.captureScreenshot", {{"format", "png"}}, session);
        ASSERT_TRUE(shot.is_object()) << browser.lastError();
        const std::string png = DecodeBase64(shot["data"].get<std::string>());
        EXPECT_EQ(png.substr(1, 3), "PNG");
        if (const char* out = std::getenv("LW_CONSOLE_SCREENSHOT"))
            std::ofstream(out, std::ios::binary) << png;
    }

    std::ifstream in(dir / "services.json");
    std::stringstream text;
    text << in.rdbuf();
    const json file = json::parse(text.str());
    EXPECT_EQ(file["settings"]["Energy_MaxEnergy"], 60);
    EXPECT_FALSE(file["settings"].contains("PlayerLoop_TotalLoopCount"));

    // The game's own settings client, as its next fetch runs.
    // Its request may take as long as the test has left; the answer is waited for as long.
    RemoteSettingsClient client({server.url() + "/settings", std::make_shared<SocketHttpClient>(), nullptr,
                                 std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now())});
    client.Fetch();
    std::optional<RemoteSettingsResponse> response;
    while (!(response = client.Poll()) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(response) << "no answer from the settings client before the test's deadline";
    EXPECT_EQ(response->origin, ConfigOrigin::Remote);
    EXPECT_EQ(std::get<int64_t>(response->values.at("Energy_MaxEnergy")), 60);
    server.Stop();
}

}  // namespace
}  // namespace lw
