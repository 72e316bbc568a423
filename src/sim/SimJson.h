#pragma once
// Typed reads of the simulator's JSON records (a level's record, a shard's section), which may come from
// files of any origin: a value of another kind, or a number outside the type it is read into, is refused
// with std::invalid_argument naming the member, never converted (a double of 1e20 into an int is
// undefined), and numbers must be finite. A missing member throws the JSON library's out_of_range.

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace lw {

template <class T>
T SimJsonValue(const nlohmann::json& v, const std::string& name) {
    if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean()) return v.get<bool>();
        throw std::invalid_argument("\"" + name + "\" must be true or false");
    } else if constexpr (std::is_integral_v<T>) {
        using Limits = std::numeric_limits<T>;
        if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            if (u <= static_cast<uint64_t>(Limits::max())) return static_cast<T>(u);
        } else if (v.is_number_integer()) {
            const int64_t i = v.get<int64_t>();
            if (i >= static_cast<int64_t>(Limits::min()) &&
                (i < 0 || static_cast<uint64_t>(i) <= static_cast<uint64_t>(Limits::max())))
                return static_cast<T>(i);
        }
        throw std::invalid_argument("\"" + name + "\" must be a whole number from " +
                                    std::to_string(Limits::min()) + " to " + std::to_string(Limits::max()));
    } else if constexpr (std::is_floating_point_v<T>) {
        if (v.is_number() && std::isfinite(v.get<double>())) return static_cast<T>(v.get<double>());
        throw std::invalid_argument("\"" + name + "\" must be a finite number");
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_string()) return v.get<std::string>();
        throw std::invalid_argument("\"" + name + "\" must be a text");
    } else {
        static_assert(std::is_same_v<T, std::vector<typename T::value_type>>, "a list of the kinds above");
        if (!v.is_array()) throw std::invalid_argument("\"" + name + "\" must be a list");
        T out;
        for (size_t i = 0; i < v.size(); ++i)
            out.push_back(SimJsonValue<typename T::value_type>(v[i], name + "[" + std::to_string(i) + "]"));
        return out;
    }
}

// The member `key` of the object `j`.
template <class T>
T SimJsonField(const nlohmann::json& j, const std::string& key) {
    return SimJsonValue<T>(j.at(key), key);
}

}  // namespace lw
