#pragma once
// Lines a fight up for the eye and points the fight camera at it. As the fight begins (the combat
// controller's onLineUp), every fighter gets a stand place in rows across the fight camera's view: the
// enemies in rows of at most `perRow` (the biggest in the middle of the back row), the hero in front of
// them. Each place is as wide as its token or its hit-point bar and as tall as the token, the bar and a
// band for the numbers that rise from it, so no token, bar or number covers another at the moment they
// appear. The fight camera then frames the formation in the part of the screen under the hero panel,
// wider for a bigger fight; after a fight it walks on with the hero, and from fight to fight it pans and
// zooms instead of cutting. Characters waiting on
// other tiles fade while the fight runs and are drawn behind every fighter (a neighbouring tile's crowd
// can stand where the formation spreads), so that nothing but the fight catches the eye there.
//
// All sizes are as seen from the fight camera, in world units (the view is orthographic, so a world unit
// across the view is the same on screen wherever it is).

#include <vector>

#include "engine/asset/AssetSchema.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace lw {

class AbstractCharacterController;
class CombatController;
class TokenRenderer;
class SlotNPC;
class VirtualCamera;

struct FightFormationSettings {
    int perRow = 3;
    float heroStep = 0.2f;        // how far the hero steps back from the middle of its tile, as seen
    float gap = 0.12f;            // between two places in a row
    float barGap = 0.08f;         // between a token's top and its bar
    float numberBand = 0.45f;     // above each bar, for the damage numbers
    float viewTop = 0.27f;        // fraction of the screen height above the framed fight (the hero panel)
    float viewBottom = 0.04f;     // ... and below it
    float margin = 0.15f;         // world units around the formation
    float panTime = 0.35f;        // seconds from one fight's framing to the next while the view stays
    float bystanderAlpha = 0.3f;  // characters of other tiles fade to this while a fight runs

    static void Describe(AssetSchema<FightFormationSettings>& s) {
        s.Field("perRow", &FightFormationSettings::perRow).Range(1, 8);
        s.Field("heroStep", &FightFormationSettings::heroStep).Range(0, 0.5);
        s.Field("gap", &FightFormationSettings::gap).Range(0, 2);
        s.Field("barGap", &FightFormationSettings::barGap).Range(0, 1);
        s.Field("numberBand", &FightFormationSettings::numberBand).Range(0, 3);
        s.Field("viewTop", &FightFormationSettings::viewTop).Range(0, 0.8);
        s.Field("viewBottom", &FightFormationSettings::viewBottom).Range(0, 0.8);
        s.Field("margin", &FightFormationSettings::margin).Range(0, 3);
        s.Field("panTime", &FightFormationSettings::panTime).Range(0, 3);
        s.Field("bystanderAlpha", &FightFormationSettings::bystanderAlpha).Range(0, 1);
    }
};

class FightFormation : public Component {
public:
    // One fighter as the layout sees it: its token's radius and its bar's size (none: 0).
    struct Fighter {
        float radius = 0.3f;
        Vector2 bar;
    };
    // Feet of the fighters, as offsets across the view from the hero's (x right, y up).
    struct Layout {
        Vector2 hero;
        std::vector<Vector2> enemies;  // in the order given
        Vector2 min, max;              // what the formation covers, numbers' band included
    };
    // The rows for `enemies` in front of `hero`, from the hero's feet.
    static Layout Arrange(const Fighter& hero, const std::vector<Fighter>& enemies,
                          const FightFormationSettings& settings);
    // A character's token and bar as the layout needs them (its token's radius and scale, its bar's world
    // canvas).
    static Fighter Measure(const AbstractCharacterController& character);
    // Where a fighter's bar stands above its feet, in world units up, for a view tipped down by `pitch`
    // degrees: just over its token as seen.
    static float BarHeight(const Fighter& f, const FightFormationSettings& settings, float pitch);

    CombatController* combat = nullptr;
    VirtualCamera* view = nullptr;  // the fight camera
    AbstractCharacterController* hero = nullptr;
    FightFormationSettings settings;
    float minSize = 2;  // the fight camera's smallest half height

    // Where the fight camera looks (it follows this object's child "FightCentre").
    Transform* centre() const { return centre_.get(); }
    // The last layout, and the ground point its offsets start from (the hero's place).
    const Layout& lastLayout() const { return layout_; }
    Vector3 lastAnchor() const { return anchor_; }

    void Awake() override;
    void OnDestroy() override;

    // Puts the stand places of the fight on `slot`'s tile and frames it.
    void LineUp(SlotNPC* slot);

private:
    Vector3 GroundOffset(Vector2 acrossView) const;
    // Raises the fighter's bar and its numbers' start to just over its token as the fight camera sees it.
    void PlaceOverhead(AbstractCharacterController& character, const Fighter& f) const;
    void Frame(const Layout& layout);
    bool ViewIsLive() const;
    void FadeBystanders(const std::vector<AbstractCharacterController*>& fighters);
    void FollowTheHero();
    void BringBackBystanders();

    Ref<Transform> centre_;
    Ref<CombatController> subscribed_;
    Layout layout_;
    Vector3 anchor_;
    Tween pan_;
    // Bystanders faded for the fight, with the alpha and the sorting offset each had.
    struct Faded {
        Ref<TokenRenderer> token;
        float alpha = 1;
        float sortingOffset = 0;
    };
    std::vector<Faded> faded_;
    float panT_ = 0;
};

}  // namespace lw
