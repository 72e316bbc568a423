/*
 * Parses URL texts with HttpUrl::Parse and checks either the resulting parts or the refusal.
 * Accepted texts yield a secure flag, a host, a port and a request target; refused ones yield no
 * value and a reason written to the error string.
 */
#include "services/HttpUrl.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

TEST(HttpUrl, TakesAddressesApart) {
    struct Case {
        const char* text;
        bool secure;
        const char* host;
        uint16_t port;
        const char* target;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/probe", false, "127.0.0.1", 8080, "/probe"},
        {"http://localhost", false, "localhost", 80, "/"},
        {"https://services.example/flags?project=lw&v=2", true, "services.example", 443,
         "/flags?project=lw&v=2"},
        {"HTTPS://Host.Example:8443", true, "Host.Example", 8443, "/"},
        {"http://h?x=1", false, "h", 80, "/?x=1"},
        {"http://h/a/b#section", false, "h", 80, "/a/b"},
        {"http://[::1]:9000/events", false, "::1", 9000, "/events"},
        {"http://[::1]", false, "::1", 80, "/"},
        {"  http://h:1/padded\n", false, "h", 1, "/padded"},
        {"http://h:65535/", false, "h", 65535, "/"},
        {"http://h/caf\xC3\xA9", false, "h", 80, "/caf%C3%A9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const std::optional<HttpUrl> url = HttpUrl::Parse(c.text, &error);
        // Fatal because the lines below dereference the result.
        ASSERT_TRUE(url) << error;
        EXPECT_EQ(url->secure, c.secure);
        // The host keeps its letter case but loses the brackets of an IPv6 address.
        EXPECT_EQ(url->host, c.host);
        // Without an explicit port the scheme decides: 80 for http, 443 for https.
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->target, c.target);
    }
}

TEST(HttpUrl, RefusesWhatItCannotSendWithAReason) {
    const char* cases[] = {
        "",
        "   ",
        "127.0.0.1:8080/probe",
        "ftp://127.0.0.1/file",
        "file:///etc/passwd",
        "http:/127.0.0.1/",
        "http://",
        "http:///path",
        "http://:8080/",
        "http://h:/",
        "http://h:0/",
        "http://h:65536/",
        "http://h:99999999999999999999/",
        "http://h:8o/",
        "http://user:password@h/",
        "http://h/with space",
        "http://h/tab\there",
        "http://h/line\r\nX-Injected: 1",
        "http://bad host/",
        "http://h%00/",
        "http://[::1/",
        "http://[]/",
        "http://[::1]x/",
        "http://[not:v6!]/",
    };
    // The ports mark the range from both sides: 0 and 65536 are refused, and the twenty-digit one
    // does not fit in 64 bits, so it must not wrap round to a valid number.
    for (const char* text : cases) {
        // Escapes control characters, so that tabs and line breaks stay readable in a failure
        // message.
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        std::string error;
        EXPECT_FALSE(HttpUrl::Parse(text, &error));
        EXPECT_NE(error.find("URL"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace lw
