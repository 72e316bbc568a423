/*
 * Leads the player from one take button to the next. SetFinger lights the button of tile `_index`
 * and waits for one press, which either moves the index on and calls SetFinger again or ends the
 * walk. Release undoes what was done to the button; End also hides the finger and the backdrop.
 */
#include "tutorial/ItemsFTUE.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "tutorial/ButtonHighlight.h"
#include "tutorial/FingerFTUEController.h"
#include "tutorial/MaskFTUEController.h"
#include "ui/InventorySelectionItemUI.h"
#include "ui/ItemSelectorControllerUI.h"
#include "ui/LevelUI.h"

namespace lw {

namespace {

template <class T>
T* FindInScene(const GameObject& near) {
    T* found = nullptr;
    if (Scene* scene = near.scene())
        scene->ForEachObject([&found](GameObject* go) {
            // Returning false stops the search at the first hit; going on would let the next
            // object without the component overwrite it with null.
            found = go->GetComponent<T>();
            return found == nullptr;
        });
    return found;
}

}  // namespace

void ItemsFTUE::Start() {
    if (!finger) finger = FindInScene<FingerFTUEController>(gameObject());
    if (!mask) mask = FindInScene<MaskFTUEController>(gameObject());
    if (!itemSelector)
        if (LevelUI* ui = LevelUI::inst()) itemSelector = ui->itemSelectorUI;
    // Closing the screen (done, the level's end) ends the walk.
    listened_ = itemSelector;
    if (itemSelector)
        itemSelector->onHide.Add(
            [this] {
                // A close outside a walk must not hide a finger or backdrop that is up for another
                // reason.
                if (walking_) End();
            },
            this);
}

void ItemsFTUE::OnDestroy() {
    Release();
    if (ItemSelectorControllerUI* selector = listened_.get()) selector->onHide.RemoveByKey(this);
}

void ItemsFTUE::Release() {
    if (Button* b = waiting_.get()) {
        b->onClick.RemoveByKey(this);
        ButtonHighlight::Lower(*b);
    }
    waiting_.Reset();
}

void ItemsFTUE::End() {
    Release();
    walking_ = false;
    if (finger) finger->HideFinger();
    if (mask) mask->Hide();
}

void ItemsFTUE::Bg() {
    if (mask) mask->ShowBgOnly();
}

void ItemsFTUE::SetFinger() {
    Release();
    InventorySelectionItemUI* card = itemSelector ? itemSelector->GetItemUI(_index) : nullptr;
    Button* take = card ? card->equipButton : nullptr;
    if (!take || !take->gameObject().activeInHierarchy() || !take->IsInteractable()) {
        End();
        return;
    }
    walking_ = true;
    if (finger) finger->ShowFinger(&take->transform());
    Bg();
    ButtonHighlight::Raise(*take);
    waiting_ = take;
    take->onClick.AddOnce(
        [this] {
            Release();
            // Tested before the increment: presses on tiles 0 and 1 lead to tiles 1 and 2, and the
            // press on tile 2 ends the walk.
            if (_index > 1) {
                End();
                return;
            }
            ++_index;
            SetFinger();
        },
        this);
}

}  // namespace lw
