#include "save/SaveDocumentJson.h"
#include "engine/core/JsonDepth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/StdCompat.h"

namespace lw {

namespace {

// Ordered, so that members this version does not know are written back in the order they were found.
using Json = nlohmann::ordered_json;

// ---- writing ----

// Appends a literal with its length known at compile time (std::string's own operator+= for a C string
// calls strlen in the library, which was a third of the writer's time).
template <size_t N>
void Put(std::string& out, const char (&literal)[N]) {
    out.append(literal, N - 1);
}

void AppendFloat(std::string& out, float value) {
    if (std::isnan(value)) {
        Put(out, "\"NaN\"");
        return;
    }
    if (std::isinf(value)) {
        if (value > 0)
            Put(out, "\"Infinity\"");
        else
            Put(out, "\"-Infinity\"");
        return;
    }
    // Plain digits for everyday magnitudes, an exponent for the very large and very small ones.
    const float magnitude = std::fabs(value);
    const auto style = magnitude == 0 || (magnitude >= 1e-5f && magnitude < 1e15f)
                           ? std::chars_format::fixed
                           : std::chars_format::scientific;
    char buffer[64];
    auto end = lw::to_chars(buffer, buffer + sizeof buffer, value, style).ptr;
    // The shortest digits of a float read back exactly by a float parser, but a reader that parses into a
    // double and then narrows rounds twice, and for one float (7.038531e-26, and its negative) that lands
    // on the neighbour. The shortest digits of the same value as a double never do. (Checked over every
    // finite float.)
    double reread = 0;
    lw::from_chars(buffer, end, reread);
    if (static_cast<float>(reread) != value)
        end = lw::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), style).ptr;
    const std::string_view digits(buffer, static_cast<size_t>(end - buffer));
    out += digits;
    if (digits.find_first_of(".e") == std::string_view::npos) Put(out, ".0");
}

void AppendScalar(std::string& out, int value) {
    char buffer[16];
    out.append(buffer, lw::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}
void AppendScalar(std::string& out, float value) {
    AppendFloat(out, value);
}
void AppendScalar(std::string& out, bool value) {
    if (value)
        Put(out, "true");
    else
        Put(out, "false");
}
void AppendScalar(std::string& out, const DateTime& value) {
    out += '"';
    out += value.ToIsoString();
    out += '"';
}

struct Writer;

template <class T>
void AppendValue(std::string& out, const StoredValue<T>& stored) {
    Put(out, "{\"Value\":");
    AppendScalar(out, stored.Value());
    out += '}';
}

template <class Record>
void AppendValue(std::string& out, const std::vector<Record>& list);
template <class Record>
void AppendValue(std::string& out, const std::optional<Record>& slot);
template <class Section>
void AppendValue(std::string& out, const Section& section);

struct Writer {
    std::string& out;
    bool first = true;

    // Names are literals; taking their length from the array type spares a strlen per member.
    template <size_t N, class Member>
    void operator()(const char (&name)[N], const Member& member, StoredRange = {}) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out.append(name, N - 1);
        Put(out, "\":");
        AppendValue(out, member);
    }
};

template <class Section>
void AppendValue(std::string& out, const Section& section) {
    out += '{';
    Writer writer{out};
    Section::Members(section, writer);
    for (const auto& [name, text] : section.unknownMembers.members) {
        if (!writer.first) out += ',';
        writer.first = false;
        out += Json(name).dump();
        out += ':';
        out += text;
    }
    out += '}';
}

template <class Record>
void AppendValue(std::string& out, const std::vector<Record>& list) {
    out += '[';
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        AppendValue(out, list[i]);
    }
    out += ']';
}

template <class Record>
void AppendValue(std::string& out, const std::optional<Record>& slot) {
    if (slot)
        AppendValue(out, *slot);
    else
        Put(out, "null");
}

// ---- reading ----

