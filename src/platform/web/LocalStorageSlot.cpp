/*
 * Keeps the whole store as one text in the browser's localStorage, through two small JavaScript
 * functions that catch what the storage throws. They turn it into a null pointer or a result code,
 * which Read and Write pass on as nullopt or as false with a reason.
 */
#include "platform/web/LocalStorageSlot.h"

#include <emscripten.h>

#include <cstdlib>

namespace lw {

namespace {

// The item's text (malloc'd, the caller frees it), or null when the storage cannot be used.
// clang-format off
EM_JS(char*, lw_storage_read, (const char* item), {
    try {
        const text = window.localStorage.getItem(UTF8ToString(item));
        const s = text === null ? "" : text;
        // lengthBytesUTF8 leaves out the closing zero, which stringToUTF8 writes as well.
        const size = lengthBytesUTF8(s) + 1;
        const out = _malloc(size);
        stringToUTF8(s, out, size);
        return out;
    } catch (e) {
        if (window.loopwarden) window.loopwarden.storageProblem("blocked", String(e));
        return 0;
    }
});
// clang-format on

// 0 written; 1 refused for room; 2 the storage cannot be used.
// clang-format off
EM_JS(int, lw_storage_write, (const char* item, const char* text, size_t length), {
    try {
        window.localStorage.setItem(UTF8ToString(item), UTF8ToString(text, length));
        if (window.loopwarden) window.loopwarden.storageProblem("", "");
        return 0;
    } catch (e) {
        // The name or either code is enough to count as a full quota; other errors count as
        // blocked.
        const quota = e && (e.name === "QuotaExceededError" || e.code === 22 || e.code === 1014);
        if (window.loopwarden) window.loopwarden.storageProblem(quota ? "quota" : "blocked", String(e));
        return quota ? 1 : 2;
    }
});
// clang-format on

}  // namespace

// An item that was never written reads as an empty string; nullopt means the storage itself
// failed.
std::optional<std::string> LocalStorageSlot::Read() {
    char* text = lw_storage_read(kItem);
    if (!text) return std::nullopt;
    std::string out(text);
    std::free(text);
    return out;
}

bool LocalStorageSlot::Write(const std::string& text, std::string& why) {
    switch (lw_storage_write(kItem, text.data(), text.size())) {
        case 0:
            return true;
        case 1:
            why = "the browser's storage quota is full";
            return false;
        default:
            why = "the browser does not let this page store anything";
            return false;
    }
}

// Writes under a name of its own, so the main item stays as it is. The result is dropped: a
// failure is told to the page but not to the caller.
void LocalStorageSlot::KeepAside(const std::string& text) {
    // The clock in milliseconds does not fit a 32-bit int, hence the double.
    const std::string name = std::string(kItem) + ".damaged-" +
                             std::to_string(static_cast<long long>(EM_ASM_DOUBLE({ return Date.now(); })));
    lw_storage_write(name.c_str(), text.data(), text.size());
}

std::shared_ptr<KeyValueStore> OpenDeviceStore(const std::filesystem::path&) {
    return std::make_shared<BlobKeyValueStore>(std::make_unique<LocalStorageSlot>());
}

}  // namespace lw
