/*
 * Turns one analytics event into the forms the back ends take: the back end's name, the properties
 * as a JSON object, and a single value as text. Both converters go by the type the variant holds,
 * so a whole number stays a JSON number in one and becomes decimal digits in the other.
 */
#include "services/AnalyticsEvent.h"

#include <charconv>

#include "engine/core/StdCompat.h"

namespace lw {

const char* ToString(AnalyticsBackend backend) {
    switch (backend) {
        case AnalyticsBackend::Product:
            return "product";
        case AnalyticsBackend::App:
            return "app";
        case AnalyticsBackend::Game:
            return "game";
    }
    return "product";
}

nlohmann::ordered_json ToJson(const AnalyticsProperties& props) {
    // A key given twice keeps its first place in the object and takes the later value.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // A structured binding is named through an init-capture: clang before 16 cannot capture it directly.
    for (const auto& [key, value] : props)
        std::visit([&out, &name = key](const auto& v) { out[name] = v; }, value);
    return out;
}

std::string ToText(const AnalyticsValue& value) {
    if (const auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value)) {
        char buffer[32];
        auto [end, ec] = lw::to_chars(buffer, buffer + sizeof buffer, *d);
        return ec == std::errc() ? std::string(buffer, end) : std::string("0");
    }
    return std::get<std::string>(value);
}

}  // namespace lw
