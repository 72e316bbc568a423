#pragma once
// Lifts one button above the tutorial's mask: the button gets a canvas of its own that draws (and takes
// presses) at sorting order 99, over the dark veil; lowering it takes that canvas away again, and the
// button draws in its screen as before.

namespace lw {

class Button;

namespace ButtonHighlight {

inline constexpr int kSortingOrder = 99;

// Lifts `button` (nothing when it is already lifted) and refreshes its label.
void Raise(Button& button);
// Takes the lift away (nothing when it is not lifted).
void Lower(Button& button);
bool IsRaised(const Button& button);

}  // namespace ButtonHighlight
}  // namespace lw
