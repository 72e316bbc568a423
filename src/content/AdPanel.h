#pragma once
// The rewarded-video layer of the main scene: the ads helper on the game controller's object, our
// simulated ad network from the ads settings, and the full-screen panel its videos play in:
//
//   AdPanel             canvas (order 1500, above the loading cover), AdPanelUI
//     Screen            the panel: off until a video shows
//       Sponsored       small label, top left
//       Countdown       "Reward in 5 s" / "Reward earned", top right
//       Video           the video's picture: Icon, Title, Tagline
//       CloseButton     "Skip" before the reward, "Close" after (Label)

#include <memory>
#include <string>

namespace lw {

class GameObject;
class HttpClient;

namespace AdPanelBuilder {

void Build(GameObject& core, std::string probeUrl);

}  // namespace AdPanelBuilder
}  // namespace lw
