#pragma once
// The best loop reached in the selected location, shown in the menu as "Top Score:\nLoop 4/10", and
// recorded at the end of every level. Reaching the last loop of the first location opens the second,
// even when the hero falls in that loop.

#include "engine/core/MonoSingleton.h"

namespace lw {

class Text;
struct PlayerLoopSettings;

class MaxLoopUI : public MonoSingleton<MaxLoopUI> {
public:
    PlayerLoopSettings* settings = nullptr;
    Text* text = nullptr;

    // Bound to the menu's location selector.
    void ChangeLocation(int location);
    // Called by the level's end with the loop reached (loops completed + 1).
    void SetRecord(int loopCount);
    // The label's text for the location the save selects.
    void UpdateText();

    void Start() override;
    void OnDestroy() override;

private:
    int _currentLocation = 0;
};

}  // namespace lw
