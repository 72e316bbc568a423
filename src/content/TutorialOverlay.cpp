#include "content/TutorialOverlay.h"

#include "content/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tutorial/ArrowFTUEController.h"
#include "tutorial/FingerFTUEController.h"
#include "tutorial/MaskFTUEController.h"
#include "tutorial/NarratorController.h"
#include "tutorial/Tutorial_TapToPlay.h"
#include "tutorial/Tutorial_TypeText.h"

namespace lw::TutorialOverlayBuilder {

namespace {

constexpr float kHole = 300;   // the spotlight's width, canvas pixels
constexpr float kVeil = 4000;  // each dark side of the veil reaches this far from the hole

Image* Dark(const char* name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 offset) {
    GameObject* go = GameObject::CreateUI(name, parent);
    UiBuilder::Place(go, anchor, size, offset);
    auto* image = go->AddComponent<Image>();
    image->color = Color(0.04f, 0.05f, 0.1f, 0.72f);
    return image;
}

// One dark side of the veil, anchored along an edge of the hole (`min`..`max`), growing outwards by
// `size` (the anchored span grows by its x or y).
void Side(const char* name, Transform* hole, Vector2 min, Vector2 max, Vector2 pivot, Vector2 size) {
    Image* image = Dark(name, hole, {0.5f, 0.5f}, {0, 0}, {});
    RectTransform* rt = image->gameObject().rectTransform();
    rt->SetAnchors(min, max);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta(size);
}

}  // namespace

TutorialOverlay Build(const std::string& welcomeText) {
    using namespace UiBuilder;
    TutorialOverlay out;
    Canvas* veil = MakeCanvas("TutorialVeil", kVeilOrder);
    auto* mask = veil->gameObject().AddComponent<MaskFTUEController>();
    // The veil: a round hole and four dark sides around it; the hole lets presses through.
    GameObject* hole = GameObject::CreateUI("Mask", &veil->transform());
    Place(hole, {0, 1}, {kHole, kHole});
    auto* spot = hole->AddComponent<Image>();
    spot->SetSprite("ui/spot");
    spot->color = Color(0.04f, 0.05f, 0.1f, 0.72f);
    spot->raycastTarget = false;
    const float v = kVeil;
    // The sides hang from the hole's edges, so a hole sized to a button keeps them closed around it.
    Side("Top", &hole->transform(), {0, 1}, {1, 1}, {0.5f, 0}, {2 * v, v});
    Side("Bottom", &hole->transform(), {0, 0}, {1, 0}, {0.5f, 1}, {2 * v, v});
    Side("Left", &hole->transform(), {0, 0}, {0, 1}, {1, 0.5f}, {v, 0});
    Side("Right", &hole->transform(), {1, 0}, {1, 1}, {0, 0.5f}, {v, 0});
    hole->SetActive(false);
    mask->mask = hole->rectTransform();
    Image* backdrop = Dark("Backdrop", &veil->transform(), {0.5f, 0.5f}, {0, 0}, {});
    Stretch(&backdrop->gameObject());
    backdrop->gameObject().SetActive(false);
    mask->bg = backdrop;
    out.mask = mask;

    Canvas* pointers = MakeCanvas("Pointers", kPointerOrder);
    Transform* pt = &pointers->transform();
    // Welcome: the tapping hand over the middle of the map; its line above the map, in the band under the
    // hero panel that is empty before the level starts (the map's middle holds the level's number).
    if (!welcomeText.empty()) {
        GameObject* welcome = GameObject::CreateUI("Welcome", pt);
        Place(welcome, {0.5f, 0.4f}, {700, 420});
        GameObject* ring = GameObject::CreateUI("Ring", &welcome->transform());
        Place(ring, {0.5f, 0.35f}, {170, 170});
        auto* ringImage = ring->AddComponent<Image>();
        ringImage->SetSprite("ui/ring");
        ringImage->raycastTarget = false;
        GameObject* hand = GameObject::CreateUI("Hand", &welcome->transform());
        Place(hand, {0.5f, 0.35f}, {150, 150}, {30, -70});
        auto* handImage = hand->AddComponent<Image>();
        handImage->SetSprite("pointing");
        handImage->raycastTarget = false;
        auto* tap = welcome->AddComponent<TutorialUI::Tutorial_TapToPlay>();
        tap->hand = hand->rectTransform();
        tap->circle = ringImage;
        Text* line = Label("Line", &welcome->transform(), welcomeText, FontSize::kHeader, true);
        Place(&line->gameObject(), {0.5f, 1}, {900, 120}, {0, 300});
        line->alignment = TextAlign::Center;
        line->raycastTarget = false;
        auto* typed = line->gameObject().AddComponent<TutorialUI::Tutorial_TypeText>();
        typed->text = line;
        typed->time = 1.2f;
        typed->timeType = TimeType::FullTime;
        out.welcome = {tap, typed};
    }

    GameObject* finger = GameObject::CreateUI("Finger", pt);
    // The fingertip is the pivot: the hand's picture points down and to the right.
    Place(finger, {0, 1}, {150, 150}, {}, {0.88f, 0.12f});
    auto* fingerImage = finger->AddComponent<Image>();
    fingerImage->SetSprite("pointing");
    fingerImage->raycastTarget = false;
    finger->SetActive(false);
    auto* fingerC = pointers->gameObject().AddComponent<FingerFTUEController>();
    fingerC->fingerGfx = finger;
    out.finger = fingerC;

    GameObject* arrow = GameObject::CreateUI("Arrow", pt);
    Place(arrow, {0, 1}, {110, 110}, {}, {0.5f, 0});
    auto* arrowImage = arrow->AddComponent<Image>();
    arrowImage->SetSprite("plain-arrow");
    arrowImage->color = Color::Rgb(0xFFB02E);
    arrowImage->raycastTarget = false;
    arrow->SetActive(false);
    auto* arrowC = pointers->gameObject().AddComponent<ArrowFTUEController>();
    arrowC->fingerRect = arrow->rectTransform();
    out.arrow = arrowC;

    // The narrator: Hoot's face beside a speech bubble at the bottom, the Next button under the line.
    GameObject* narratorRoot = GameObject::CreateUI("Narrator", pt);
    Stretch(narratorRoot);
    auto* narrator = narratorRoot->AddComponent<NarratorController>();
    Image* panel = Panel("Panel", &narratorRoot->transform());
    RectTransform* panelRect = Place(&panel->gameObject(), {0.5f, 0}, {1000, 360}, {0, kNarratorLevelY});
    GameObject* face = GameObject::CreateUI("Face", &panel->transform());
    Place(face, {0, 0.5f}, {200, 200}, {130, 20});
    auto* faceBack = face->AddComponent<Image>();
    faceBack->SetSprite("ui/circle");
    faceBack->color = Color::Rgb(0x3A4670);
    GameObject* owl = GameObject::CreateUI("Owl", &face->transform());
    Place(owl, {0.5f, 0.5f}, {160, 160});
    auto* owlImage = owl->AddComponent<Image>();
    owlImage->SetSprite("barn-owl");
    owlImage->color = Color::Rgb(0xE8C58A);
    owlImage->raycastTarget = false;
    Text* name = Label("Name", &panel->transform(), "Hoot", FontSize::kSmall, true);
    Place(&name->gameObject(), {0, 0}, {200, 50}, {130, 50});
    name->alignment = TextAlign::Center;
    name->color = Color::Rgb(0xE8C58A);
    GameObject* bubble = GameObject::CreateUI("Bubble", &panel->transform());
    RectTransform* bubbleRect = Place(bubble, {0, 0.5f}, {720, 300}, {630, 0});
    Text* text = Label("Text", &bubble->transform(), "", FontSize::kBody);
    Place(&text->gameObject(), {0.5f, 0.62f}, {700, 200});
    text->alignment = TextAlign::Left;
    Button* next = TextButton("NextButton", &panel->transform(), "Next");
    Place(&next->gameObject(), {1, 0}, {220, 96}, {-150, 70});
    narrator->skipButton = next;
    narrator->posT = panelRect;
    narrator->speachBubble = bubbleRect;
    narrator->narratorText = text;
    narrator->levelPosY = kNarratorLevelY;
    narrator->menuPosY = kNarratorMenuY;
    out.narrator = narrator;
    return out;
}

}  // namespace lw::TutorialOverlayBuilder
