// A headless run (tests, tools, the simulator, the driver) must not load what only a window or a desktop
// uses: SDL and its image and font libraries, librsvg with cairo and pango, libnotify with GLib. Loading
// them cost every start about a third of its memory and of its time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/DriverProcess.h"
#include "services/TempDir.h"

namespace lw {
namespace {

TEST(HeadlessLibraries, AHeadlessRunLoadsNoWindowOrDesktopLibrary) {
    test::TempDir dir;
    test::DriverProcess game({"--headless", "--data-dir", dir.path().string()});
    ASSERT_EQ(game.Send({{"cmd", "frames"}, {"n", 1}}).value("ok", false), true);
    // Read while the program waits for its next command: booted, a frame run.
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
    EXPECT_EQ(game.Send({{"cmd", "quit"}}).value("ok", false), true);
    EXPECT_EQ(game.Wait(), 0);
}

}  // namespace
}  // namespace lw