struct Reader {
    const Json& object;
    const std::string& path;
    std::vector<std::string>& problems;
    std::vector<std::string_view> known = {};  // the members this version has, as visited

    template <class Member>
    void operator()(const char* name, Member& member, StoredRange range = {});
};

void Report(std::vector<std::string>& problems, const std::string& path, std::string_view what) {
    problems.push_back(path + ": " + std::string(what));
}

bool ReadScalar(const Json& node, int& out) {
    if (node.is_number_integer()) {
        // Signed and unsigned integers both end up here; a value beyond int is not this game's.
        if (node.is_number_unsigned()) {
            const auto value = node.get<uint64_t>();
            if (value > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(value);
            return true;
        }
        const auto value = node.get<int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(value);
        return true;
    }
    if (node.is_number_float()) {
        // 3.0 is an integer written by a writer that prefers floats; 3.5 is not.
        const double value = node.get<double>();
        if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()))
            return false;
        if (std::trunc(value) != value) return false;
        out = static_cast<int>(value);
        return true;
    }
    return false;
}

bool ReadScalar(const Json& node, float& out) {
    if (node.is_number()) {
        const double value = node.get<double>();
        // Anything that would not round to a finite float is not a float this game wrote.
        constexpr double kLimit = std::numeric_limits<float>::max() + 0x1p103;  // half a float step above max
        if (!(std::fabs(value) < kLimit)) return false;
        if (std::fabs(value) > std::numeric_limits<float>::max())
            out = value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
        else
            out = static_cast<float>(value);
        return true;
    }
    if (node.is_string()) {
        // The writer's spelling of the values JSON has no number for.
        const auto& text = node.get_ref<const std::string&>();
        if (text == "NaN")
            out = std::numeric_limits<float>::quiet_NaN();
        else if (text == "Infinity")
            out = std::numeric_limits<float>::infinity();
        else if (text == "-Infinity")
            out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    return false;
}

bool ReadScalar(const Json& node, bool& out) {
    if (!node.is_boolean()) return false;
    out = node.get<bool>();
    return true;
}

bool ReadScalar(const Json& node, DateTime& out) {
    if (!node.is_string()) return false;
    auto parsed = DateTime::ParseIso(node.get_ref<const std::string&>());
    if (!parsed) return false;
    out = *parsed;
    return true;
}

const char* ScalarName(int) {
    return "an integer";
}
const char* ScalarName(float) {
    return "a number";
}
const char* ScalarName(bool) {
    return "true or false";
}
const char* ScalarName(const DateTime&) {
    return "a date-time";
}

std::string NumberText(double value) {
    Json number = value;
    return number.dump();
}

// Brings a number outside its range to the nearest end, and says so.
template <class T>
void BringIntoRange(T& value, StoredRange range, const std::string& path,
                    std::vector<std::string>& problems) {
    if (std::isinf(range.min) && std::isinf(range.max)) return;  // a number of any size, NaN included
    const double v = static_cast<double>(value);
    double to = v;
    if (std::isnan(v))
        to = std::isfinite(range.min) ? range.min : 0.0;
    else if (v < range.min)
        to = range.min;
    else if (v > range.max)
        to = range.max;
    if (to == v) return;
    Report(problems, path,
           (std::isnan(v) ? std::string("NaN") : NumberText(v)) + " is out of range; brought to " +
               NumberText(to));
    value = static_cast<T>(to);
}

template <class T>
void ReadValue(const Json& node, StoredValue<T>& stored, const std::string& path,
               std::vector<std::string>& problems, StoredRange range = {}) {
    if (!node.is_object()) return Report(problems, path, "expected {\"Value\":...}");
    auto it = node.find("Value");
    if (it == node.end()) return;  // an empty stored value keeps its default
    T value{};
    if (!ReadScalar(*it, value))
        return Report(problems, path, std::string("expected ") + ScalarName(value) + " as the value");
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>)
        BringIntoRange(value, range, path, problems);
    if constexpr (std::is_same_v<T, DateTime>) {
        // "Never" (the minimum) is the one time before the clock's range that the game stores on purpose.
        if (value != DateTime::MinValue() && !value.FitsWallClock())
            return Report(problems, path,
                          value.ToIsoString() +
                              " is outside the times the clock can count (1677-09-22 to 2262-04-11); the "
                              "default is kept");
    }
    detail::StoredValueAccess::Restore(stored, value);
}

