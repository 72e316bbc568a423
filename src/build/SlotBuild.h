#pragma once
// A place for a building on a tile. While the player's chosen building waits for a place, every free
// slot of its kind is highlighted and takes taps; a tap sets the building here. A designer may preset a
// building template on a slot: the automatic builder puts it up when the level starts.

#include "build/BuildPlaceType.h"
#include "engine/core/Object.h"
#include "engine/input/PointerHandlers.h"
#include "engine/signal/Signal.h"
#include "map/Slot.h"

namespace lw {

class Build;
class Collider;
class IHighlighter;
struct BuildPrefab;

class SlotBuild : public Slot, public IPointerDownHandler {
public:
    // Found on the same object when left empty.
    IHighlighter* highlighter = nullptr;
    // Takes the tap; enabled only while the slot is highlighted.
    Ref<Collider> buildCollider;
    BuildPlaceType placeType = BuildPlaceType::Close;
    // The building standing here.
    Ref<Build> build;
    // A template the level puts up here at start, without an offer.
    const BuildPrefab* presetBuild = nullptr;
    bool debugTurnOffMouseDown = false;
    WiredEvent<> onSetBuild;

    // Takes `b` as this slot's building and places it on the tile (its OnPlaced runs).
    void SetBuild(Build* b);
    // Destroys the building standing here, if any (after its OnRemoved).
    void RemoveBuild();
    void ShowHighlight();
    void HideHighlight();
    // A building stands here.
    bool IsOccupied() const;
    bool highlighted() const { return _highlighted; }

    void Start() override;
    void OnPointerDown(PointerEventData& e) override;

private:
    bool _highlighted = false;
};

}  // namespace lw
