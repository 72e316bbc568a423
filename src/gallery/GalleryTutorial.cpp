#include "gallery/GalleryTutorial.h"

#include <string>

#include "content/UiBuilder.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tutorial/Tutorial_HoldToMove.h"
#include "tutorial/Tutorial_Swipe.h"
#include "tutorial/Tutorial_SwipeUp.h"
#include "tutorial/Tutorial_TapToPlay.h"
#include "tutorial/Tutorial_TypeText.h"
#include "util/InvokeExtensions.h"

namespace lw {

namespace {

using namespace UiBuilder;

// Rows repeat every 330 + 22 = 352 units below kTop, so the fifth, index 4, reaches from 1508 to
// 1838 below the top of the canvas.
constexpr float kRowHeight = 330;
constexpr float kRowGap = 22;
constexpr float kTop = 100;

// One row: a panel with the hint's name and where it is used on the left, its stage on the right.
Transform* Row(Transform* parent, int index, const std::string& name, const std::string& where) {
    Image* panel = Panel("Row" + std::to_string(index), parent);
    // The last argument puts the pivot on the top edge, so the offset is where the row begins:
    // index 2 gives -(100 + 2 * 352) = -804.
    Place(&panel->gameObject(), {0.5f, 1}, {1020, kRowHeight},
          {0, -(kTop + static_cast<float>(index) * (kRowHeight + kRowGap))}, {0.5f, 1});
    Text* title = Label("Name", &panel->transform(), name, FontSize::kHeader, true);
    // With the pivot on the left edge, x 40 is where the text begins whatever the label's width,
    // which keeps the name and the line below it flush.
    Place(&title->gameObject(), {0, 1}, {480, 70}, {40, -60}, {0, 0.5f});
    title->alignment = TextAlign::Left;
    Text* use = Label("Where", &panel->transform(), where, FontSize::kSmall);
    Place(&use->gameObject(), {0, 1}, {400, 180}, {40, -190}, {0, 0.5f});
    use->alignment = TextAlign::Left;
    use->color = Palette::kRegularText;
    GameObject* stage = GameObject::CreateUI("Stage", &panel->transform());
    // Anchored to the panel's right edge and 40 lower than the row, which leaves a stage 290 high
    // for the props.
    Place(stage, {1, 0.5f}, {540, kRowHeight - 40}, {-300, 0});
    return &stage->transform();
}

// Returns the Image so that the caller can add a hint component to the same object and hand it the
// picture or its RectTransform. Raycasts are off, so the hand does not catch input meant for what
// lies under it.
Image* Hand(Transform* parent, Vector2 anchor, Vector2 offset = {}) {
    GameObject* go = GameObject::CreateUI("Hand", parent);
    Place(go, anchor, {140, 140}, offset);
    auto* image = go->AddComponent<Image>();
    image->SetSprite("pointing");
    image->raycastTarget = false;
    return image;
}

// Restarts the typed line now and then, so the gallery always shows it typing.
class TypeAgain : public Component {
public:
    GameObject* line = nullptr;
    float every = 4;
    void Start() override {
        // The first restart comes after one full interval, which leaves the initial typing
        // undisturbed.
        InvokeExtensions::InvokeRepeating(this, every, every, -1, [this] {
            if (!line) return;
            // Off and on within one call: switching the object back on is what makes its typing
            // begin anew.
            line->SetActive(false);
            line->SetActive(true);
        });
    }
};

void BuildHints(Transform* ct) {
    // Tap: the hand pressing a play button, its ring pulsing.
    Transform* tap = Row(ct, 0, "Tap", "Start a level; any button a step waits for");
    // A drawn box with a label that gets no click listener here; it just gives the hand something
    // to press.
    Image* button = Box("Button", tap, Palette::kAccent, 40);
    Place(&button->gameObject(), {0.5f, 0.5f}, {300, 120});
    Text* label = Label("Label", &button->transform(), "Play", FontSize::kHeader, true);
    Stretch(&label->gameObject());
    GameObject* ringGo = GameObject::CreateUI("Ring", tap);
    // The ring's offset is 50 further left and 60 higher than the hand's (90, -80), so it pulses
    // towards the hand's upper left.
    Place(ringGo, {0.5f, 0.5f}, {170, 170}, {40, -20});
    auto* ring = ringGo->AddComponent<Image>();
    ring->SetSprite("ui/ring");
    ring->raycastTarget = false;
    Image* tapHand = Hand(tap, {0.5f, 0.5f}, {90, -80});
    auto* tapHint = tapHand->gameObject().AddComponent<TutorialUI::Tutorial_TapToPlay>();
    tapHint->hand = tapHand->gameObject().rectTransform();
    tapHint->circle = ring;
    tapHint->moveTime = 0.6f;

    // Typed text: a line of the welcome hint typing itself in.
    Transform* typed = Row(ct, 1, "Typed line", "The welcome hint's words, a step's short line");
    Text* line = Label("Line", typed, "Tap to set out", FontSize::kHeader, true);
    Place(&line->gameObject(), {0.5f, 0.5f}, {520, 100});
    auto* type = line->gameObject().AddComponent<TutorialUI::Tutorial_TypeText>();
    type->text = line;
    type->time = 1.4f;
    type->timeType = TimeType::FullTime;
    // Placed on the stage and not on the line, because the component must stay active while it
    // switches the line off.
    typed->gameObject().AddComponent<TypeAgain>()->line = &line->gameObject();

    // Swipe sideways over a location card.
    Transform* swipe = Row(ct, 2, "Swipe", "Sideways over the map's location card, to travel");
    Image* card = Box("Card", swipe, Color::Rgb(0x2E5E3A), 30, 3, Color::Rgb(0x8BC34A));
    Place(&card->gameObject(), {0.5f, 0.5f}, {420, 250});
    Text* place = Label("Name", &card->transform(), "Ashen Reach", FontSize::kBody, true);
    Place(&place->gameObject(), {0.5f, 0.2f}, {400, 60});
    Image* swipeHand = Hand(swipe, {0.5f, 0.5f}, {0, 10});
    auto* swipeHint = swipeHand->gameObject().AddComponent<TutorialUI::Tutorial_Swipe>();
    // This hint and the swipe-up one take the hand as an Image, whereas the tap and drag hints
    // take its RectTransform.
    swipeHint->hand = swipeHand;
    swipeHint->halfDistance = 150;

    // Swipe up over the power list.
    Transform* up = Row(ct, 3, "Swipe up", "Up the power list, when it holds more cards than fit");
    // Two rows of three: i % 3 picks the column and i / 3 the row, so card 4 sits at x 0, y -160.
    // With a height of 130 the second row ends at 290, exactly the stage's height. The colours
    // repeat after four cards.
    for (int i = 0; i < 6; ++i) {
        Image* power = Box("Card" + std::to_string(i), up, Palette::kRim, 16, 3, Palette::kRareness[i % 4]);
        Place(&power->gameObject(), {0.5f, 1}, {120, 130},
              {-140.0f + 140.0f * static_cast<float>(i % 3), -20.0f - 140.0f * static_cast<float>(i / 3)},
              {0.5f, 1});
    }
    Image* upHand = Hand(up, {0.5f, 0.25f});
    auto* upHint = upHand->gameObject().AddComponent<TutorialUI::Tutorial_SwipeUp>();
    upHint->hand = upHand;
    upHint->distance = 150;

    // Hold and drag over the map.
    Transform* drag = Row(ct, 4, "Hold and drag", "Across the map, to look along the road");
    // Tiles are 96 wide at steps of 110, which leaves gaps of 14. They run from x -220 to 220, so
    // the differently coloured tile 2 is in the middle at x 0.
    for (int i = 0; i < 5; ++i) {
        Image* tile = Box("Tile" + std::to_string(i), drag,
                          i == 2 ? Color::Rgb(0x8A6A44) : Color::Rgb(0x3F7A3A), 12, 2, Color::Rgb(0x1F2A48));
        Place(&tile->gameObject(), {0.5f, 0.5f}, {96, 96}, {-220.0f + 110.0f * static_cast<float>(i), 0});
    }
    Image* dragHand = Hand(drag, {0.5f, 0.5f}, {20, -40});
    auto* dragHint = dragHand->gameObject().AddComponent<TutorialUI::Tutorial_HoldToMove>();
    dragHint->hand = dragHand->gameObject().rectTransform();
    dragHint->halfDistance = 180;
}

}  // namespace

void RegisterTutorialGallery(SceneManager& scenes) {
    scenes.Register(0, "TutorialGallery", [](Scene&) {
        // Declared first so that it is still in scope while BuildHints fills in the hints' fields.
        ActivationBatch batch;
        Canvas* canvas = MakeCanvas("Canvas", 0);
        Text* title = Label("Title", &canvas->transform(), "Tutorial hints", FontSize::kHeader, true);
        Place(&title->gameObject(), {0.5f, 1}, {900, 80}, {0, -50});
        BuildHints(&canvas->transform());
    });
}

}  // namespace lw
