/*
 * Turns the tutorial settings into guided walks over the menu's real buttons. BuildMenuTutorials
 * puts three walk controllers, their guide, the feature locks and the swipe hint on one host
 * object. A settings step becomes a part that looks its button up through Resolve when asked, so
 * it follows cards that move between steps. The lookup helpers answer null for whatever is absent,
 * and CardsThere and FusePlan use the same lookups to decide whether a walk can run. A shared
 * WalkState carries the fused card and the chosen slot from the callbacks to the steps that come
 * after them.
 */
#include "content/MenuTutorials.h"

#include <memory>
#include <string>
#include <vector>

#include "content/MenuInterface.h"
#include "content/MenuTutorialSettings.h"
#include "content/TutorialOverlay.h"
#include "content/UiBuilder.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/LocationScrolling.h"
#include "powers/InventoryContext.h"
#include "powers/InventoryItemsController.h"
#include "powers/InventorySortController.h"
#include "powers/PowerDescriptionController.h"
#include "powers/PowerFuseController.h"
#include "powers/PowerSettings.h"
#include "powers/PowerUI.h"
#include "tutorial/ElementFTUEController.h"
#include "tutorial/EquipmentFTUEController.h"
#include "tutorial/FeatureDisablerFTUE.h"
#include "tutorial/FuseFTUEController.h"
#include "tutorial/LocationSwipeFTUE.h"
#include "tutorial/NarratorController.h"
#include "tutorial/TutorialController.h"
#include "tutorial/Tutorial_Swipe.h"
#include "tutorial/Tutorial_TypeText.h"
#include "tutorial/UIFTUEGuide.h"
#include "ui/MainMenuUI.h"
#include "ui/MenuState.h"
#include "ui/NavBarButtonUI.h"
#include "ui/TabNavigation.h"
#include "ui/UIContent.h"

