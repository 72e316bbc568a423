/*
 * Gives the tests a small asset model and a place on disk. A static Describe binds JSON member
 * names to struct members and sets their limits, and RegisterTestTypes enters the asset types into
 * a database under the strings used as "type". Reading, checking and writing all follow those
 * descriptions, so a changed limit or default here changes expected messages in the tests. TempDir
 * supplies real files for directory loads.
 */
#pragma once
// Asset types shared by the asset database tests: one of every kind of field the schema supports.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/asset/AssetDatabase.h"
#include "engine/asset/AssetRef.h"
#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"

namespace lw::assettest {

// The gap between 1 and 7 lets the tests tell a check against the table from a simple range check.
enum class Element { Fire = 0, Ice = 1, Poison = 7 };
inline constexpr AssetEnumName<Element> kElementNames[] = {
    {Element::Fire, "Fire"}, {Element::Ice, "Ice"}, {Element::Poison, "Poison"}};
// The argument's value is unused; its type picks the overload. The span stays valid because the
// table has static storage.
constexpr std::span<const AssetEnumName<Element>> AssetEnumNames(Element) {
    return kElementNames;
}

struct DropSettings {
    std::string item;
    float chance = 0.5f;
    int count = 1;
    static void Describe(AssetSchema<DropSettings>& s) {
        s.Field("item", &DropSettings::item).Required().NotEmpty();
        s.Field("chance", &DropSettings::chance).Range(0, 1);
        s.Field("count", &DropSettings::count).Min(1);
    }
};

// Fields inherited from a base are described by the derived asset.
struct CharacterSettings : Asset {
    int health = 10;
};

struct EnemySettings : CharacterSettings {
    Element element = Element::Fire;
    static void Describe(AssetSchema<EnemySettings>& s) {
        // The member pointer names the base that declares health, while the limit belongs to
        // EnemySettings.
        s.Field("health", &CharacterSettings::health).Min(1);
        s.Field("element", &EnemySettings::element);
    }
};

struct CombatSettings : Asset {
    bool enabled = true;
    // A file cannot fall back on this 5, because the field is required; objects made in code do.
    int maxEnemies = 5;
    std::int64_t seed = 0;
    float postCombatDelay = 1.0f;
    double speedScale = 1.0;
    std::string title = "Fight";
    Element element = Element::Fire;
    Vector2 offset;
    Vector2Int cell;
    Vector3 spawn;
    Color tint = Color::White();
    std::vector<std::string> names;
    std::vector<float> weights;
    std::vector<DropSettings> drops;
    std::optional<int> bonus;
    AssetRef<EnemySettings> boss;
    std::vector<AssetRef<EnemySettings>> minions;

    // The order of these calls is also the order of members in a written file.
    static void Describe(AssetSchema<CombatSettings>& s) {
        s.Field("enabled", &CombatSettings::enabled);
        s.Field("maxEnemies", &CombatSettings::maxEnemies).Range(1, 20).Required();
        s.Field("seed", &CombatSettings::seed);
        s.Field("postCombatDelay", &CombatSettings::postCombatDelay).Min(0);
        s.Field("speedScale", &CombatSettings::speedScale);
        s.Field("title", &CombatSettings::title);
        s.Field("element", &CombatSettings::element);
        s.Field("offset", &CombatSettings::offset);
        s.Field("cell", &CombatSettings::cell);
        s.Field("spawn", &CombatSettings::spawn);
        s.Field("tint", &CombatSettings::tint);
        s.Field("names", &CombatSettings::names);
        // On a list the range applies to the elements: [1, 11] fails at weights[1].
        s.Field("weights", &CombatSettings::weights).Range(0, 10);
        s.Field("drops", &CombatSettings::drops);
        s.Field("bonus", &CombatSettings::bonus);
        s.Field("boss", &CombatSettings::boss);
        s.Field("minions", &CombatSettings::minions);
    }
};

struct BalanceSettings : SingletonAsset<BalanceSettings> {
    float multiplier = 1;
    static void Describe(AssetSchema<BalanceSettings>& s) {
        s.Field("multiplier", &BalanceSettings::multiplier);
    }
};

// A struct that contains itself: only the reader's depth guard stops a hostile file.
struct MenuNode {
    std::string label;
    // A vector may name MenuNode before the type is complete, which a direct member could not.
    std::vector<MenuNode> children;
    static void Describe(AssetSchema<MenuNode>& s) {
        s.Field("label", &MenuNode::label);
        s.Field("children", &MenuNode::children);
    }
};
struct MenuSettings : Asset {
    MenuNode root;
    static void Describe(AssetSchema<MenuSettings>& s) { s.Field("root", &MenuSettings::root); }
};

// DropSettings and MenuNode are left out: they are read only as parts of an asset and have no
// "type" of their own.
inline void RegisterTestTypes(AssetDatabase& db) {
    db.RegisterType<CombatSettings>("CombatSettings");
    db.RegisterType<EnemySettings>("EnemySettings");
    db.RegisterType<BalanceSettings>("BalanceSettings");
    db.RegisterType<MenuSettings>("MenuSettings");
}

// A fresh directory under the system temp folder, removed with the object.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        // Two random numbers make a clash between test runs unlikely.
        path_ = std::filesystem::temp_directory_path() /
                ("lw_assets_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, since an exception leaving a
        // destructor would end the program.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void Write(const std::string& relative, const std::string& text) const {
        auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
        // statement, so the file is complete when Write returns.
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

}  // namespace lw::assettest
