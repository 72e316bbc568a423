#pragma once
// One analytics event as the game reports it: which back end it went to, its name, and its properties in
// the order they were given. Values are whole numbers, fractions or text.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace lw {

using AnalyticsValue = std::variant<int64_t, double, std::string>;
using AnalyticsProperties = std::vector<std::pair<std::string, AnalyticsValue>>;

// product: every event with its properties; app: the same events with their values as text; game: level
// progression only.
enum class AnalyticsBackend { Product = 0, App = 1, Game = 2 };
const char* ToString(AnalyticsBackend backend);

struct AnalyticsEvent {
    AnalyticsBackend backend = AnalyticsBackend::Product;
    std::string name;
    AnalyticsProperties props;
};

// The properties as a JSON object, keys in their order of insertion.
nlohmann::ordered_json ToJson(const AnalyticsProperties& props);
// The text form the app back end sends: whole numbers in decimal, fractions in the shortest form that
// reads back the same, text as it is.
std::string ToText(const AnalyticsValue& value);

}  // namespace lw
