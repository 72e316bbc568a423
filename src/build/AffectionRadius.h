#pragma once
// The reach of a building: a square of tiles centred on the building's tile, with a mask that switches
// single cells off. The map's radius query takes the square's cells and lets the mask keep the ones it
// allows.

#include <array>
#include <vector>

#include "engine/asset/Asset.h"
#include "engine/asset/AssetSchema.h"

namespace lw {

struct AffectionRadius : Asset {
    static constexpr std::array<int, 5> definedSize{1, 3, 5, 7, 9};

    int sizeXY = 1;
    std::vector<std::vector<bool>> mask;  // [sizeXY][sizeXY], true = inside the reach (authoring)
    std::vector<bool> maskList;           // the mask flattened, first index outer: what the game reads

    // Authoring: an all-false mask of sizeXY by sizeXY.
    void Resize();
    // Authoring: maskList from mask.
    void RecalculateList();

    // Removes, from the last index down to 0, every entry whose maskList cell at the same index is false
    // (or missing); entry k of `list` stands for cell k of the flattened mask.
    template <class List>
    List& MaskOut(List& list) const {
        for (size_t i = list.size(); i-- > 0;)
            if (i >= maskList.size() || !maskList[i])
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return list;
    }

    static void Describe(AssetSchema<AffectionRadius>& s) {
        s.Field("sizeXY", &AffectionRadius::sizeXY).Range(1, 9).Required();
        s.Field("maskList", &AffectionRadius::maskList);
    }
};

}  // namespace lw
