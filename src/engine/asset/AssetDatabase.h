#pragma once
// Owns every settings asset of the game. At start-up the program registers the asset types, loads every
// *.json under assets/ and refuses to start when the load reports an error.
//
// A file holds one asset:           {"type": "CombatSettings", "name": "Default", "maxEnemies": 5}
// or several:                       {"assets": [{"type": "CombatSettings", ...}, {"type": ...}]}
// "name" defaults to the file name without extension. Comments (// and /* */) are allowed.
//
// A load is all or nothing: every file is read and checked, then references between assets are resolved
// (against the assets of this load and of earlier ones); if anything failed, nothing of the load is kept
// and the result carries one line per failing file, each naming the file and the field. Files load in
// sorted path order, so "the first asset of a type" is the same on every machine.
//
// AssetDatabase::Current() is one of the engine's few process-wide singletons: the owner of the database
// (the program, or a test fixture) sets it, and SingletonAsset<T>::inst() reads from it. Main thread only.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/asset/Asset.h"
#include "engine/asset/AssetContext.h"
#include "engine/asset/AssetSchema.h"

namespace lw {

struct AssetLoadResult {
    bool ok = true;
    // One line per failing file: `assets/combat/CombatSettings.json: field "maxEnemies": ...`.
    std::string error;
    int assetsLoaded = 0;
    explicit operator bool() const { return ok; }
};

class AssetDatabase {
public:
    AssetDatabase();
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    // Makes files with "type": typeKey load as T. Registering a key again replaces the earlier type.
    template <class T>
    void RegisterType(std::string typeKey) {
        static_assert(std::derived_from<T, Asset>, "asset types derive from Asset");
        static_assert(AssetDescribed<T>, "asset types need static void Describe(AssetSchema<T>&)");
        static_assert(std::default_initializable<T>, "asset types need a default constructor");
        TypeEntry entry;
        entry.key = typeKey;
        entry.type = std::type_index(typeid(T));
        entry.create = [] { return std::unique_ptr<Asset>(std::make_unique<T>()); };
        entry.read = [](const AssetJson& j, Asset& a, AssetContext& ctx) {
            return AssetSchema<T>::Of().Read(j, static_cast<T&>(a), ctx, {"type", "name"});
        };
        entry.write = [](const Asset& a, AssetJson& j) {
            AssetSchema<T>::Of().WriteInto(static_cast<const T&>(a), j);
        };
        entry.resolve = [](Asset& a, AssetContext& ctx) {
            return AssetSchema<T>::Of().Resolve(static_cast<T&>(a), ctx);
        };
        AddType(std::move(entry));
    }

    // Loads every *.json under `directory`, recursively. Files are named in messages by their path from
    // the directory's parent ("assets/combat/CombatSettings.json").
    AssetLoadResult LoadDirectory(const std::filesystem::path& directory);
    // Loads one file's text as if it were read from `virtualPath` (tests, fuzzing, tools).
    AssetLoadResult LoadFromString(std::string_view text, std::string_view virtualPath);

    // Adds an asset made in code (tests). Its references are taken as they are, not resolved.
    template <class T>
    T* Add(std::unique_ptr<T> asset) {
        static_assert(std::derived_from<T, Asset>, "only assets can be added");
        T* raw = asset.get();
        AddAsset(std::unique_ptr<Asset>(std::move(asset)), typeid(T));
        return raw;
    }

    // The first asset of type T (or derived from it) called `name`, or null.
    template <class T>
    T* Find(std::string_view name) const {
        auto it = byName_.find(name);
        if (it == byName_.end()) return nullptr;
        for (Asset* a : it->second)
            if (auto* t = dynamic_cast<T*>(a)) return t;
        return nullptr;
    }
    // The first loaded asset of type T (or derived from it), or null.
    template <class T>
    T* FindFirst() const {
        for (const auto& a : assets_)
            if (auto* t = dynamic_cast<T*>(a.get())) return t;
        return nullptr;
    }
    // Every asset of type T (or derived from it), in load order.
    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> found;
        for (const auto& a : assets_)
            if (auto* t = dynamic_cast<T*>(a.get())) found.push_back(t);
        return found;
    }
    size_t size() const { return assets_.size(); }

    // Destroys every asset; registered types stay.
    void Clear();

    // The asset as a file would hold it: "type", "name", then every described field. Null when the
    // asset's type is not registered.
    AssetJson ToJson(const Asset& asset) const;
    // Writes ToJson(asset) to `file`, indented. False when the type is not registered or the write fails.
    bool SaveFile(const Asset& asset, const std::filesystem::path& file) const;

    static AssetDatabase* Current();
    static void SetCurrent(AssetDatabase* database);
    // Changes whenever a database is cleared, destroyed or a different one becomes current, so that
    // cached lookups (SingletonAsset) know to look again.
    static std::uint64_t Generation();

private:
    struct TypeEntry {
        std::string key;
        std::type_index type = std::type_index(typeid(void));
        std::unique_ptr<Asset> (*create)() = nullptr;
        bool (*read)(const AssetJson&, Asset&, AssetContext&) = nullptr;
        void (*write)(const Asset&, AssetJson&) = nullptr;
        bool (*resolve)(Asset&, AssetContext&) = nullptr;
    };
    struct SourceFile {
        std::string path;  // as shown in messages
        std::string text;
        std::string readError;
    };
    struct StagedAsset {
        std::unique_ptr<Asset> asset;
        const TypeEntry* type;
        std::string fieldPath;  // "" for a one-asset file, "assets[2]" inside a list
    };
    struct StagedFile {
        std::string path;
        std::vector<StagedAsset> assets;
        std::string error;
    };
    class BatchResolver;

    void AddType(TypeEntry entry);
    void AddAsset(std::unique_ptr<Asset> asset, const std::type_info& type);
    const TypeEntry* TypeByKey(std::string_view key) const;
    const TypeEntry* TypeOf(const Asset& asset) const;
    std::string KnownTypes() const;

    AssetLoadResult LoadBatch(std::vector<SourceFile> files);
    StagedFile ParseFile(const SourceFile& file) const;
    bool ReadAsset(const AssetJson& object, const std::string& defaultName, std::string fieldPath,
                   AssetContext& ctx, StagedFile& out) const;

    std::vector<TypeEntry> types_;
    std::vector<std::unique_ptr<Asset>> assets_;
    std::map<std::string, std::vector<Asset*>, std::less<>> byName_;
};

}  // namespace lw
