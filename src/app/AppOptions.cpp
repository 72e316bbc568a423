/*
 * Turns the command line into an AppOptions value and works out the default data folder. Parse
 * recognises a subcommand first, then reads the options from left to right, and last checks the
 * combinations that need the whole line to be known. It stops at the first problem, leaves a
 * message for the user in `error` and returns false; `out` may then be half filled, so a caller
 * must not go on with it. Parse only stores the data folder it was given, and ResolvedDataDir
 * applies the environment defaults when asked.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cstdlib>

#include "engine/time/IsoTime.h"
#include "gallery/GalleryMenu.h"
#include "gallery/GalleryMeta.h"
#include "gallery/GalleryScreens.h"

namespace lw {

// Written by hand, so an option or demo page added to Parse has to be added here too. The raw
// string keeps its line breaks and column alignment as typed.
std::string AppOptions::Usage() {
    return R"(usage: loopwarden [options]
       loopwarden services [--port P] [--file FILE] [--events FILE]
       loopwarden sim [--levels N] [--seed S] [--policy greedy|random] [--jobs J] [--json] [--html FILE] ...
       loopwarden sim merge FILE... [--json] [--html FILE]

Plays Loopwarden in a window, or headless for tests and tools.

options:
  --headless           run without a window, at a fixed 60 Hz step
  --drive              read driver commands on standard input (see docs/driver.md); implies --headless
  --window             with --drive: draw into a window as well, so that the screenshot command works
                       (the frames still run at the driver's fixed step)
  --frames N           headless: run N frames and exit; windowed: quit after N frames
  --screenshot FILE    windowed: write a PNG of the window after --frames frames, then quit
  --demo ui            open the interface gallery instead of the game
  --demo screens[:P]   open the level screens instead of the game, starting at page P
                       (offer, items, taken, win, lose, chest or chest-open)
  --demo tutorial      open the tutorial hints' gallery: tap, typed line, swipe, swipe up, hold and drag
  --demo meta[:P]      open the location cards (map, map-locked, map-open) or the shop's free chest (shop, shop-ready)
  --demo menu[:P]      the game's menu on a sample save, at page P (map, powers, craft, shop, description,
                       fuse, settings, pause)
  --autoplay           let the built-in player play: it presses play, begins levels and answers choices
  --qa                 show the QA console's button (top right) from the start; F9 shows or hides it
                       in any run: load a level, add or clear coins, finish tutorials, speed up, restart
  --seed N             seed the game's random generator, for reproducible runs
  --data-dir DIR       where the save database lives (default $XDG_DATA_HOME/loopwarden)
  --save FILE          start from this save document, as if it were stored; without --data-dir
                       the run keeps its saves in memory and leaves the real save alone
  --now ISO            start the wall clock at this time (e.g. 2026-12-22T10:00:00Z); it then only
                       moves with the frames, or with the driver's clock command
  --assets DIR         read designer data from DIR (default: the game's assets folder)
  --record-audio FILE  headless: mix the run's sound through the game's mixer into a WAV file
  --record-from S      with --record-audio: start the file S seconds into the run
  --services URL       one server for the probe, flags, settings and analytics
  --probe-url URL      the connectivity probe (default <services>/probe)
  --flags-url URL      experiment flags (default <services>/flags)
  --settings-url URL   remote settings (default <services>/settings)
  --analytics-url URL  analytics ingestion (default <services>/events); the API key of the
                       upload comes from the environment variable LW_ANALYTICS_KEY
  --help               show this text
With no service address the game is offline.
)";
}

namespace {
// Accepts a text only when the whole of it is one decimal number: from_chars skips no spaces and
// takes no plus sign, and "12x" fails because the end pointer stops at the x. An empty text or a
// number too large for long long fails as well, and `out` is then left untouched.
bool ParseInt(const std::string& text, long long& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && p == text.data() + text.size();
}
}  // namespace

// Starts from a fresh AppOptions, so nothing from an earlier call survives. A repeated option
// simply overwrites its earlier value.
bool AppOptions::Parse(int argc, const char* const* argv, AppOptions& out, std::string& error) {
    out = AppOptions{};
    int i = 1;
    if (argc > 1) {
        std::string first = argv[1];
        // A subcommand counts only as the very first argument. Its own arguments are handed on
        // unread in `rest`, so none of the option names or checks below apply to them.
        if (first == "services" || first == "sim") {
            out.mode = first == "services" ? Mode::Services : Mode::Sim;
            for (int k = 2; k < argc; ++k) out.rest.emplace_back(argv[k]);
            return true;
        }
    }
    // Takes the argument after the flag and moves `i` onto it, so that the loop does not read it
    // again as an option. Whatever follows is taken as it is: "--save --qa" stores "--qa" as the
    // file name.
    auto value = [&](const std::string& flag, std::string& into) {
        if (i + 1 >= argc) {
            error = flag + " needs a value";
            return false;
        }
        into = argv[++i];
        return true;
    };
    for (; i < argc; ++i) {
        std::string a = argv[i];
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the line still makes the call
            // fail instead of showing the help.
            out.mode = Mode::Help;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--qa") {
            out.qa = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--drive") {
            out.drive = true;
            // Set here so that the checks after the loop treat a driven run as headless: --drive
            // with --record-audio passes, --drive with --screenshot is refused.
            out.headless = true;
        } else if (a == "--window") {
            out.window = true;
        } else if (a == "--seed" || a == "--frames") {
            if (!value(a, v)) return false;
            long long n;
            // `n` has no value until ParseInt succeeds, so that test must stay first. The upper
            // bound, 4294967295, is the largest value a 32-bit unsigned seed can hold.
            if (!ParseInt(v, n) || n < 0 || n > 0xFFFFFFFFLL) {
                error = a + " needs a whole number of 0 or more, got \"" + v + "\"";
                return false;
            }
            // The seed uses the full range, but `frames` is an int and is capped at 1073741824:
            // --frames 4000000000 would not fit and becomes that cap. Zero is kept as a real
            // count, apart from the -1 that stands for no --frames.
            if (a == "--seed")
                out.seed = static_cast<unsigned>(n);
            else
                out.frames = static_cast<int>(std::min<long long>(n, 1 << 30));
        } else if (a == "--now") {
            if (!value(a, out.now)) return false;
            std::string why;
            // Parsed only to refuse a bad time early, with the reason; `now` keeps the text
            // itself.
            if (!ParseIso(out.now, &why)) {
                error = "--now \"" + out.now + "\" is refused: " + why;
                return false;
            }
        } else if (a == "--data-dir") {
            if (!value(a, out.dataDir)) return false;
        } else if (a == "--save") {
            if (!value(a, out.saveFile)) return false;
        } else if (a == "--screenshot") {
            if (!value(a, out.screenshotFile)) return false;
        } else if (a == "--demo") {
            if (!value(a, out.demo)) return false;
            // The number given to substr is the length of the prefix with its colon: 8 for
            // "screens:", 5 for "meta:" and "menu:". So "screens:win" asks IsPage about "win". The
            // galleries decide which pages exist, while the message below lists them by hand and
            // must be kept in step.
            const bool screens = out.demo == "screens" || (out.demo.starts_with("screens:") &&
                                                           GalleryScreens::IsPage(out.demo.substr(8)));
            const bool meta = out.demo == "meta" ||
                              (out.demo.starts_with("meta:") && GalleryMeta::IsPage(out.demo.substr(5)));
            const bool menu = out.demo == "menu" ||
                              (out.demo.starts_with("menu:") && GalleryMenu::IsPage(out.demo.substr(5)));
            if (out.demo != "ui" && out.demo != "tutorial" && !screens && !meta && !menu) {
                error =
                    "--demo knows \"ui\", \"tutorial\", \"screens\" (screens:offer, :items, :taken, :win, "
                    ":lose, :chest, :chest-open), \"meta\" (meta:map, :map-locked, :map-open, :shop, "
                    ":shop-ready) and \"menu\" (menu:map, :powers, :craft, :shop, :description, :fuse, "
                    ":settings, :pause)";
                return false;
            }
        } else if (a == "--assets") {
            if (!value(a, out.assetsDir)) return false;
        } else if (a == "--record-audio") {
            if (!value(a, out.recordAudioFile)) return false;
        } else if (a == "--record-from") {
            if (!value(a, v)) return false;
            char* end = nullptr;
            out.recordFrom = std::strtod(v.c_str(), &end);
            // strtod reports trouble through `end`: "12s" leaves it on the s, and a text with no
            // number leaves it at the start. An empty text leaves it on the terminator, which
            // looks like success, hence the separate test. Writing !(x >= 0) also refuses NaN,
            // which fails every comparison, and the upper limit refuses infinity.
            if (v.empty() || *end || !(out.recordFrom >= 0) || out.recordFrom > 1e6) {
                error = "--record-from needs a number of seconds of 0 or more, got \"" + v + "\"";
                return false;
            }
        } else if (a == "--services") {
            if (!value(a, out.servicesUrl)) return false;
        } else if (a == "--probe-url") {
            if (!value(a, out.probeUrl)) return false;
        } else if (a == "--flags-url") {
            if (!value(a, out.flagsUrl)) return false;
        } else if (a == "--settings-url") {
            if (!value(a, out.settingsUrl)) return false;
        } else if (a == "--analytics-url") {
            if (!value(a, out.analyticsUrl)) return false;
        } else {
            // Stray words land here too, since outside the subcommands no argument is positional.
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    // These checks wait until the loop is over because options may come in any order:
    // --record-audio may stand before the --headless it needs.
    if (!out.recordAudioFile.empty() && !out.headless) {
        error = "--record-audio records a headless run; add --headless (the window plays its sound aloud)";
        return false;
    }
    if (out.window && !out.drive) {
        error = "--window goes with --drive (without --drive the game opens its window anyway)";
        return false;
    }
    // This covers --drive as well, which has set `headless`; a driven run takes its pictures
    // through the driver's screenshot command instead.
    if (!out.screenshotFile.empty() && out.headless) {
        error = "--screenshot needs the window; leave out --headless";
        return false;
    }
    return true;
}

// An explicit folder is used as given, with no "loopwarden" added. An environment variable that is
// set but empty counts as unset. With XDG_DATA_HOME=/data the result is /data/loopwarden; with
// only HOME=/home/me it is /home/me/.local/share/loopwarden. With neither, the folder is relative
// to the working directory.
std::string AppOptions::ResolvedDataDir() const {
    if (!dataDir.empty()) return dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/loopwarden";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/loopwarden";
    return "loopwarden-data";
}

}  // namespace lw
