/*
 * Builds the gallery's pop-up once, leaves it switched off, and later shows and hides it through
 * static calls on BlurControllerUI. OpenPopup switches the blur on, takes the shade from
 * BlurControllerUI::bg and tweens the dialog's scale, while the ToggleUI on the dialog does the
 * fade over the same kPopupTime. The registered scene builds map, panels and pop-up in that order.
 */
#include "gallery/GalleryScene.h"

#include "content/GameScenes.h"
#include "content/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Backdrop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gallery/GalleryLayout.h"
#include "ui/BlurControllerUI.h"
#include "ui/GraphicScaleAnimator.h"
#include "ui/ToggleUI.h"

namespace lw {

namespace Gallery {

using namespace GalleryLayout;

namespace {

constexpr float kPopupStartScale = 0.92f;
constexpr float kPopupTime = 0.2f;

// Turns a rectangle measured from the parent's top-left corner, y growing downwards, into an
// anchored position for a centred pivot, so y changes sign. A rectangle at x 100, y 50, 200 wide
// and 80 high lands at (200, -90).
void PlaceAt(GameObject* go, Rect r) {
    RectTransform* rt = go->rectTransform();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({r.width, r.height});
    rt->SetAnchoredPosition({r.x + r.width / 2, -(r.y + r.height / 2)});
}

}  // namespace

void BuildPopup() {
    using namespace UiBuilder;
    Canvas* canvas = MakeCanvas("Popup", 10);
    GameObject* shade = GameObject::CreateUI("Shade", &canvas->transform());
    Stretch(shade);
    shade->AddComponent<Backdrop>();
    auto* blur = canvas->gameObject().AddComponent<BlurControllerUI>();
    blur->fadeBg = shade;

    Image* dialog = Panel("Dialog", &shade->transform());
    // Centred on its rectangle, so the scale-in grows from the middle.
    PlaceAt(&dialog->gameObject(), kDialog);
    Transform* dt = &dialog->transform();
    Text* title = Label("Title", dt, "Chest found", FontSize::kHeader, true);
    Place(&title->gameObject(), {0.5f, 1}, {720, 80}, {0, -80});
    Image* chest = GameObject::CreateUI("Chest", dt)->AddComponent<Image>();
    chest->SetSprite("open-treasure-chest");
    chest->color = Palette::kRareness[3];
    chest->preserveAspect = true;
    chest->raycastTarget = false;
    Place(&chest->gameObject(), {0.5f, 1}, {200, 200}, {0, -260});
    auto* pulse = chest->gameObject().AddComponent<GraphicScaleAnimator>();
    pulse->animateOnEnable = true;
    pulse->endless = true;
    pulse->duration = 1.4f;
    pulse->endScale = 1.08f;
    Text* body = Label("Body", dt, "Behind a pop-up the game is dimmed and blurred.", FontSize::kBody);
    body->color = Palette::kRegularText;
    Place(&body->gameObject(), {0.5f, 1}, {680, 110}, {0, -440});
    Button* close = TextButton("CloseButton", dt, "Close");
    Place(&close->gameObject(), {0.5f, 0}, {360, 104}, {0, 100});
    // ClosePopup goes through a static call, so the listener needs no pointer to the pop-up.
    close->onClick.Add([] { ClosePopup(); });

    // Fades in whenever the shade is switched on; the scale comes with OpenPopup.
    auto* toggle = dialog->gameObject().AddComponent<ToggleUI>();
    toggle->activationType = ActivationType::Enable;
    toggle->animateAlpha = true;
    toggle->animationTimeToIn = kPopupTime;
    shade->SetActive(false);
}

void OpenPopup() {
    BlurControllerUI::BlurActive(true);
    GameObject* shade = BlurControllerUI::bg.get();
    // The name must match the one given in BuildPopup. If the shade or the dialog is not found,
    // the function returns with the blur already requested but no scaling.
    Transform* dialog = shade ? shade->transform().Find("Dialog") : nullptr;
    if (!dialog) return;
    // Reset on each opening, because the previous tween ended at 1 and the next would have no
    // distance to cover.
    dialog->SetLocalScale(Vector3::One() * kPopupStartScale);
    Tweens::Scale(*dialog, 1.0f, kPopupTime).SetEase(kDefaultEase);
}

void ClosePopup() {
    BlurControllerUI::BlurInactive();
}

}  // namespace Gallery

void RegisterGalleryScenes(SceneManager& scenes) {
    scenes.Register(0, "Gallery", [](Scene&) {
        Gallery::BuildMap();
        Gallery::BuildPanels();
        Gallery::BuildPopup();
    });
}

}  // namespace lw
