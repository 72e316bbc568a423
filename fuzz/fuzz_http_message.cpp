// Feeds arbitrary bytes to the HTTP message reader as what a peer sent, split at points the input picks,
// as an answer and as a request. Whatever arrives, the reader must not crash and must keep its caps: a
// message it accepts never holds a body over its body cap, and one it refuses hands nothing on.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/HttpMessageReader.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void ReadAs(lw::HttpMessageReader::Kind kind, std::string_view bytes, size_t step, bool bodyless) {
    const lw::HttpMessageReader::Limits limits{256, 64};
    lw::HttpMessageReader reader(kind, limits, bodyless);
    using State = lw::HttpMessageReader::State;
    State state = State::NeedMore;
    for (size_t at = 0; at < bytes.size() && state == State::NeedMore; at += step)
        state = reader.Feed(bytes.substr(at, step));
    if (state == State::NeedMore) state = reader.Finish();
    Check(state != State::NeedMore);
    if (state == State::Done) {
        Check(reader.body().size() <= limits.maxBodyBytes);
        Check(reader.error().empty());
        if (kind == lw::HttpMessageReader::Kind::Response)
            Check(reader.status() >= 200 && reader.status() <= 999);
        if (kind == lw::HttpMessageReader::Kind::Request)
            Check(lw::HttpMessageReader::IsToken(reader.method()));
    } else {
        Check(!reader.error().empty());
        Check(reader.body().empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t step = 1 + data[0] % 17;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    ReadAs(lw::HttpMessageReader::Kind::Response, bytes, step, (data[0] & 0x80) != 0);
    ReadAs(lw::HttpMessageReader::Kind::Request, bytes, step, false);
    return 0;
}
