#pragma once
// Walks the player through taking the items of the level's first item choice: the finger points at the
// take button of tile 0, the backdrop dims everything else and only that button answers; after the press
// tile 1, then tile 2, and the finger and the backdrop go.
//
// A tile without an item (fewer items dropped, or the screen closed) ends the walk at once, so the
// backdrop never stays over a screen with nothing left to press.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace lw {

class Button;
class FingerFTUEController;
class ItemSelectorControllerUI;
class MaskFTUEController;

class ItemsFTUE : public Component {
public:
    FingerFTUEController* finger = nullptr;            // found in the scene when not set
    ItemSelectorControllerUI* itemSelector = nullptr;  // the level's, when not set
    MaskFTUEController* mask = nullptr;                // found in the scene when not set
    int _index = 0;

    void Start() override;
    void OnDestroy() override;

    // Starts the walk, or goes on with the tile at _index.
    void SetFinger();
    // The backdrop alone.
    void Bg();
    bool walking() const { return walking_; }

private:
    void End();
    void Release();
    Ref<Button> waiting_;
    Ref<ItemSelectorControllerUI> listened_;  // the selector whose onHide it listens to (it may go first)
    bool walking_ = false;
};

}  // namespace lw
