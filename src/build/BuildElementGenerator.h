#pragma once
// Draws, before every level, how likely buildings of each element are, and shows the two leading
// elements in the menu. The chances live in the game-wide `elemets` list (always Fire, Earth, Water in
// that order) until the next menu load; the level's random spawn rule reads them.
//
// A draw is redone when it ranks Fire first and Earth second, the list's own order, so the menu never
// shows the same leading pair as the undrawn list would.

#include <vector>

#include "build/ElementIcon.h"
#include "build/ElemetChance.h"
#include "engine/core/Component.h"
#include "engine/signal/Signal.h"

namespace lw {

class Image;

class BuildElementGenerator : public Component {
public:
    // Image 0 and 1 show the first-ranked element, image 2 the second-ranked one.
    std::vector<Image*> elementIcons;
    std::vector<ElementIcon> elementPrites;
    // Fixed chances while the element tutorial is pending, one per entry of `elemets`.
    std::vector<int> valuesFTUE;

    // The current chances, shared by the whole game; the list keeps its three entries (and its storage)
    // for the whole run, so references into it stay valid.
    static inline std::vector<ElemetChance> elemets{
        {Element::Fire, 0}, {Element::Earth, 0}, {Element::Water, 0}};

    // Raised after a random draw (not after the tutorial's fixed chances).
    WiredEvent<> onGeneration;

    // The tutorial's fixed chances while its flag is pending, a random draw otherwise; then shows them.
    void OnLoad();
    // Shares out 100 in list order: each entry but the last gets a uniform 0..remainder-1, the last what
    // remains; drawn again while the ranking starts like the list itself.
    void Generate();
    void SetDeterminated();
    void ShowElements();

    // The entries of `elemets` by chance, highest first; equal chances keep list order.
    static std::vector<ElemetChance> GetSorted();
    // Puts `elemets` back to Fire, Earth, Water with chance 0 each.
    static void ResetElements();

    void Awake() override;
    void OnDestroy() override;

private:
    const ElementIcon* IconOf(Element element) const;
};

}  // namespace lw
