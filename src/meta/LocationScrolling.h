#pragma once
// The location cards of the map screen side by side; a sideways swipe on the map screen slides to the
// other location. The selected one is written to Game.Level (which level scene Play loads) and raised on
// onWorldChange (the play button and the top score follow it). Every menu load selects the first
// location again. Swipes do nothing during the core tutorial, on another menu screen, or up and down.

#include <vector>

#include "engine/core/Component.h"
#include "engine/signal/Signal.h"
#include "game/InputController.h"

namespace lw {

class LocationUI;

class LocationScrolling : public Component {
public:
    int screenId = 2;        // the menu screen index of the map screen
    int initialScreen = -1;  // the menu screen shown when it starts (-1: the map screen)
    std::vector<LocationUI*> locs;
    float locChangeTime = 1;
    float offset = 40;
    InputController* input = nullptr;  // whose swipes move the cards; none: the registered one

    WiredEvent<int> onWorldChange;

    void OnSwipe(SwipeDirection direction);
    void OnScreenChange(int screen) { _currentScreen = screen; }
    void OnMenuLoad();
    void SetLocation(float duration);
    // Selects location `id` (the cards' own buttons, the driver).
    void Select(int id, float duration);
    int selected() const { return _id; }

    // The location a swipe leads to from `id` (either way toggles between the two), or `id` itself when
    // the swipe does not count.
    static int AfterSwipe(int id, SwipeDirection direction, bool coreTutorial, bool onMapScreen);

    void Start() override;
    void OnDestroy() override;

private:
    float _posX = 0;
    int _currentScreen = 0;
    int _id = 0;
};

}  // namespace lw
