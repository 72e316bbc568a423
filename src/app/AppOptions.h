#pragma once
// The command line of the loopwarden program.

#include <optional>
#include <string>
#include <vector>

namespace lw {

struct AppOptions {
    enum class Mode { Play, Services, Sim, Help };
    Mode mode = Mode::Play;

    bool headless = false;
    bool drive = false;
    bool window = false;    // with --drive: a window too, for the screenshot command
    bool autoplay = false;  // the built-in player plays from the start
    bool qa = false;        // the QA console's button shown from the start (F9 shows or hides it anyway)
    std::optional<unsigned> seed;
    std::string dataDir;         // empty: $XDG_DATA_HOME/loopwarden (or ~/.local/share/loopwarden)
    std::string now;             // ISO time to start the wall clock at
    std::string saveFile;        // start from this save document
    int frames = -1;             // headless: frames to run (default 300); windowed: quit after N frames
    std::string screenshotFile;  // windowed: write a PNG after `frames` frames, then quit
    std::string demo;            // "ui": the interface gallery; "screens[:page]": the level screens
    std::string assetsDir;       // default: the project's assets/ folder

    // Headless: the run's sound, mixed as the window would mix it, into a WAV file, from `recordFrom`
    // seconds of the run on.
    std::string recordAudioFile;
    double recordFrom = 0;

    // Service addresses; nothing set means offline.
    std::string servicesUrl;
    std::string probeUrl;
    std::string flagsUrl;
    std::string settingsUrl;
    std::string analyticsUrl;

    std::vector<std::string> rest;  // arguments of a subcommand (services, sim)

    std::string ProbeUrl() const { return Pick(probeUrl, "/probe"); }
    std::string FlagsUrl() const { return Pick(flagsUrl, "/flags"); }
    std::string SettingsUrl() const { return Pick(settingsUrl, "/settings"); }
    std::string AnalyticsUrl() const { return Pick(analyticsUrl, "/events"); }

    // Fills `out` from argv; on a bad command line returns false with a message in `error`.
    static bool Parse(int argc, const char* const* argv, AppOptions& out, std::string& error);
    static std::string Usage();
    // The data folder the options name, after the defaults.
    std::string ResolvedDataDir() const;

private:
    std::string Pick(const std::string& explicitUrl, const char* path) const {
        if (!explicitUrl.empty()) return explicitUrl;
        if (servicesUrl.empty()) return {};
        std::string base = servicesUrl;
        while (!base.empty() && base.back() == '/') base.pop_back();
        return base + path;
    }
};

}  // namespace lw
