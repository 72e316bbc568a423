// A headless run (tests, tools, the simulator, the driver) must not load what only a window or a desktop
// uses: SDL and its image and font libraries, librsvg with cairo and pango, libnotify with GLib. Loading
// them cost every start about a third of its memory and of its time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "services/TempDir.h"

namespace lw {
namespace {

// The program under the driver, booted and one frame run; its memory map is read while it waits.
class DrivenProgram {
public:
    explicit DrivenProgram(const std::string& dataDir) {
        // Everything the child needs is made before the fork: it only replaces itself.
        const std::string exe = test::LoopwardenExe();
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            execl(exe.c_str(), exe.c_str(), "--headless", "--drive", "--data-dir", dataDir.c_str(), nullptr);
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toGame_ = fdopen(in[1], "w");
        fromGame_ = fdopen(out[0], "r");
    }
    ~DrivenProgram() {
        if (toGame_) fclose(toGame_);  // end of input: the program quits
        if (fromGame_) fclose(fromGame_);
        if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    DrivenProgram(const DrivenProgram&) = delete;
    DrivenProgram& operator=(const DrivenProgram&) = delete;

    // Sends one command and returns the answer's line.
    std::string Ask(const std::string& command) {
        if (!toGame_ || !fromGame_) return {};
        std::fputs((command + "\n").c_str(), toGame_);
        std::fflush(toGame_);
        std::array<char, 4096> line{};
        return std::fgets(line.data(), static_cast<int>(line.size()), fromGame_) ? line.data() : "";
    }

    std::vector<std::string> MappedFiles() const {
        std::vector<std::string> files;
        std::ifstream maps("/proc/" + std::to_string(pid_) + "/maps");
        std::string line;
        while (std::getline(maps, line)) {
            const auto slash = line.find('/');
            if (slash != std::string::npos) files.push_back(line.substr(slash));
        }
        return files;
    }

private:
    pid_t pid_ = -1;
    FILE* toGame_ = nullptr;
    FILE* fromGame_ = nullptr;
};

TEST(HeadlessLibraries, AHeadlessRunLoadsNoWindowOrDesktopLibrary) {
    test::TempDir dir;
    DrivenProgram game(dir.path().string());
    ASSERT_NE(game.Ask(R"({"cmd":"frames","n":1})").find("\"ok\":true"), std::string::npos);
    const std::vector<std::string> files = game.MappedFiles();
    ASSERT_FALSE(files.empty());
    bool sawTheProgram = false;
    for (const std::string& file : files) {
        const std::string name = std::filesystem::path(file).filename().string();
        sawTheProgram = sawTheProgram || name == "loopwarden";
        for (const char* unwanted : {"libSDL2", "librsvg", "libcairo", "libpango", "libnotify", "libglib",
                                     "libgio", "libX11", "loopwarden-window"})
            EXPECT_NE(name.rfind(unwanted, 0), 0u) << "a headless run loaded " << file;
    }
    EXPECT_TRUE(sawTheProgram) << "the memory map read is not the program's";
    EXPECT_NE(game.Ask(R"({"cmd":"quit"})").find("\"ok\":true"), std::string::npos);
}

}  // namespace
}  // namespace lw
