#pragma once
// The banner of notices that come due while the game runs, on a canvas of its own in the main scene:
//
//   NotificationBanner   canvas (order 1600, above the ad panel), NotificationBannerUI
//     Banner             the panel, anchored to the top edge: Icon, App, Title, Body (a tap dismisses it)

namespace lw {

class NotificationBannerUI;

namespace NotificationBannerBuilder {

NotificationBannerUI* Build();

}  // namespace NotificationBannerBuilder
}  // namespace lw
