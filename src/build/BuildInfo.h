#pragma once
// What the selection card of a building shows.

#include <string>

#include "engine/asset/Asset.h"
#include "engine/asset/AssetSchema.h"

namespace lw {

struct BuildInfo : Asset {
    std::string buildName;
    std::string buildDescription;
    std::string icon;  // sprite name

    static void Describe(AssetSchema<BuildInfo>& s) {
        s.Field("buildName", &BuildInfo::buildName).NotEmpty().Required();
        s.Field("buildDescription", &BuildInfo::buildDescription);
        s.Field("icon", &BuildInfo::icon).Required();
    }
};

}  // namespace lw
