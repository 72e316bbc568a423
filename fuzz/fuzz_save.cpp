// Feeds arbitrary bytes to the save document reader, as a damaged disk or a hand-edited save would.
// Reading must never crash, and whatever the reader makes of the bytes must be written as a text that
// reads back, without complaint, to a document that writes the very same text again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "save/SaveDocumentJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    lw::SaveLoadData document;
    const auto result = lw::SaveDocumentJson::Read(text, document);
    if (!result.readable) return 0;

    const std::string written = lw::SaveDocumentJson::Write(document);
    lw::SaveLoadData again;
    const auto reread = lw::SaveDocumentJson::Read(written, again);
    if (!reread.readable || !reread.problems.empty()) std::abort();
    if (lw::SaveDocumentJson::Write(again) != written) std::abort();
    return 0;
}
