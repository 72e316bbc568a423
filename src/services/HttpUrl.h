#pragma once
// An http:// or https:// address taken apart for the HTTP client. Service addresses come from settings
// and the command line, so anything else (other schemes, credentials, spaces, a bad port) is refused with
// a reason instead of being guessed at.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lw {

struct HttpUrl {
    bool secure = false;  // https
    std::string host;     // without the brackets of an IPv6 address
    uint16_t port = 0;    // the scheme's default when the address names none
    std::string target;   // path and query, at least "/"; the fragment is dropped

    // Returns the parts, or nothing with `error` saying what is wrong with the address.
    static std::optional<HttpUrl> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace lw
