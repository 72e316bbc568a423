#pragma once
// Runs the real loopwarden program under the driver and talks to it line by line, for end-to-end tests.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include "BuildPaths.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lw::test {

class DriverProcess {
public:
    explicit DriverProcess(std::vector<std::string> args) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            close(toChild[1]);
            close(fromChild[0]);
            std::vector<char*> argv;
            static std::string exe = lw::test::LoopwardenExe();
            argv.push_back(exe.data());
            args.insert(args.begin(), "--drive");
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        in_ = fdopen(toChild[1], "w");
        out_ = fdopen(fromChild[0], "r");
    }
    ~DriverProcess() {
        if (in_) fclose(in_);
        if (out_) fclose(out_);
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;

    // Sends one command and waits for its answer.
    nlohmann::json Send(const nlohmann::json& cmd) {
        Post(cmd);
        return Read();
    }
    // Sends without waiting (for tests that kill the program while it works).
    void Post(const nlohmann::json& cmd) {
        std::string line = cmd.dump() + "\n";
        fputs(line.c_str(), in_);
        fflush(in_);
    }
    nlohmann::json Read() {
        std::string line;
        int c;
        while ((c = fgetc(out_)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
        if (line.empty()) return nlohmann::json{{"ok", false}, {"error", "no answer (the program ended)"}};
        return nlohmann::json::parse(line);
    }
    void Kill() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        reaped_ = true;
    }
    pid_t pid() const { return pid_; }
    // The files mapped into the running program (its libraries among them), as paths.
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
    // Waits for the program to end by itself; returns its exit code.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
};

}  // namespace lw::test
