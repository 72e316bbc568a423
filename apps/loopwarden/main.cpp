// loopwarden: the game in a window, headless, under the driver, and its tools.

#include <dlfcn.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "services/DevServer.h"
#include "sim/Simulator.h"

#ifdef LW_HAS_WINDOW
#include "WindowModule.h"
#endif

namespace {

// `loopwarden services`: the development server on 127.0.0.1 until interrupted.
int RunServices(const lw::AppOptions& options) {
    lw::DevServer::Options server;
    server.logRequests = true;
    const auto& args = options.rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A value option given last, such as a bare "--port", fails its test for a value and ends
        // in the final branch as incomplete.
        bool hasValue = i + 1 < args.size();
        if (a == "--help" || a == "-h") {
            std::cout << lw::DevServer::Usage();
            return 0;
        } else if (a == "--port" && hasValue) {
            char* end = nullptr;
            long port = std::strtol(args[++i].c_str(), &end, 10);
            // "80x" leaves end at the x and is refused; a number too big for long comes back as
            // LONG_MAX and fails the range check.
            if (!end || *end || port < 0 || port > 65535) {
                std::cerr << "loopwarden services: --port needs a number from 0 to 65535\n";
                return 2;
            }
            server.port = static_cast<int>(port);
        } else if (a == "--file" && hasValue) {
            server.servicesFile = args[++i];
        } else if (a == "--events" && hasValue) {
            server.eventsFile = args[++i];
        } else if (a == "--quiet") {
            server.logRequests = false;
        } else {
            std::cerr << "loopwarden services: unknown or incomplete option \"" << a << "\"\n\n"
                      << lw::DevServer::Usage();
            return 2;
        }
    }
    // Done after the loop so that the order of --file and --events does not matter: "--file
    // data/services.json" alone gives data/events.jsonl.
    if (server.eventsFile.empty() && !server.servicesFile.empty())
        server.eventsFile = server.servicesFile.parent_path() / "events.jsonl";
    // Block the stop signals before the server's threads start, then wait for one here.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    // New threads inherit this mask, so a stop signal stays pending for sigwait instead of killing
    // the process before Stop runs.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    lw::DevServer dev(server);
    std::string error;
    if (!dev.Start(&error)) {
        std::cerr << "loopwarden services: " << error << "\n";
        return 1;
    }
    // endl flushes, so a script reading a pipe has the address before this thread blocks.
    std::cout << dev.url() << std::endl;
    int received = 0;
    sigwait(&stop, &received);
    dev.Stop();
    return 0;
}

#ifdef LW_HAS_WINDOW
// Loads the window module from the program's folder and plays in it. It stays loaded until the process
// ends: SDL's threads and atexit handlers may still point into it.
int RunInWindow(lw::GameApp& app, const lw::AppOptions& options) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Even the fallback holds a slash ("./loopwarden-window.so"), so dlopen takes it as a path and
    // does not search the library directories.
    const std::filesystem::path module =
        (ec ? std::filesystem::path(".") : self.parent_path()) / kWindowModuleName;
    // RTLD_NOW resolves every symbol here, so one the program does not export is reported below
    // rather than at its first call in mid-game.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::cerr << "loopwarden: cannot open a window: " << dlerror() << "\n";
        return 1;
    }
    // The string must match the function's name, which extern "C" keeps unmangled; decltype takes
    // the signature from the header.
    auto* run = reinterpret_cast<decltype(&LoopwardenWindowMain)>(dlsym(handle, "LoopwardenWindowMain"));
    if (!run) {
        std::cerr << "loopwarden: cannot open a window: " << module.string() << " has no entry point\n";
        return 1;
    }
    return run(app, options);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    lw::AppOptions options;
    std::string error;
    if (!lw::AppOptions::Parse(argc, argv, options, error)) {
        std::cerr << "loopwarden: " << error << "\n\n" << lw::AppOptions::Usage();
        return 2;
    }
    // Only Play goes on to boot a game; the other modes return without constructing a GameApp.
    switch (options.mode) {
        case lw::AppOptions::Mode::Help:
            std::cout << lw::AppOptions::Usage();
            return 0;
        case lw::AppOptions::Mode::Services:
            return RunServices(options);
        case lw::AppOptions::Mode::Sim:
            return lw::Simulator::Main(options.rest, options.assetsDir);
        case lw::AppOptions::Mode::Play:
            break;
    }

    lw::GameApp app;
    if (!app.Boot(options, error)) {
        std::cerr << "loopwarden: " << error << "\n";
        return 1;
    }
#ifdef LW_HAS_WINDOW
    // Must come before the plain drive test, which would otherwise take these options and open no
    // window.
    if (options.drive && options.window) return RunInWindow(app, options);
#endif
    if (options.drive) return app.RunDrive();
    // A negative frame count stands for 300 frames; 0 is passed on as 0.
    if (options.headless) return app.RunHeadless(options.frames < 0 ? 300 : options.frames);
#ifdef LW_HAS_WINDOW
    // Drive runs have returned by now, so the module takes its play branch.
    return RunInWindow(app, options);
#else
    std::cerr << "loopwarden: this build has no window; run with --headless\n";
    return 2;
#endif
}
