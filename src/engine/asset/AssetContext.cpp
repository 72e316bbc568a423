/*
 * Keeps the field path and the first error of one file, and words the messages. Member and Index
 * lengthen the path and return a scope that cuts it back, so scopes must end in reverse order of
 * creation. Fail uses the path as it stands, so it must run while the scopes of the bad value are
 * alive. Mismatch words the value with Summarize and passes the result to Fail.
 */
#include "engine/asset/AssetContext.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/StdCompat.h"

namespace lw {

std::string AssetLimits::Describe(std::string_view noun) const {
    std::string text(noun);
    if (min && max) {
        text += " in [" + AssetContext::FormatNumber(*min) + ", " + AssetContext::FormatNumber(*max) + "]";
    } else if (min) {
        text += " >= " + AssetContext::FormatNumber(*min);
    } else if (max) {
        text += " <= " + AssetContext::FormatNumber(*max);
    }
    return text;
}

AssetContext::AssetContext(std::string file, std::string path, const AssetResolver* resolver)
    : file_(std::move(file)), path_(std::move(path)), resolver_(resolver) {}

AssetContext::PathScope AssetContext::Member(std::string_view key) {
    // The old length is enough to undo the step: "drops[2]" plus "chance" stores 8, grows to
    // "drops[2].chance" and is later resized to 8.
    size_t restore = path_.size();
    if (!path_.empty()) path_ += '.';
    path_ += key;
    return PathScope(*this, restore);
}

AssetContext::PathScope AssetContext::Index(size_t index) {
    size_t restore = path_.size();
    path_ += '[';
    path_ += std::to_string(index);
    path_ += ']';
    return PathScope(*this, restore);
}

std::string AssetContext::MemberPath(std::string_view key) const {
    std::string p = path_;
    if (!p.empty()) p += '.';
    p += key;
    return p;
}

bool AssetContext::Fail(std::string_view message) {
    // A later error is dropped, but the caller still gets false and stops the same way.
    if (error_) return false;
    std::string text = file_ + ": ";
    if (!path_.empty()) text += "field \"" + path_ + "\": ";
    text += message;
    error_ = std::move(text);
    return false;
}

bool AssetContext::Mismatch(std::string_view expected, const AssetJson& got) {
    std::string message = "expected ";
    message += expected;
    message += ", got ";
    message += Summarize(got);
    return Fail(message);
}

// Leaves error_ alone, so the load goes on. The field path is not added; callers name the member
// in the message.
void AssetContext::Warn(std::string_view message) const {
    std::string text = file_ + ": ";
    text += message;
    Log::Warning(text);
}

std::string AssetContext::FormatNumber(double v) {
    char buffer[64];
    auto [end, ec] = lw::to_chars(buffer, buffer + sizeof buffer, v);
    if (ec != std::errc{}) return "?";
    return std::string(buffer, end);
}

std::string AssetContext::Summarize(const AssetJson& value) {
    switch (value.type()) {
        case AssetJson::value_t::array:
            if (value.empty()) return "[]";
            return "a list of " + std::to_string(value.size()) + (value.size() == 1 ? " item" : " items");
        case AssetJson::value_t::object:
            return value.empty() ? "{}" : "an object";
        case AssetJson::value_t::number_float:
            return FormatNumber(value.get<double>());
        case AssetJson::value_t::string: {
            constexpr size_t kMaxShown = 40;
            const auto& s = value.get_ref<const std::string&>();
            // dump() adds the quotes and escapes, so the text appears as JSON.
            if (s.size() <= kMaxShown) return value.dump();
            // Cut on a character boundary so the message stays valid UTF-8.
            size_t cut = kMaxShown;
            while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
            // If a two-byte character fills bytes 39 and 40, cut drops to 39 and the character is
            // left out whole.
            return AssetJson(s.substr(0, cut)).dump() + "...";
        }
        default:
            return value.dump();
    }
}

}  // namespace lw
