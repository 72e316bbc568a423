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
    Dark("Top", &hole->transform(), {0.5f, 1}, {kHole + 2 * v, v}, {0, v / 2});
    Dark("Bottom", &hole->transform(), {0.5f, 0}, {kHole + 2 * v, v}, {0, -v / 2});
    Dark("Left", &hole->transform(), {0, 0.5f}, {v, kHole}, {-v / 2, 0});
    Dark("Right", &hole->transform(), {1, 0.5f}, {v, kHole}, {v / 2, 0});
    hole->SetActive(false);
    mask->mask = hole->rectTransform();
    Image* backdrop = Dark("Backdrop", &veil->transform(), {0.5f, 0.5f}, {0, 0}, {});
    Stretch(&backdrop->gameObject());
    backdrop->gameObject().SetActive(false);
    mask->bg = backdrop;
    out.mask = mask;

    Canvas* pointers = MakeCanvas("Pointers", kPointerOrder);
    Transform* pt = &pointers->transform();
    // Welcome: the tapping hand over the middle of the map, its line above it.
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
        Place(&line->gameObject(), {0.5f, 0.92f}, {700, 120});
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
    arrow->transform().SetLocalRotation(Quaternion::Euler(0, 0, -90));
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
