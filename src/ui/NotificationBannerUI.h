#pragma once
// A notice that comes due while the game runs and that no desktop notification service showed appears
// here: a banner that slides down from the top edge, shows the notice's title and text for a few
// seconds (or until tapped) and slides away again, as a phone shows a notice over the app.

#include <string>

#include "engine/core/Component.h"
#include "engine/signal/Signal.h"

namespace lw {

class Button;
class RectTransform;
class Text;
struct ShownNotification;

class NotificationBannerUI : public Component {
public:
    RectTransform* banner = nullptr;
    Text* titleText = nullptr;
    Text* bodyText = nullptr;
    Button* dismissButton = nullptr;
    float shownY = -40;     // the banner's anchored y while shown
    float hiddenY = 320;    // above the top edge
    float showSeconds = 5;  // of unscaled time
    float slideSeconds = 0.25f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Show(const std::string& title, const std::string& text);
    void Hide();
    bool showing() const { return showing_; }

private:
    bool showing_ = false;
    double hideAt_ = 0;
};

}  // namespace lw
