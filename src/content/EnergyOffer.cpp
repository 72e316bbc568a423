/*
 * Builds the pop-up shown when energy runs out and returns its controller, initially hidden. The
 * EnergyOfferUI sits on the canvas, while everything visible hangs under a shade object that
 * serves as its panel, so the controller's object stays active when the shade is switched off. The
 * texts and the watch button are handed to the controller; only the close button is wired here.
 */
#include "content/EnergyOffer.h"

#include "content/MetaWidgets.h"
#include "content/UiBuilder.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Backdrop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/EnergyOfferUI.h"
#include "ui/ToggleUI.h"

namespace lw::EnergyOfferBuilder {

using namespace UiBuilder;

EnergyOfferUI* Build(Transform* parent, EnergySettings* settings, RewardedController* rewarded) {
    ActivationBatch batch;
    Canvas* canvas = MakeCanvas("EnergyOffer", 40, parent);
    // Under a parent the canvas fills it and sorts by its own order instead of the parent's.
    if (parent) {
        Stretch(&canvas->gameObject());
        canvas->overrideSorting = true;
    }
    auto* offer = canvas->gameObject().AddComponent<EnergyOfferUI>();
    offer->settings = settings;
    offer->rewarded = rewarded;
    GameObject* shade = GameObject::CreateUI("Shade", &canvas->transform());
    Stretch(shade);
    shade->AddComponent<Backdrop>();
    offer->panel = shade;

    Image* panel = Panel("Panel", &shade->transform());
    Place(&panel->gameObject(), {0.5f, 0.5f}, {860, 760});
    auto* toggle = panel->gameObject().AddComponent<ToggleUI>();
    // Switching the shade on enables the panel too, which plays the entrance: a fade combined with
    // a move from 60 units below.
    toggle->activationType = ActivationType::Enable;
    toggle->animatePosition = true;
    toggle->animateAlpha = true;
    toggle->toggleOffPos = {0, -60, 0};
    Transform* pt = &panel->transform();
    GameObject* icon = GameObject::CreateUI("Icon", pt);
    // The rows hang from the panel's top edge at -120, -250, -370, -530 and -672 within a height
    // of 760, so a new row means moving those below it.
    Place(icon, {0.5f, 1}, {150, 150}, {0, -120});
    auto* picture = icon->AddComponent<Image>();
    picture->SetSprite("lightning-trio");
    picture->color = MetaWidgets::kEnergy;
    picture->preserveAspect = true;
    Text* title = Label("Title", pt, "Not enough energy", FontSize::kHeader, true);
    Place(&title->gameObject(), {0.5f, 1}, {780, 80}, {0, -250});
    Text* refill = Label("Refill", pt, "", FontSize::kBody);
    Place(&refill->gameObject(), {0.5f, 1}, {760, 150}, {0, -370});
    refill->color = Palette::kRegularText;
    offer->refillText = refill;
    Button* watch = TextButton("WatchButton", pt, "Watch a video", Palette::kPositive);
    Place(&watch->gameObject(), {0.5f, 1}, {620, 120}, {0, -530});
    offer->watchButton = watch;
    // The caption is looked up by its child name; without a "Label" child, watchLabel is left
    // unset.
    if (GameObject* label =
            watch->transform().Find("Label") ? &watch->transform().Find("Label")->gameObject() : nullptr)
        offer->watchLabel = label->GetComponent<Text>();
    Button* close = TextButton("CloseButton", pt, "Close", Palette::kRim);
    Place(&close->gameObject(), {0.5f, 1}, {360, 96}, {0, -672});
    close->onClick.Add([offer] { offer->Hide(); });
    shade->SetActive(false);
    return offer;
}

}  // namespace lw::EnergyOfferBuilder
