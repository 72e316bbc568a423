#pragma once
// The hero's face on the panel, which looks worse as hit points go down. Each face belongs to a
// threshold (a percentage of the maximum, ascending, the first 0): the face shown is that of the
// highest threshold the current hit points reach.

#include <string>
#include <vector>

#include "engine/asset/AssetSchema.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace lw {

class Image;
class Killable;
class PlayerController;
class StatsController;

// A face: the picture and its tint (a token face can look worse by colour as well as by drawing).
struct AvatarFace {
    std::string sprite;
    Color tint = Color::White();

    static void Describe(AssetSchema<AvatarFace>& s) {
        s.Field("sprite", &AvatarFace::sprite).NotEmpty().Required();
        s.Field("tint", &AvatarFace::tint);
    }
};

class PlayerAvatarController : public Component {
public:
    Image* playerAvatar = nullptr;
    std::vector<AvatarFace> faces;
    std::vector<int> faceTrashold;  // percentages, ascending, including 0
    Ref<Killable> player;
    Ref<StatsController> stats;

    void Setup(PlayerController* pc);
    void CheckAvatar();
    // The index into faces for `percent` hit points (0 when no threshold is reached).
    int FaceIndex(int percent) const;

    void OnDestroy() override;

private:
    void Unsubscribe();
};

}  // namespace lw
