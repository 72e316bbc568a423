#pragma once
// The energy counter of the menu and its refill. The total is Game.Energy of the save document; the time
// of the last refill step is Game.ExitTime. Below the cap one unit comes back for every whole period of
// `minutesPerEnergy` minutes of wall-clock time since that step, also while the game is closed or a level
// is played; a part-period carries on to the next (the step moves on by whole periods only). At or above
// the cap nothing is added and the step follows the clock, so the first unit after a play takes a whole
// period.
//
// The wall clock is the engine's injected clock. A clock that went back (a step in the future) counts as
// now: no energy is added or taken, and the next unit is one period from now, not from the future step.

#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "save/DateTime.h"

namespace lw {

class RectTransform;
class Slider;
class Text;
struct EnergySettings;

class EnergyController : public Component {
public:
    EnergySettings* settings = nullptr;
    Text* energyPerPlayCount = nullptr;  // optional: "-{0}" of the play just paid
    Text* energyCount = nullptr;         // "{0}/{1}": total and maximum
    Slider* energySlider = nullptr;      // total / maximum, clamped to [0, 1]
    RectTransform* animated = nullptr;   // the marker that drops when a play is paid
    float height = 60;
    float animDuration = 0.5f;
    Ease ease = Ease::OutQuad;
    Text* refillTimer = nullptr;  // optional: time to the next unit, or the full text
    std::string fullText = "Full";

    // Adds the units earned since the last refill step (see above).
    void CalculateEnergy();
    void DisplayEnergy(int energyAmount);
    // Pays one play and counts the label down.
    void OnPlay();
    // A tester's shortcut: 999 energy.
    void MoreEnergy();

    // Whole refill periods in `secondsSinceStep` (none for a negative or unset span, or no period).
    static long long Periods(double secondsSinceStep, int minutesPerEnergy);
    // Units a total of `energy` gains after `secondsSinceStep`, never past the cap.
    static int Gained(int energy, double secondsSinceStep, const EnergySettings& settings);
    // Seconds until the next unit at `now`; 0 at or above the cap or without a period.
    static double SecondsToNext(int energy, const DateTime& step, const DateTime& now,
                                const EnergySettings& settings);
    // "m:ss" under an hour, "h:mm:ss" from one.
    static std::string FormatCountdown(double seconds);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    double nextCheck_ = 0;
};

}  // namespace lw