namespace lw {

namespace {

// What the steps of the menu's tutorials share: the card the last fuse grew, and the equip slot the fuse
// tutorial takes a power off.
struct WalkState {
    // Written by the onFuse listener and reset when the fuse walk starts, so that walk does not
    // point at a card from an earlier fuse.
    Ref<PowerUI> fused;
    // Holds FusePlan's answer. A negative value means that no slot takes part; Slot turns it into
    // null, so a MatchingSlot step then resolves to nothing.
    int matchingSlot = -1;
};

// Attack means whatever is not Defence, so a further power type would count as attack without a
// change here.
bool OfKind(const PowerSettings& power, MenuTutorialCards cards) {
    switch (cards) {
        case MenuTutorialCards::Any:
            return true;
        case MenuTutorialCards::Defence:
            return power.TypeId() == PowerTypeId::Defence;
        case MenuTutorialCards::Attack:
            return power.TypeId() != PowerTypeId::Defence;
    }
    return false;
}

// The list's cards as the screen shows them (its order among the list's children).
std::vector<PowerUI*> CardsOnScreen(const MenuInterface& menu, MenuTutorialCards cards) {
    // A step's index counts only the cards that pass this filter, not the raw children. With a
    // hidden card, a defence card and two attack cards, index 0 under Attack is the third child
    // and index 1 the fourth.
    std::vector<PowerUI*> out;
    if (!menu.inventory || !menu.inventory->invContent) return out;
    for (Transform* child : menu.inventory->invContent->children()) {
        if (!child->gameObject().activeSelf()) continue;
        PowerUI* card = child->gameObject().GetComponent<PowerUI>();
        if (card && card->power && card->button && OfKind(*card->power, cards)) out.push_back(card);
    }
    return out;
}

// A slot without a power is answered as null, so callers may read slot->power once they have
// checked the slot. The size is cast to int to keep a negative index from being compared as a huge
// unsigned number.
PowerUI* Slot(const MenuInterface& menu, int index) {
    if (!menu.inventory || index < 0 || index >= static_cast<int>(menu.inventory->equipedItems.size()))
        return nullptr;
    PowerUI* slot = menu.inventory->equipedItems[static_cast<size_t>(index)];
    return slot && slot->power ? slot : nullptr;
}

Button* TabButton(const MenuInterface& menu, MenuState tab) {
    TabNavigation* tabs = menu.menu ? menu.menu->tabNav : nullptr;
    // The enum's numeric value is the index into navButtons, so the order of MenuState and the
    // order of the tabs have to agree.
    const auto i = static_cast<size_t>(tab);
    if (!tabs || i >= tabs->navButtons.size() || !tabs->navButtons[i]) return nullptr;
    return tabs->navButtons[i]->btn;
}

Button* ActionButton(const MenuInterface& menu) {
    auto* description =
        menu.group ? menu.group->gameObject().GetComponent<PowerDescriptionController>() : nullptr;
    return description ? description->actionButton : nullptr;
}

// Reads the menu afresh on each call and keeps nothing between calls. Null means that the step has
// no button to point at right now, and the caller has to expect it.
Button* Resolve(const MenuInterface& menu, const MenuTutorialStep& step, const WalkState& state) {
    switch (step.target) {
        case MenuTutorialTarget::PowersTab:
            return TabButton(menu, MenuState::Powers);
        case MenuTutorialTarget::CraftTab:
            return TabButton(menu, MenuState::Craft);
        case MenuTutorialTarget::MapTab:
            return TabButton(menu, MenuState::Map);
        case MenuTutorialTarget::ShopTab:
            return TabButton(menu, MenuState::Shop);
        case MenuTutorialTarget::ListCard: {
            std::vector<PowerUI*> cards = CardsOnScreen(menu, step.cards);
            // Only the upper bound is tested here, so a ListCard step needs an index of zero or
            // more.
            return step.index < static_cast<int>(cards.size())
                       ? cards[static_cast<size_t>(step.index)]->button
                       : nullptr;
        }
        case MenuTutorialTarget::EquipSlot: {
            PowerUI* slot = Slot(menu, step.index);
            return slot ? slot->button : nullptr;
        }
        case MenuTutorialTarget::MatchingSlot: {
            PowerUI* slot = Slot(menu, state.matchingSlot);
            return slot ? slot->button : nullptr;
        }
        case MenuTutorialTarget::ActionButton:
            return ActionButton(menu);
        case MenuTutorialTarget::FuseButton:
            return menu.fuse ? menu.fuse->fuseButton : nullptr;
        case MenuTutorialTarget::FusedCard: {
            PowerUI* card = state.fused.get();
            // The power is tested again because the card may have been emptied since the fuse that
            // stored it.
            return card && card->power ? card->button : nullptr;
        }
        case MenuTutorialTarget::PlayButton:
            return menu.play;
    }
    return nullptr;
}

// Whether the list holds the cards the walk's steps point at (the fuse tutorial asks FusePlan instead).
bool CardsThere(const MenuInterface& menu, const MenuTutorialWalk& walk) {
    for (const MenuTutorialStep& step : walk.steps) {
        // An index equal to the count already fails: index 2 needs at least three cards of the
        // step's kind. Steps with targets other than ListCard and EquipSlot do not affect the
        // answer.
        if (step.target == MenuTutorialTarget::ListCard &&
            static_cast<int>(CardsOnScreen(menu, step.cards).size()) <= step.index)
            return false;
        if (step.target == MenuTutorialTarget::EquipSlot && !Slot(menu, step.index)) return false;
    }
    return true;
}

GameObject* UnderMenu(const MenuInterface& menu, const std::string& path) {
    // A step without an arrow has an empty path; the null is handed on to Explain as it is.
    if (path.empty() || !menu.group) return nullptr;
    Transform* t = menu.group->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

// The walk's steps as parts: each finds its button when it shows and has Hoot say its line.
void SetParts(UIFTUEController& controller, const MenuTutorialWalk& walk, bool takeOff,
              const MenuInterface& menu, std::shared_ptr<WalkState> state, UIFTUEGuide* guide) {
    // The fuse walk comes here at each start, so the parts of an earlier run must go first or the
    // old steps would stay ahead of the new ones.
    controller.parts.clear();
    for (const MenuTutorialStep& step : walk.steps) {
        if (step.takeOff && !takeOff) continue;
        UIPartFTUE part;
        // The menu handles and the step are copied into the part, while the state is shared, so
        // the part sees a fused card stored long after the part was made.
        part.find = [menu, step, state] { return Resolve(menu, step, *state); };
        // Unlike the button, the arrow's object is looked up once, here, so it must already exist
        // under the menu when the parts are made.
        Ref<GameObject> arrowAt = UnderMenu(menu, step.arrowAt);
        part.action.Add([guide, text = step.text, arrowAt] { guide->Explain(text, arrowAt.get()); });
        controller.parts.push_back(std::move(part));
    }
}

// While a walk runs, what it changes stays on screen; at its end (or when it stops) it is written back.
void HoldThePowers(UIFTUEController& controller, const MenuInterface& menu) {
    InventoryContext* context = menu.context;
    // The hold is a static switch common to the walks, not a property of this controller. That is
    // why both endings below release it: one missed ending would leave it on for the whole menu.
    controller.onStart.Add([] { InventoryContext::HoldForTutorial(true); });
    auto release = [context] {
        // The hold is lifted before the save, and it is lifted even when there is no context to
        // save through.
        InventoryContext::HoldForTutorial(false);
        if (context) context->SaveChanges(true);
    };
    controller.onDone.Add(release);
    controller.onCancel.Add(release);
}

// Does the setup the three controllers have in common; the caller still has to supply the parts
// and the ready test. The order of the calls is the order of the controllers in guide->walks.
template <class T>
T* Walk(GameObject* host, const MenuTutorialWalk& walk, UIFTUEGuide* guide, FingerFTUEController* finger) {
    auto* controller = host->AddComponent<T>();
    controller->playerLvlToActivate = walk.playerLvlToActivate;
    controller->delay = walk.delay;
    controller->finger = finger;
    guide->walks.emplace_back(controller);
    return controller;
}

// The swipe hint over the map screen's location card: the hand flicking sideways and its typed line. It
// moves with the map screen and takes no presses, so the swipe reaches the menu's touch area.
void BuildSwipeHint(const MenuInterface& menu, const MenuTutorialSettings& s, GameObject* host) {
    GameObject* place = UnderMenu(menu, "Screens/Map/LocationPlace");
    GameObject* cards = UnderMenu(menu, "Screens/Map/LocationPlace/Cards");
    auto* scrolling = cards ? cards->GetComponent<LocationScrolling>() : nullptr;
    // Without the place or the scrolling component nothing is built at all, so the hint's objects
    // and the controller that drives them exist together or not.
    if (!place || !scrolling) return;
    using namespace UiBuilder;
    GameObject* hint = GameObject::CreateUI("SwipeHint", &place->transform());
    Place(hint, {0.5f, 0.5f}, {640, 300}, {0, -20});
    GameObject* handGo = GameObject::CreateUI("Hand", &hint->transform());
    Place(handGo, {0.5f, 0.8f}, {150, 150});
    auto* hand = handGo->AddComponent<Image>();
    hand->SetSprite("pointing");
    hand->raycastTarget = false;
    auto* swipe = handGo->AddComponent<TutorialUI::Tutorial_Swipe>();
    swipe->hand = hand;
    swipe->moveTime = 1.2f;
    swipe->halfDistance = 170;
    Text* line = Label("Line", &hint->transform(), s.swipeText, FontSize::kHeader, true);
    Place(&line->gameObject(), {0.5f, 0.08f}, {640, 80});
    line->raycastTarget = false;
    auto* typed = line->gameObject().AddComponent<TutorialUI::Tutorial_TypeText>();
    typed->text = line;
    typed->time = 0.8f;
    typed->timeType = TimeType::FullTime;

    auto* hints = host->AddComponent<TutorialController>();
    TutorialElement element;
    // Must stay equal to the tag given to LocationSwipeFTUE below, which receives no other
    // reference to this element.
    element.tag = "LocationSwipe";
    element.activateEvent = TutorialEvent::Manual;
    element.deactivateEvent = TutorialEvent::Manual;
    element.items.emplace_back(swipe);
    element.items.emplace_back(typed);
    // The element is moved into the list, so its items have to be complete before this line.
    hints->tutorialItems.push_back(std::move(element));
    auto* teach = host->AddComponent<LocationSwipeFTUE>();
    teach->hints = hints;
    teach->scrolling = scrolling;
    teach->tag = "LocationSwipe";
}

}  // namespace

namespace MenuTutorialRules {

// The list is tried first, and one group that can fuse settles the answer. Only then are the worn
// slots tried in order, and the first that fits wins.
int FusePlan(const MenuInterface& menu) {
    const std::vector<PowerUI*> cards = CardsOnScreen(menu, MenuTutorialCards::Any);
    for (const std::vector<PowerUI*>& group : InventorySortController::GroupByKey(cards))
        if (InventorySortController::CanFuse(group)) return -1;
    const int top = InventorySortController::TopRareness();
    for (int i = 0; i < 3; ++i) {
        const PowerUI* slot = Slot(menu, i);
        // A worn power at the top rareness is passed over, as is an empty slot or an index beyond
        // the equipped ones.
        if (!slot || slot->power->rareness >= top) continue;
        const int key = InventorySortController::OrderTypeElementRareness(slot);
        int equal = 0;
        for (const PowerUI* card : cards)
            equal += InventorySortController::OrderTypeElementRareness(card) == key;
        // Two equal list cards and the worn one make the three a fuse needs. With two matches for
        // slot 1 the answer is 1; with a single match the search goes on to slot 2.
        if (equal >= 2) return i;
    }
    return -2;
}

}  // namespace MenuTutorialRules

MenuTutorials BuildMenuTutorials(const MenuInterface& menu, const MenuTutorialSettings& s) {
    // Lives until the function returns, so it spans the time in which components are already added
    // but their fields are still being filled in.
    ActivationBatch batch;
    MenuTutorials out;
    TutorialOverlay overlay = TutorialOverlayBuilder::Build("");
    GameObject* host = GameObject::Create("Tutorials");

    auto* guide = host->AddComponent<UIFTUEGuide>();
    guide->mask = overlay.mask;
    guide->narrator = overlay.narrator;
    guide->arrow = overlay.arrow;
    guide->holeMargin = s.holeMargin;
    guide->narratorLowY = TutorialOverlayBuilder::kNarratorMenuY;
    guide->narratorHighY = TutorialOverlayBuilder::kNarratorMenuHighY;
    out.guide = guide;

    Button* powersTab = TabButton(menu, MenuState::Powers);
    Button* craftTab = TabButton(menu, MenuState::Craft);
    auto* locks = host->AddComponent<FeatureDisablerFTUE>();
    locks->powersTab = powersTab;
    locks->fuseTab = craftTab;

    // The onFuse listener and the parts own this together, so it lives on after this function has
    // returned.
    auto state = std::make_shared<WalkState>();
    if (menu.fuse)
        menu.fuse->onFuse.Add([state, fuse = menu.fuse] {
            // A fuse that yields no card stores null, so FusedCard steps find nothing instead of
            // an older card.
            state->fused = fuse->_fused.empty() ? nullptr : fuse->_fused.front();
        });

    auto* equip = Walk<EquipmentFTUEController>(host, s.equip, guide, overlay.finger);
    equip->powersTab = powersTab;
    SetParts(*equip, s.equip, false, menu, state, guide);
    // Asked long after this function has returned: the menu handles are copied, but the walk is
    // held by reference, so the settings object must outlive the controllers.
    equip->ready = [menu, &walk = s.equip] { return CardsThere(menu, walk); };
    HoldThePowers(*equip, menu);
    out.equip = equip;

    auto* element = Walk<ElementFTUEController>(host, s.element, guide, overlay.finger);
    for (const std::string& path : s.element.hideBefore)
        if (GameObject* go = UnderMenu(menu, path)) element->disableBeforeTutorial.push_back(go);
    SetParts(*element, s.element, false, menu, state, guide);
    element->ready = [menu, &walk = s.element] { return CardsThere(menu, walk); };
    HoldThePowers(*element, menu);
    out.element = element;

    auto* fuse = Walk<FuseFTUEController>(host, s.fuse, guide, overlay.finger);
    fuse->fuseTab = craftTab;
    fuse->ready = [menu] { return MenuTutorialRules::FusePlan(menu) != -2; };
    // Which steps the fuse takes is known only when it shows: with or without the worn power.
    fuse->onStart.Add([fuse, menu, state, guide, &walk = s.fuse] {
        const int plan = MenuTutorialRules::FusePlan(menu);
        state->matchingSlot = plan;
        state->fused.Reset();
        SetParts(*fuse, walk, plan >= 0, menu, state, guide);
    });
    HoldThePowers(*fuse, menu);
    out.fuse = fuse;
    // After the walks: the swipe hint shows only when none of them runs.
    BuildSwipeHint(menu, s, host);
    return out;
}

}  // namespace lw
