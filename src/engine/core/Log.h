#pragma once
// The debug log. Lines go to standard error by default; tests and the driver install a sink to read them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

namespace Log {
using Sink = std::function<void(LogLevel, std::string_view)>;

void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(LogLevel level, std::string_view line);

// Replaces the sink; returns the previous one. An empty sink restores the standard-error writer.
Sink SetSink(Sink sink);
// Lines below this level are dropped before they reach the sink (default: Info).
void SetMinimumLevel(LogLevel level);
}  // namespace Log

// Captures log lines for the lifetime of the object (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
};

}  // namespace lw
