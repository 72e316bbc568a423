#pragma once
// The contents of a key-value store held in memory: text or a whole number under each key, read back
// only as the kind that was written.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace lw::KeyValueMap {

using Value = std::variant<std::string, int64_t>;
using Values = std::map<std::string, Value, std::less<>>;

// The value under `key` when it is of kind T (std::string or int64_t); nothing otherwise.
template <class T>
std::optional<T> Get(const Values& values, std::string_view key) {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return std::nullopt;
}

}  // namespace lw::KeyValueMap
