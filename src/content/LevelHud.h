#pragma once
// The level's interface at the top of the screen: the hero panel (avatar face, hit-point bar with
// "cur/max", the four fight numbers with their symbols, the item slots, the three power cards) and the
// loop counter "LOOP N" centred under it.
//
//   Hud                 Canvas
//     HeroPanel         PlayerStatsUI, PlayerAvatarController
//       Avatar/Face     the face image
//       Hp              the hit-point slider, Hp/Text the numbers
//       Stats           the four numbers (Stats/Text) and their symbols
//       Items/<Type>    HudItemCard per item slot
//       Powers/Defence, Powers/Target, Powers/Area   PowerUI, the attacks PowerCooldownUI (PowerCards.h)
//     Loop              LoopUI with its text "Loop/Text"
//     SpeedButton       GameSpeedController: the speed toggle at the right under the panel, with its
//                       Icon and Text ("x1" / "x2"), just left of the pause button
//
// The panel stays blank until the player loop hands it the hero (PlayerStatsUI::Setup and
// PlayerAvatarController::Setup, one frame after the level starts).

namespace lw {

class Canvas;
class GameSpeedController;
class LoopUI;
class PlayerAvatarController;
class PlayerController;
class PlayerStatsUI;
class Transform;
struct LevelHudSettings;

struct LevelHud {
    Canvas* canvas = nullptr;
    PlayerStatsUI* stats = nullptr;
    PlayerAvatarController* avatar = nullptr;
    LoopUI* loop = nullptr;
    GameSpeedController* speed = nullptr;
};

namespace LevelHudBuilder {

// Builds the interface under `parent` (none: a root of the active scene); call it inside the level's
// scene builder.
LevelHud Build(const LevelHudSettings& settings, int sortingOrder = 10, Transform* parent = nullptr);

}  // namespace LevelHudBuilder
}  // namespace lw
