/*
 * Narrows one view of the text from left to right: scheme, authority, then target. Each piece is
 * copied into the result only after its check, and the first broken rule leaves through Fail, so a
 * caller gets a complete HttpUrl or none. No state is kept between calls.
 */
#include "services/HttpUrl.h"

namespace lw {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

bool IsIpv6Char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

std::optional<HttpUrl> Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

}  // namespace

std::optional<HttpUrl> HttpUrl::Parse(std::string_view text, std::string* error) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) return Fail(error, "empty URL");

    HttpUrl url;
    if (StartsWithNoCase(text, "https://")) {
        url.secure = true;
        text.remove_prefix(8);
    } else if (StartsWithNoCase(text, "http://")) {
        text.remove_prefix(7);
    } else {
        return Fail(error, "malformed URL: only http:// and https:// addresses are supported");
    }

    const size_t authorityEnd = text.find_first_of("/?#");
    std::string_view authority = text.substr(0, authorityEnd);
    std::string_view rest =
        authorityEnd == std::string_view::npos ? std::string_view{} : text.substr(authorityEnd);
    if (authority.find('@') != std::string_view::npos)
        return Fail(error, "malformed URL: user names and passwords in addresses are not supported");

    std::string_view port;
    // Brackets are handled first, because the colons inside an IPv6 address would otherwise be
    // taken for the start of the port: "[::1]:8080" gives host "::1" and port "8080".
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return Fail(error, "malformed URL: unclosed IPv6 address");
        std::string_view host = authority.substr(1, close - 1);
        if (host.empty()) return Fail(error, "malformed URL: empty host");
        for (char c : host)
            if (!IsIpv6Char(c)) return Fail(error, "malformed URL: bad IPv6 address");
        url.host = std::string(host);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':')
                return Fail(error, "malformed URL: unexpected text after the IPv6 address");
            port = after.substr(1);
            if (port.empty()) return Fail(error, "malformed URL: empty port");
        }
    } else {
        // Splitting at the first colon leaves a second one in the port, where the digit check
        // refuses it, as in "a:1:2".
        const size_t colon = authority.find(':');
        std::string_view host = authority.substr(0, colon);
        if (host.empty()) return Fail(error, "malformed URL: empty host");
        for (char c : host)
            if (!IsHostChar(c)) return Fail(error, "malformed URL: bad character in the host name");
        url.host = std::string(host);
        if (colon != std::string_view::npos) {
            port = authority.substr(colon + 1);
            if (port.empty()) return Fail(error, "malformed URL: empty port");
        }
    }

    // Empty here means that no colon was given, since a colon with nothing after it has already
    // been refused.
    if (port.empty()) {
        url.port = url.secure ? 443 : 80;
    } else {
        unsigned value = 0;
        for (char c : port) {
            if (c < '0' || c > '9') return Fail(error, "malformed URL: the port is not a number");
            value = value * 10 + static_cast<unsigned>(c - '0');
            // Testing after each digit keeps `value` at 655359 or less, so a long run of digits
            // cannot overflow it. Leading zeros pass: "0080" is 80.
            if (value > 65535) return Fail(error, "malformed URL: port out of range");
        }
        if (value == 0) return Fail(error, "malformed URL: port out of range");
        url.port = static_cast<uint16_t>(value);
    }

    // The fragment goes before the character check, so a space inside it does not fail the
    // address.
    rest = rest.substr(0, rest.find('#'));
    // "?x=1" becomes "/?x=1", and an empty rest becomes "/".
    if (rest.empty() || rest.front() != '/') url.target.push_back('/');
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : rest) {
        // Where char is signed, bytes from 0x80 up would be negative and be refused as control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return Fail(error, "malformed URL: spaces and control characters must be percent-encoded");
        // Bytes C3 A9 become "%C3%A9". An existing '%' is copied as it is, so "%20" is not encoded
        // twice.
        if (byte >= 0x80) {
            url.target += '%';
            url.target += kHex[byte >> 4];
            url.target += kHex[byte & 0xF];
        } else {
            url.target += c;
        }
    }
    return url;
}

}  // namespace lw
