// Feeds arbitrary bytes to the asset loader. Any input must either load or fail with a message; and
// whatever loads must survive being written out and read back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset/AssetDatabase.h"
#include "engine/asset/AssetRef.h"
#include "engine/asset/AssetSchema.h"
#include "engine/core/Log.h"

namespace lw::fuzz {

// Loads the fuzzer's bytes into one asset database, writes the loaded assets out as a single file,
// loads that into a second database and compares the two as JSON. The types here exist to give the
// loader varied fields: scalars, enums, vectors, nested lists, optionals, a recursive struct and
// references. Their Describe methods bind JSON names to members and set the limits. Rejected input
// is a normal outcome, while a broken rule aborts the process.
enum class Kind { Melee, Ranged = 3, Magic = -2 };
inline constexpr AssetEnumName<Kind> kKindNames[] = {
    {Kind::Melee, "Melee"}, {Kind::Ranged, "Ranged"}, {Kind::Magic, "Magic"}};
// The argument's value is ignored; its type alone selects this overload.
constexpr std::span<const AssetEnumName<Kind>> AssetEnumNames(Kind) {
    return kKindNames;
}

// Contains a list of itself, so the input decides how deep the nesting goes.
struct Node {
    std::string label;
    std::optional<float> weight;
    std::vector<Node> children;
    static void Describe(AssetSchema<Node>& s) {
        s.Field("label", &Node::label).Required();
        s.Field("weight", &Node::weight).Range(0, 1);
        s.Field("children", &Node::children);
    }
};

struct FuzzSettings : Asset {
    bool flag = false;
    int count = 1;
    std::int64_t big = 0;
    unsigned small = 0;
    float ratio = 0.5f;
    double precise = 0;
    std::string text;
    Kind kind = Kind::Melee;
    Vector2 v2;
    Vector2Int cell;
    Vector3 v3;
    Color tint;
    std::vector<int> counts;
    std::vector<std::vector<double>> grid;
    // std::vector<bool> hands out proxies instead of bool references, so it exercises a different
    // path from the other lists.
    std::vector<bool> flags;
    Node root;
    std::vector<Node> nodes;
    std::optional<Kind> maybeKind;
    // Refers to the struct's own type, so an input can name chains of assets.
    AssetRef<FuzzSettings> next;
    std::vector<AssetRef<FuzzSettings>> links;

    static void Describe(AssetSchema<FuzzSettings>& s) {
        s.Field("flag", &FuzzSettings::flag);
        s.Field("count", &FuzzSettings::count).Range(-5, 100);
        s.Field("big", &FuzzSettings::big);
        s.Field("small", &FuzzSettings::small);
        s.Field("ratio", &FuzzSettings::ratio).Min(0);
        s.Field("precise", &FuzzSettings::precise);
        s.Field("text", &FuzzSettings::text);
        s.Field("kind", &FuzzSettings::kind);
        s.Field("v2", &FuzzSettings::v2);
        s.Field("cell", &FuzzSettings::cell);
        s.Field("v3", &FuzzSettings::v3);
        s.Field("tint", &FuzzSettings::tint);
        s.Field("counts", &FuzzSettings::counts).Max(1000);
        s.Field("grid", &FuzzSettings::grid);
        s.Field("flags", &FuzzSettings::flags).NotEmpty();
        s.Field("root", &FuzzSettings::root);
        s.Field("nodes", &FuzzSettings::nodes);
        s.Field("maybeKind", &FuzzSettings::maybeKind);
        s.Field("next", &FuzzSettings::next);
        s.Field("links", &FuzzSettings::links);
    }
};

struct OtherSettings : Asset {
    Vector3 position;
    static void Describe(AssetSchema<OtherSettings>& s) {
        s.Field("position", &OtherSettings::position).Required();
    }
};

// Both databases must go through this, or the copy would not know the types that the first one
// wrote.
void Register(AssetDatabase& db) {
    db.RegisterType<FuzzSettings>("FuzzSettings");
    db.RegisterType<OtherSettings>("OtherSettings");
}

}  // namespace lw::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lw;
    // A static initialiser runs once per process, so the silent log sink is installed on the first
    // input only.
    static bool quiet = [] {
        Log::SetSink([](LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;

    AssetDatabase db;
    fuzz::Register(db);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    AssetLoadResult result = db.LoadFromString(text, "assets/fuzz/Input.json");
    if (!result.ok) {
        if (result.error.empty()) std::abort();  // a failure must say why
        return 0;
    }

    // Round trip: everything that loaded, written as one file, must load again to the same JSON.
    AssetJson list = AssetJson::array();
    for (Asset* a : db.All<Asset>()) list.push_back(db.ToJson(*a));
    AssetJson file = {{"assets", list}};
    AssetDatabase again;
    fuzz::Register(again);
    // The strict handler throws on invalid UTF-8 instead of replacing it, so a bad string that got
    // through loading ends the run here.
    AssetLoadResult reread = again.LoadFromString(
        file.dump(-1, ' ', false, AssetJson::error_handler_t::strict), "assets/fuzz/Copy.json");
    // The sizes are compared first because the loop below indexes the second list by the first
    // one's length.
    if (!reread.ok || again.size() != db.size()) std::abort();
    auto first = db.All<Asset>();
    auto second = again.All<Asset>();
    // Assets are paired by position, so a changed order counts as a failure too.
    for (size_t i = 0; i < first.size(); ++i)
        if (db.ToJson(*first[i]) != again.ToJson(*second[i])) std::abort();
    return 0;
}
