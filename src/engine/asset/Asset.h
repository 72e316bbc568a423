#pragma once
// Base of every settings asset: a plain struct of designer values loaded from a JSON file under assets/.
// Derived structs describe their fields once with a static Describe(AssetSchema<T>&) (see AssetSchema.h)
// and are registered with the AssetDatabase under the type key that files use in "type".

#include <string>

namespace lw {

class Asset {
public:
    Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;
    virtual ~Asset() = default;

    // The "name" member of the file, or the file name without extension. Other assets refer to it.
    std::string name;

    // The type key the asset was registered under ("CombatSettings"); empty for unregistered types.
    const std::string& typeName() const { return typeName_; }
    // The file it was read from as shown in messages ("assets/combat/CombatSettings.json"); empty when
    // the asset was made in code.
    const std::string& sourcePath() const { return sourcePath_; }

private:
    friend class AssetDatabase;
    std::string typeName_;
    std::string sourcePath_;
};

}  // namespace lw
