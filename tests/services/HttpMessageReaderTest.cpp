/*
 * Feeds literal HTTP/1.x messages to HttpMessageReader in pieces of several sizes and checks that
 * the outcome does not depend on where the pieces are cut. FeedAll drives the reader: it calls
 * Feed while the state is NeedMore, then Finish if the case closes the connection, and returns the
 * last state together with the reader. One table holds messages that must reach Done with a given
 * status and body; the other holds messages that must end in Failed with a reason, an empty body
 * and the right tooLarge flag.
 */
#include "services/HttpMessageReader.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

using State = HttpMessageReader::State;
using Kind = HttpMessageReader::Kind;

// Carries the reader along with the final state, because the tests query its status, body, headers
// and error after feeding has ended.
struct Fed {
    State state;
    HttpMessageReader reader;
};

// Feeds `bytes` in pieces of `step` bytes (0: all at once), then closes the connection when `close`.
Fed FeedAll(Kind kind, const std::string& bytes, size_t step, bool close,
            HttpMessageReader::Limits limits = {}, bool bodyless = false) {
    HttpMessageReader reader(kind, limits, bodyless);
    State state = State::NeedMore;
    // Zero needs its own branch, since a loop advancing by zero would not move on.
    if (step == 0) {
        state = reader.Feed(bytes);
    } else {
        // Stops at the first state other than NeedMore, so a finished or failed reader gets no
        // further pieces. In the "length" case the body ends after 43 bytes: with step 1 "EXTRA"
        // is not offered, with step 7 the last piece is "oEXTRA", and with step 0 all of it
        // arrives in one call. The reader must leave the surplus out of the body each time.
        for (size_t i = 0; i < bytes.size() && state == State::NeedMore; i += step)
            state = reader.Feed(std::string_view(bytes).substr(i, step));
    }
    // Closing matters only to an unfinished message: it completes a body that runs until close,
    // but turns a cut-off head or a short counted body into a failure.
    if (close && state == State::NeedMore) state = reader.Finish();
    return {state, std::move(reader)};
}

TEST(HttpMessageReader, ReadsEveryFramingWholeAndByteByByte) {
    struct Case {
        const char* name;
        Kind kind;
        std::string bytes;
        bool close;  // the peer closes after the bytes
        // Tells the reader that no body follows whatever the head announces, as in the HEAD case
        // with its Content-Length of 99.
        bool bodyless;
        // Requests have no status, and the reader is expected to report 0 for them.
        int status;
        const char* body;
    };
    const Case cases[] = {
        {"length", Kind::Response, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA", false, false,
         200, "hello"},
        {"chunked with extension and trailer", Kind::Response,
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3;x=1\r\nabc\r\n2\r\nde\r\n0\r\nX-T: "
         "1\r\n\r\n",
         false, false, 200, "abcde"},
        {"until close", Kind::Response, "HTTP/1.0 404 Not Found\r\n\r\nnope", true, false, 404, "nope"},
        {"no content", Kind::Response, "HTTP/1.1 204 No Content\r\n\r\n", false, false, 204, ""},
        {"answer to HEAD", Kind::Response, "HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\n", false, true, 200,
         ""},
        {"interim answer first", Kind::Response,
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok", false, false,
         201, "ok"},
        {"bare line feeds", Kind::Response, "HTTP/1.1 200 OK\nContent-Length: 1\n\nz", false, false, 200,
         "z"},
        {"request with body", Kind::Request,
         "POST /events HTTP/1.1\r\nHost: a\r\nContent-Length: 2\r\n\r\n{}", false, false, 0, "{}"},
        {"request without body", Kind::Request, "HEAD /probe HTTP/1.1\r\nHost: a\r\n\r\n", false, false, 0,
         ""},
    };
    for (const Case& c : cases) {
        // Single bytes split each line ending and number; pieces of seven put the cuts at uneven
        // places and let one piece span the end of the head and the start of the body.
        for (size_t step : {size_t{0}, size_t{1}, size_t{7}}) {
            SCOPED_TRACE(std::string(c.name) + " in pieces of " + std::to_string(step));
            Fed fed = FeedAll(c.kind, c.bytes, step, c.close, {}, c.bodyless);
            EXPECT_EQ(fed.state, State::Done) << fed.reader.error();
            EXPECT_EQ(fed.reader.status(), c.status);
            EXPECT_EQ(fed.reader.body(), c.body);
        }
    }
    // Header names match in any case, and the blanks around a value are trimmed, so "  v " reads
    // as "v".
    Fed request = FeedAll(Kind::Request, "POST /events?x=1 HTTP/1.1\r\ncontent-length: 0\r\nX-A:  v \r\n\r\n",
                          0, false);
    EXPECT_EQ(request.reader.method(), "POST");
    EXPECT_EQ(request.reader.target(), "/events?x=1");
    EXPECT_EQ(request.reader.Header("CONTENT-LENGTH"), "0");
    EXPECT_EQ(request.reader.Header("x-a"), "v");
    EXPECT_EQ(request.reader.Header("missing"), std::nullopt);
}

