#pragma once
// Base of settings assets that exist once (AttackGenerator, LootGenerator, ColorSettings, ...):
//   struct LootGenerator : SingletonAsset<LootGenerator> { ... };
//   LootGenerator::inst()->...
// inst() takes the first loaded asset of type T from the current database and keeps it. It finds only
// loaded assets, so the type must be registered and its file present under assets/.

#include <cstdint>

#include "engine/asset/Asset.h"
#include "engine/asset/AssetDatabase.h"

namespace lw {

template <class T>
class SingletonAsset : public Asset {
public:
    // The cached instance; when there is none, the first asset of type T in AssetDatabase::Current() (or
    // null), stored for later calls. No warning when there is none: callers decide what that means.
    static T* inst() {
        // A cleared, destroyed or replaced database must not leave a dangling cache behind.
        if (_generation != AssetDatabase::Generation()) {
            _instance = nullptr;
            _generation = AssetDatabase::Generation();
        }
        if (_instance == nullptr) {
            if (AssetDatabase* db = AssetDatabase::Current()) _instance = db->FindFirst<T>();
        }
        return _instance;
    }

    // Forgets the cached instance; the next inst() looks again.
    static void ResetInstance() { _instance = nullptr; }

private:
    inline static T* _instance = nullptr;
    inline static std::uint64_t _generation = 0;
};

}  // namespace lw
