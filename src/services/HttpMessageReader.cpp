/*
 * Turns arriving bytes into one HTTP message with a phase machine. Feed appends to pending_ and
 * loops, each phase taking the bytes it can use and naming the next one, until more input is
 * needed or the message ends. TakeLine serves the phases that read lines, StartBody picks the body
 * framing once the headers end, and AppendBody guards the body cap. A line or a chunk may be split
 * across calls at any byte. Done and Failed are final: later calls return the same state.
 */
#include "services/HttpMessageReader.h"

#include <algorithm>
#include <cctype>

namespace lw {

namespace {

constexpr size_t kMaxChunkSizeLine = 1024;

bool IsTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool IsHttpVersion(std::string_view text) {
    return text == "HTTP/1.1" || text == "HTTP/1.0";
}

// Decimal digits only, no sign, no overflow.
std::optional<size_t> ParseLength(std::string_view text) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    size_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<size_t>(c - '0');
    }
    return value;
}

// Reads the hexadecimal size and drops a chunk extension: "1a;x=1" gives 1 * 16 + 10 = 26. Fifteen
// digits are at most 60 bits, so the sum cannot wrap in a 64-bit size_t. A sign or a 0x prefix is
// refused as a non-digit.
std::optional<size_t> ParseChunkSize(std::string_view line) {
    const size_t extension = line.find(';');
    if (extension != line.npos) line = line.substr(0, extension);
    line = Trim(line);
    if (line.empty() || line.size() > 15) return std::nullopt;
    size_t value = 0;
    for (char c : line) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + static_cast<size_t>(digit);
    }
    return value;
}

}  // namespace

bool HttpMessageReader::IsToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

