#pragma once
// Who uses the shared power list now, and the write-back of the inventory. Choosing a menu screen makes
// its registered screen the list's user (its tap actions, its order); after every change a screen
// makes, the unequipped powers and the three equip slots are written into the save document and
// saved, and the list is sorted again.
//
// While a menu tutorial runs (HoldForTutorial) and its flag is still pending, changes stay on screen
// until the tutorial's own forced save, so that a tutorial left halfway starts again from its beginning.
// Outside a running tutorial every change goes into the document at once: what the hero fights with is
// always what the slots show.

#include <vector>

#include "engine/core/Component.h"
#include "engine/signal/Signal.h"
#include "powers/AbstractInventoryContext.h"

namespace lw {

class InventoryItemsController;
class PowerUI;

// A menu screen index and the screen that uses the list there.
struct IndexedInvContext {
    int index = 0;
    AbstractInventoryContext<PowerUI>* context = nullptr;
};

class InventoryContext : public Component {
public:
    InventoryItemsController* inv = nullptr;
    std::vector<IndexedInvContext> invUsers;
    int _currentUser = -1;  // index into invUsers, -1: none
    WiredEvent<> onSaved;

    // Makes the screen registered for `screenIndex` the list's user; an unknown index leaves the list
    // bound to the screen before.
    void ChangeContext(int screenIndex);
    // Writes the inventory into the save document and saves. Without `force`, a running menu tutorial
    // whose flag is pending holds it back.
    void SaveChanges(bool force);

    AbstractInventoryContext<PowerUI>* currentUser() const;

    // A menu tutorial starts or ends its hold on the write-back.
    static void HoldForTutorial(bool hold) { tutorialHold_ = hold; }
    static bool heldForTutorial() { return tutorialHold_; }

    void Start() override;
    void OnDestroy() override;

private:
    static inline bool tutorialHold_ = false;
};

}  // namespace lw
