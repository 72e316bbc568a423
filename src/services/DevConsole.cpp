/*
 * Checks edits from the console page and writes them into the services file. ParseEdit turns a
 * request body into an Edit, using CheckFlag or CheckSetting by section, and ApplyToFile merges
 * that Edit into the file on disk. KnownKeys describes the same two key tables to the page, so
 * what it offers and what the checks accept come from one source. Failures come back as a text in
 * the problem argument.
 */
#include "services/DevConsole.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "services/FirebaseABHelper.h"
#include "services/RemoteSettingsKeys.h"

namespace lw::DevConsole {

namespace {

using json = nlohmann::json;

// The kind is "int" or "bool"; CheckFlag treats whatever is not "bool" as a whole number from 0 to
// 2, and KnownKeys passes the word on to the page.
struct FlagKey {
    const char* name;
    const char* kind;
};

constexpr FlagKey kFlags[] = {
    {FirebaseABHelper::kPlacementTypeKey, "int"}, {FirebaseABHelper::kTutorialType2Key, "bool"},
    {FirebaseABHelper::kHideElementsKey, "bool"}, {FirebaseABHelper::kBuildUIType2Key, "bool"},
    {FirebaseABHelper::kRandomMapKey, "bool"},
};

// Returns the complaint, or nothing when the value is fine. For an "int" flag 2 passes, while 3
// and 2.0 are refused, since JSON reads 2.0 as a float.
std::optional<std::string> CheckFlag(const std::string& name, const json& value) {
    for (const FlagKey& f : kFlags) {
        if (name != f.name) continue;
        if (std::string_view(f.kind) == "bool")
            return value.is_boolean() ? std::nullopt
                                      : std::optional<std::string>(name + " must be true or false");
        if (!value.is_number_integer()) return name + " must be a whole number";
        if (value.get<int64_t>() < 0 || value.get<int64_t>() > 2) return name + " must be 0, 1 or 2";
        return std::nullopt;
    }
    return "\"" + name + "\" is not a flag the game reads";
}

std::optional<std::string> CheckSetting(const std::string& name, const json& value) {
    const RemoteSettingKey* key = FindRemoteSettingKey(name);
    if (!key) return "\"" + name + "\" is not a setting the game reads";
    if (!value.is_number()) return name + " must be a number";
    const double v = value.get<double>();
    if (!std::isfinite(v)) return name + " must be a number";
    if (key->kind == RemoteSettingKind::Int && (!value.is_number_integer() || v != std::floor(v)))
        return name + " must be a whole number";
    // The minimum itself is accepted, and so is exactly 1e9 below.
    if (v < key->min) {
        std::ostringstream text;
        text << name << " must be at least " << key->min;
        return text.str();
    }
    if (v > 1e9) return name + " is too large";
    return std::nullopt;
}

}  // namespace

json KnownKeys() {
    json flags = json::array(), settings = json::array();
    for (const FlagKey& f : kFlags) flags.push_back({{"name", f.name}, {"kind", f.kind}});
    for (const RemoteSettingKey& k : RemoteSettingKeys())
        settings.push_back({{"name", std::string(k.name)},
                            {"kind", k.kind == RemoteSettingKind::Int ? "int" : "float"},
                            {"min", k.min}});
    return {{"flags", flags}, {"settings", settings}};
}

std::optional<Edit> ParseEdit(std::string_view body, std::string& problem) {
    const json request = json::parse(body, nullptr, false);
    if (!request.is_object()) {
        problem = "the edit is not a JSON object";
        return std::nullopt;
    }
    Edit edit;
    if (!request.contains("section") || !request["section"].is_string() || !request.contains("name") ||
        !request["name"].is_string()) {
        problem = "an edit names a \"section\" and a \"name\"";
        return std::nullopt;
    }
    edit.section = request["section"];
    edit.name = request["name"];
    if (edit.section != "flags" && edit.section != "settings") {
        problem = "the section is \"flags\" or \"settings\"";
        return std::nullopt;
    }
    // A removal skips the key and value checks, so a stray name the game does not read can still
    // be cleared. A null "value" without "remove" fails both checks, which leaves null to mean
    // removal alone.
    if (request.value("remove", false)) {
        edit.value = nullptr;
        return edit;
    }
    if (!request.contains("value")) {
        problem = "an edit has a \"value\" (or \"remove\": true)";
        return std::nullopt;
    }
    edit.value = request["value"];
    std::optional<std::string> wrong =
        edit.section == "flags" ? CheckFlag(edit.name, edit.value) : CheckSetting(edit.name, edit.value);
    if (wrong) {
        problem = *wrong;
        return std::nullopt;
    }
    return edit;
}

bool ApplyToFile(const std::filesystem::path& file, const Edit& edit, std::string& problem) {
    json document = json::object();
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // An existing file that cannot be opened gives an empty text, which does not parse, so it
        // is refused rather than replaced.
        document = json::parse(text.str(), nullptr, false);
        if (document.is_discarded() || !document.is_object()) {
            problem = "the services file " + file.string() + " is not a JSON object; fix it by hand first";
            return false;
        }
    }
    // Indexing creates a missing section as null, and the next line makes it an object. The
    // document's other keys are carried over.
    json& section = document[edit.section];
    if (!section.is_object()) section = json::object();
    if (edit.value.is_null())
        section.erase(edit.name);
    else
        section[edit.name] = edit.value;

    // The temporary file lies in the same directory because a rename replaces a file in one step
    // only within one file system. The process id keeps two processes from sharing a name.
    std::filesystem::path temporary = file;
    temporary += ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << document.dump(2) << '\n';
        // Flushing first brings out errors of buffered writes, such as a full disk, before the
        // stream is tested. The block then closes the file ahead of the rename.
        out.flush();
        if (!out) {
            std::filesystem::remove(temporary, ec);
            problem = "cannot write beside the services file " + file.string();
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        problem = "cannot replace the services file " + file.string();
        return false;
    }
    return true;
}

}  // namespace lw::DevConsole