bool HttpMessageReader::SameName(std::string_view a, std::string_view b) {
    // The size test must come first, since std::equal reads as many characters of b as a has. The
    // casts matter too: tolower is undefined for a negative char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

HttpMessageReader::HttpMessageReader(Kind kind, Limits limits, bool bodyless)
    : kind_(kind), limits_(limits), bodyless_(bodyless) {}

std::optional<std::string> HttpMessageReader::Header(std::string_view name) const {
    for (const auto& [key, value] : headers_)
        if (SameName(key, name)) return value;
    return std::nullopt;
}

// Ends the reading for good and drops what was collected, so a refused message leaves no half body
// for the caller. Returns the Failed state so that Feed can pass it straight on.
HttpMessageReader::State HttpMessageReader::Fail(std::string reason, bool tooLarge) {
    state_ = State::Failed;
    phase_ = Phase::Over;
    error_ = std::move(reason);
    tooLarge_ = tooLarge;
    pending_.clear();
    body_.clear();
    return state_;
}

// Nothing comes back in two cases: the line is still incomplete, or it broke the cap and Fail has
// run. Callers therefore return state_, which tells the two apart.
std::optional<std::string> HttpMessageReader::TakeLine(size_t cap, const char* what) {
    const size_t end = pending_.find('\n');
    if (end == pending_.npos) {
        // An unfinished line is measured as well, or a peer that never sends a line break could
        // grow pending_ without limit.
        if (pending_.size() > cap)
            Fail(std::string(what) + " longer than " + std::to_string(cap) + " bytes", true);
        return std::nullopt;
    }
    // The line break counts: with 16 bytes left, 14 characters plus CRLF fit and 15 do not.
    if (end + 1 > cap) {
        Fail(std::string(what) + " longer than " + std::to_string(cap) + " bytes", true);
        return std::nullopt;
    }
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool HttpMessageReader::ParseStartLine(std::string_view line) {
    const size_t first = line.find(' ');
    if (first == line.npos) return false;
    if (kind_ == Kind::Response) {
        if (!IsHttpVersion(line.substr(0, first))) return false;
        // In "HTTP/1.1 200 OK" the first space is at 8, the code at 9 to 11, and position 12 must
        // be a space or the end; "HTTP/1.1 2000" is refused there.
        const std::string_view code = line.substr(first + 1, 3);
        if (code.size() != 3 ||
            !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        if (line.size() > first + 4 && line[first + 4] != ' ') return false;
        status_ = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
        return status_ >= 100;
    }
    const size_t second = line.find(' ', first + 1);
    // The version must be all that follows the second space, so a target with a space in it fails
    // here: "GET /a b HTTP/1.1" leaves "b HTTP/1.1".
    if (second == line.npos || !IsHttpVersion(line.substr(second + 1))) return false;
    method_ = line.substr(0, first);
    target_ = line.substr(first + 1, second - first - 1);
    return IsToken(method_) && !target_.empty() && target_.find(' ') == target_.npos;
}

bool HttpMessageReader::ParseHeaderLine(std::string_view line) {
    const size_t colon = line.find(':');
    if (colon == line.npos) return false;
    const std::string_view name = line.substr(0, colon);
    if (!IsToken(name)) return false;  // also refuses folded lines, which begin with a space
    const std::string_view value = Trim(line.substr(colon + 1));
    if (value.find('\0') != value.npos || value.find('\r') != value.npos) return false;
    headers_.emplace_back(std::string(name), std::string(value));
    return true;
}

// Runs at the empty line after the headers and sets the phase that comes next. False means Fail
// has run.
bool HttpMessageReader::StartBody() {
    if (kind_ == Kind::Response && status_ < 200) {
        // An interim answer (100 Continue and its kind): the real one follows.
        headers_.clear();
        status_ = 0;
        // Head parsing must begin afresh: without this the next status line would be parsed as a
        // header.
        startLineRead_ = false;
        headBytes_ = 0;
        phase_ = Phase::Head;
        return true;
    }
    const auto coding = Header("Content-Encoding");
    if (coding && !SameName(*coding, "identity")) {
        Fail("a compressed body (" + *coding + ") is not accepted");
        return false;
    }
    std::optional<size_t> length;
    bool chunked = false;
    for (const auto& [name, value] : headers_) {
        if (SameName(name, "Transfer-Encoding")) {
            if (!SameName(value, "chunked") || chunked) {
                Fail("the transfer coding \"" + value + "\" is not accepted");
                return false;
            }
            chunked = true;
        } else if (SameName(name, "Content-Length")) {
            const std::optional<size_t> parsed = ParseLength(value);
            if (!parsed || (length && *length != *parsed)) {
                Fail("a bad Content-Length");
                return false;
            }
            length = parsed;
        }
    }
    if (chunked && length) {
        Fail("both Content-Length and chunked framing");
        return false;
    }
    // Tested before the cap on Content-Length, because the answer to a HEAD request may state the
    // size of a large body that is not sent.
    const bool noBody = kind_ == Kind::Response && (bodyless_ || status_ == 204 || status_ == 304);
    if (noBody) {
        phase_ = Phase::Over;
    } else if (chunked) {
        phase_ = Phase::ChunkSize;
    } else if (length) {
        if (*length > limits_.maxBodyBytes) {
            Fail("the body is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes", true);
            return false;
        }
        remaining_ = *length;
        phase_ = remaining_ == 0 ? Phase::Over : Phase::Body;
    } else {
        // Without framing a request has no body, as its sender still waits for an answer on the
        // same connection; an answer runs until the close.
        phase_ = kind_ == Kind::Request ? Phase::Over : Phase::UntilClose;
    }
    return true;
}

bool HttpMessageReader::AppendBody(std::string_view bytes) {
    // Written as a subtraction so that it cannot overflow; body_ never exceeds the cap, so it
    // cannot wrap below zero either.
    if (bytes.size() > limits_.maxBodyBytes - body_.size()) {
        Fail("the body is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes", true);
        return false;
    }
    body_.append(bytes);
    return true;
}

HttpMessageReader::State HttpMessageReader::Feed(std::string_view bytes) {
    if (state_ != State::NeedMore) return state_;
    pending_.append(bytes);
    // A break inside the switch leaves only the switch, so the loop goes on to the next phase with
    // the bytes at hand.
    for (;;) {
        switch (phase_) {
            case Phase::Head: {
                const size_t before = pending_.size();
                std::optional<std::string> line =
                    TakeLine(limits_.maxHeadBytes - headBytes_, "the headers are");
                if (!line) return state_;
                headBytes_ += before - pending_.size();
                if (!startLineRead_) {
                    if (line->empty() && headBytes_ <= 2) {
                        headBytes_ = 0;  // a stray line break before the message is allowed
                        break;
                    }
                    if (!ParseStartLine(*line)) return Fail("a malformed start line");
                    startLineRead_ = true;
                } else if (line->empty()) {
                    if (!StartBody()) return state_;
                } else if (!ParseHeaderLine(*line)) {
                    return Fail("a malformed header line");
                }
                break;
            }
            case Phase::Body:
            case Phase::ChunkData: {
                if (pending_.empty()) return state_;
                const size_t take = std::min(remaining_, pending_.size());
                if (!AppendBody(std::string_view(pending_).substr(0, take))) return state_;
                pending_.erase(0, take);
                remaining_ -= take;
                if (remaining_ == 0) phase_ = phase_ == Phase::Body ? Phase::Over : Phase::ChunkDataEnd;
                break;
            }
            case Phase::ChunkSize: {
                std::optional<std::string> line = TakeLine(kMaxChunkSizeLine, "a chunk size line is");
                if (!line) return state_;
                const std::optional<size_t> size = ParseChunkSize(*line);
                if (!size) return Fail("a malformed chunk size");
                // Refused on the announced size, before any of the chunk is read. Earlier chunks
                // count through body_.size(): with a cap of 100 and 90 bytes stored, a chunk of 11
                // fails.
                if (*size > limits_.maxBodyBytes - body_.size())
                    return Fail("the body is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes",
                                true);
                remaining_ = *size;
                // Size 0 marks the end of the data. A body of one 5-byte chunk passes through
                // ChunkSize (5), ChunkData, ChunkDataEnd, ChunkSize (0), Trailer and Over.
                phase_ = *size == 0 ? Phase::Trailer : Phase::ChunkData;
                break;
            }
            case Phase::ChunkDataEnd: {
                std::optional<std::string> line = TakeLine(kMaxChunkSizeLine, "a chunk end is");
                if (!line) return state_;
                if (!line->empty()) return Fail("a chunk longer than its size");
                phase_ = Phase::ChunkSize;
                break;
            }
            case Phase::Trailer: {
                const size_t before = pending_.size();
                std::optional<std::string> line = TakeLine(
                    limits_.maxHeadBytes - std::min(trailerBytes_, limits_.maxHeadBytes), "the trailers are");
                if (!line) return state_;
                trailerBytes_ += before - pending_.size();
                if (line->empty()) phase_ = Phase::Over;
                break;
            }
            case Phase::UntilClose: {
                if (pending_.empty()) return state_;
                if (!AppendBody(pending_)) return state_;
                pending_.clear();
                return state_;
            }
            case Phase::Over:
                // Reached in the same call that took the last byte, so the caller sees Done
                // without feeding more.
                if (state_ == State::NeedMore) state_ = State::Done;
                pending_.clear();
                return state_;
        }
    }
}

HttpMessageReader::State HttpMessageReader::Finish() {
    if (state_ != State::NeedMore) return state_;
    // Only a body that runs until the close may end here; half of a chunked or Content-Length body
    // must not pass for a whole one.
    if (phase_ == Phase::UntilClose || phase_ == Phase::Over) {
        phase_ = Phase::Over;
        state_ = State::Done;
        return state_;
    }
    return Fail("the connection closed before the message was complete");
}

}  // namespace lw
