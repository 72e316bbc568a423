#pragma once
// One power card: an entry of the menu's power list, an equip or fuse slot, the picture of the
// description panel, a flying copy, a power card of the hero's panel. It shows the power's picture in a
// frame of its rareness colour, its element and kind badges, its number (damage, or defence percent)
// and its level, and carries a tap action when it has a button.
//
// The card holds the power record itself (shared): the list entry and the slot that show one power point
// at one record, so an upgrade or a fuse shows in both. A card handed out by the object pool starts empty
// and is emptied again when taken back.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/signal/Signal.h"

namespace lw {

class Button;
class Image;
class Text;
struct PowerSettings;

class PowerUI : public Component {
public:
    Button* button = nullptr;  // tap target; none on pictures
    Image* icon = nullptr;
    Image* rarenessOutline = nullptr;   // optional; a rim-only image takes the colour on its rim
    Image* rarenessUnderlay = nullptr;  // optional: a faint wash of the rareness colour behind the picture
    float underlayAlpha = 0.18f;
    Ref<GameObject> emptyHint;  // optional: shown only while the card is empty (a slot's faint picture)
    Image* fuseIcon = nullptr;  // optional: the fusable mark
    Text* numText = nullptr;    // optional
    Text* lvlText = nullptr;    // optional
    std::vector<Ref<GameObject>> elementIcons;  // index = element - 1
    std::vector<Ref<GameObject>> typeIcons;     // index = PowerTypeId: defence, target, area
    // Pictures for a power whose own picture is unknown: its element's (index = element - 1), else its
    // kind's (index = PowerTypeId), so a card never shows a hole where its power is.
    std::vector<std::string> elementSprites;
    std::vector<std::string> kindSprites;
    std::shared_ptr<PowerSettings> power;  // none: an empty card
    WiredEvent<> onDespawn;                // raised when the card goes back to the object pool

    // LoadUI, then the button takes taps.
    void SetupUI(std::shared_ptr<PowerSettings> pwr);
    virtual void LoadUI(std::shared_ptr<PowerSettings> pwr);
    virtual void EmptyUI();
    void ReloadUI();
    // The picked look (faded picture, the empty outline colour), or back to the normal look.
    void SelectedUI(bool selected);
    bool selected() const { return selected_; }
    void SetFusable(bool canFuse);
    bool fusable() const { return fusable_; }
    // The tap runs `action` with this card; every earlier tap listener is removed.
    void SetCallback(std::function<void(PowerUI*)> action);
    // Runs the tap listeners once now (whether or not the button takes taps), then removes them all.
    void ActivateAndClearCallback();
    void ButtonEnable(bool enable);
    // Raises onDespawn, drops every listener of it and of the button, and goes back to the pool.
    void DespawnSelf();

    // The picture shown for `pwr`: its own, its element's, or its kind's.
    std::string PictureOf(const PowerSettings& pwr) const;

    void OnDespawned() override;

    // The pool's template key of a power card.
    static constexpr const char* kPoolKey = "PowerUI";

private:
    bool selected_ = false;
    bool fusable_ = false;
};

}  // namespace lw
