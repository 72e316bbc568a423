#pragma once
// Reads one HTTP/1.1 message (a request or an answer) from bytes as they arrive, within fixed bounds:
// the start line and headers together, and the body, each have a size cap that is checked while reading,
// so a peer that sends a header or a body without end costs at most the cap before the exchange fails.
//
// Bodies are framed by Content-Length, by chunked transfer coding, or (answers only) by the end of the
// connection. Compressed bodies are refused: our requests never offer compression.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lw {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

class HttpMessageReader {
public:
    enum class Kind { Request, Response };
    enum class State { NeedMore, Done, Failed };

    struct Limits {
        size_t maxHeadBytes = 16 * 1024;   // start line and every header, with their line breaks
        size_t maxBodyBytes = 256 * 1024;  // the body after chunked framing is taken off
    };

    // An HTTP token: a method or a header name.
    static bool IsToken(std::string_view text);
    // Header names compare without regard to case.
    static bool SameName(std::string_view a, std::string_view b);

    // `bodyless`: the answer to a HEAD request, which has headers only whatever they say.
    HttpMessageReader(Kind kind, Limits limits, bool bodyless = false);

    // Takes the next bytes; bytes after the end of the message are ignored.
    State Feed(std::string_view bytes);
    // The peer closed the connection: ends an answer read until the close, fails anything unfinished.
    State Finish();

    State state() const { return state_; }
    // Why the message was refused; empty unless Failed.
    const std::string& error() const { return error_; }
    // True when it failed because a cap was passed (the server answers 413 or 431 to those).
    bool tooLarge() const { return tooLarge_; }
    // True once the start line and headers are complete.
    bool headComplete() const { return phase_ > Phase::Head; }

    // Requests: the method and target. Answers: the status.
    const std::string& method() const { return method_; }
    const std::string& target() const { return target_; }
    int status() const { return status_; }
    const HttpHeaders& headers() const { return headers_; }
    // The first header of that name (names compare without regard to case).
    std::optional<std::string> Header(std::string_view name) const;
    const std::string& body() const { return body_; }
    std::string TakeBody() { return std::move(body_); }

private:
    enum class Phase { Head, Body, ChunkSize, ChunkData, ChunkDataEnd, Trailer, UntilClose, Over };

    State Fail(std::string reason, bool tooLarge = false);
    bool ParseStartLine(std::string_view line);
    bool ParseHeaderLine(std::string_view line);
    bool StartBody();
    bool AppendBody(std::string_view bytes);
    // Takes one line (without its CRLF or LF) off `pending_`, or nothing while it is incomplete.
    std::optional<std::string> TakeLine(size_t cap, const char* what);

    Kind kind_;
    Limits limits_;
    bool bodyless_;
    State state_ = State::NeedMore;
    Phase phase_ = Phase::Head;
    std::string error_;
    bool tooLarge_ = false;
    bool startLineRead_ = false;

    std::string pending_;  // bytes received but not yet taken
    size_t headBytes_ = 0;
    size_t trailerBytes_ = 0;
    size_t remaining_ = 0;  // of the Content-Length body or of the current chunk

    std::string method_;
    std::string target_;
    int status_ = 0;
    HttpHeaders headers_;
    std::string body_;
};

}  // namespace lw