template <class Section>
void ReadMembers(const Json& node, Section& section, const std::string& path,
                 std::vector<std::string>& problems) {
    Reader reader{node, path, problems};
    Section::Members(section, reader);
    // Design decision: members this version does not know are kept and written back, so that a save
    // from a newer version of the game survives a round trip through this one.
    section.unknownMembers.members.clear();
    for (const auto& [name, value] : node.items())
        if (std::find(reader.known.begin(), reader.known.end(), name) == reader.known.end())
            section.unknownMembers.members.emplace_back(name, value.dump());
}

template <class Section>
void ReadValue(const Json& node, Section& section, const std::string& path,
               std::vector<std::string>& problems) {
    if (!node.is_object()) return Report(problems, path, "expected an object");
    ReadMembers(node, section, path, problems);
}

template <class Record>
void ReadValue(const Json& node, std::vector<Record>& list, const std::string& path,
               std::vector<std::string>& problems) {
    if (!node.is_array()) return Report(problems, path, "expected a list");
    size_t index = 0;
    for (const Json& entry : node) {
        const std::string entryPath = path + "[" + std::to_string(index++) + "]";
        if (!entry.is_object()) {
            Report(problems, entryPath, "expected an object; entry dropped");
            continue;
        }
        Record record;
        ReadMembers(entry, record, entryPath, problems);
        list.push_back(std::move(record));
    }
}

template <class Record>
void ReadValue(const Json& node, std::optional<Record>& slot, const std::string& path,
               std::vector<std::string>& problems) {
    if (node.is_null()) {
        slot.reset();
        return;
    }
    if (!node.is_object()) return Report(problems, path, "expected an object or null");
    slot.emplace();
    ReadMembers(node, *slot, path, problems);
}

template <class Member>
void Reader::operator()(const char* name, Member& member, StoredRange range) {
    known.emplace_back(name);
    auto it = object.find(name);
    if (it == object.end()) return;  // added after this text was written: keep the default
    const std::string memberPath = path.empty() ? std::string(name) : path + "." + name;
    if constexpr (requires { member.Value(); })
        ReadValue(*it, member, memberPath, problems, range);
    else
        ReadValue(*it, member, memberPath, problems);
}

}  // namespace

std::string SaveDocumentJson::Write(const SaveLoadData& data) {
    std::string out;
    out.reserve(4096 + 160 * (data.Unequiped.attacks.size() + data.Unequiped.defences.size()));
    AppendValue(out, data);
    return out;
}

SaveDocumentJson::ReadResult SaveDocumentJson::Read(std::string_view text, SaveLoadData& into) {
    ReadResult result;
    Json root;
    if (IsJsonTooDeep(text)) {
        result.error = "not a save document: " + JsonTooDeepMessage();
        return result;
    }
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        result.error = "not JSON (error at byte " + std::to_string(e.byte) + ")";
        return result;
    } catch (const Json::exception& e) {
        result.error = std::string("not JSON (") + e.what() + ")";
        return result;
    }
    if (!root.is_object()) {
        result.error = std::string("not a JSON object but ") + root.type_name();
        return result;
    }
    result.readable = true;
    const std::string rootPath;
    ReadMembers(root, into, rootPath, result.problems);
    return result;
}

std::string SaveDocumentJson::FormatFloat(float value) {
    std::string out;
    AppendFloat(out, value);
    return out;
}

}  // namespace lw