TEST(HttpMessageReader, RefusesMalformedAndOversizedMessages) {
    struct Case {
        const char* name;
        Kind kind;
        std::string bytes;
        bool close;
        // Separates a message over a limit from a malformed one. The chunk size of sixteen f
        // digits, 2^64-1, is expected to count as malformed, not as too large.
        bool tooLarge;
    };
    // At most 96 bytes of head and 8 of body. The malformed heads below stay under 96 bytes so
    // that they fail for their own reason. The chunked case is refused when its second size line
    // brings the total to 5 + 4 = 9, before that chunk's data arrives.
    const HttpMessageReader::Limits small{96, 8};
    const Case cases[] = {
        {"not HTTP", Kind::Response, "SSH-2.0-OpenSSH\r\n\r\n", false, false},
        {"status of two digits", Kind::Response, "HTTP/1.1 20 OK\r\n\r\n", false, false},
        {"header without colon", Kind::Response, "HTTP/1.1 200 OK\r\nbroken\r\n\r\n", false, false},
        {"folded header", Kind::Response, "HTTP/1.1 200 OK\r\nA: 1\r\n  2\r\n\r\n", false, false},
        {"negative length", Kind::Response, "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, false},
        {"two lengths", Kind::Response, "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n",
         false, false},
        {"length and chunks", Kind::Request,
         "POST / HTTP/1.1\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n", false, false},
        {"gzip", Kind::Response, "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n", false, false},
        {"unknown coding", Kind::Response, "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n",
         false, false},
        {"bad chunk size", Kind::Response, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
         false, false},
        {"chunk longer than its size", Kind::Response,
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nab\r\n", false, false},
        {"cut off body", Kind::Response, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nab", true, false},
        {"cut off head", Kind::Response, "HTTP/1.1 200 OK\r\n", true, false},
        {"request without version", Kind::Request, "GET /\r\n\r\n", false, false},
        {"head over the cap", Kind::Response, "HTTP/1.1 200 OK\r\nX: " + std::string(100, 'a') + "\r\n\r\n",
         false, true},
        {"length over the cap", Kind::Response, "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n", false, true},
        {"chunks over the cap", Kind::Response,
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n12345\r\n4\r\n", false, true},
        {"body until close over the cap", Kind::Response, "HTTP/1.1 200 OK\r\n\r\n123456789", false, true},
        {"huge chunk size", Kind::Response,
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffff\r\n", false, false},
    };
    for (const Case& c : cases) {
        for (size_t step : {size_t{0}, size_t{1}}) {
            SCOPED_TRACE(std::string(c.name) + " in pieces of " + std::to_string(step));
            Fed fed = FeedAll(c.kind, c.bytes, step, c.close, small);
            EXPECT_EQ(fed.state, State::Failed);
            EXPECT_FALSE(fed.reader.error().empty());
            EXPECT_EQ(fed.reader.tooLarge(), c.tooLarge) << fed.reader.error();
            // Holds even where body bytes came in before the failure, such as the "ab" of the
            // cut-off body.
            EXPECT_EQ(fed.reader.body(), "") << "a refused message hands nothing on";
        }
    }
}

}  // namespace
}  // namespace lw
