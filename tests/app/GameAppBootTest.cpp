#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "services/TempDir.h"

namespace lw {
namespace {

// Start-up refuses a --save it cannot use with one message, instead of starting a new game.
TEST(GameAppBoot, RefusesASaveItCannotRead) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "a folder");
    struct Case {
        std::string save;
        const char* error;
    };
    const Case cases[] = {
        {(dir / "a folder").string(), "names a folder"},
        {(dir / "missing.save").string(), "cannot read the save document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        GameApp app;
        AppOptions options;
        options.headless = true;
        options.saveFile = c.save;
        std::string error;
        EXPECT_FALSE(app.Boot(options, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find(c.save), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace lw
