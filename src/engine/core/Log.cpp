/*
 * Info, Warning and Error all funnel into Write, which drops lines below the minimum level, then
 * takes the lock and hands the rest to the installed sink or, when there is none, to standard
 * error. The sink and the level are shared by the whole process. LogCapture occupies the sink for
 * its lifetime and then puts the earlier one back, so nested captures must end in reverse order.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace lw {

namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}
}  // namespace

// Lines may come from worker threads (network, the development server); one line at a time.
static std::recursive_mutex& WriteMutex() {
    // Recursive, so a sink that logs from inside its own call does not deadlock.
    static std::recursive_mutex m;
    return m;
}

void Log::Write(LogLevel level, std::string_view line) {
    if (level < MinimumLevel()) return;
    std::lock_guard lock(WriteMutex());
    if (auto& sink = CurrentSink()) {
        sink(level, line);
        return;
    }
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
}

void Log::Info(std::string_view line) {
    Write(LogLevel::Info, line);
}
void Log::Warning(std::string_view line) {
    Write(LogLevel::Warning, line);
}
void Log::Error(std::string_view line) {
    Write(LogLevel::Error, line);
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
    MinimumLevel() = level;
}

LogCapture::LogCapture() {
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        // Copies the text, as the view need not outlive the call.
        lines_.push_back(Line{level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    // A line holding the fragment twice still counts once.
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace lw
