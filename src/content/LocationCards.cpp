/*
 * Fills the map screen's room with one card per entry of the location settings and a score line
 * beneath them. The cards are all placed alike at the centre of a clipped area, and the scroller
 * and the unlock controller receive the same cards in the same order. When the scroller reports a
 * new location, its id goes on to the play button and to the score line, so neither of them has to
 * know the cards.
 */
#include "content/LocationCards.h"

#include <string>

#include "content/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "map/MaxLoopUI.h"
#include "map/PlayerLoopSettings.h"
#include "meta/LocationScrolling.h"
#include "meta/LocationSettings.h"
#include "meta/LocationUI.h"
#include "meta/LocationUnlockController.h"
#include "meta/PlayButtonController.h"

namespace lw::LocationCardsBuilder {

namespace {

using namespace UiBuilder;

// Strip kept free at the bottom of the room: the clipped area ends above it and the score line
// sits inside it.
constexpr float kScoreHeight = 110;

// Hands LocationUI both looks, the location's own icon and accent and the locked picture and
// colour shared by all cards. The picture gets no sprite here.
LocationUI* Card(int index, Transform* parent, Vector2 size, const LocationCard& c,
                 const LocationSettings& s) {
    Image* box = Box("Card" + std::to_string(index), parent, c.color, 36, 4, c.accent);
    Place(&box->gameObject(), {0.5f, 0.5f}, size);
    box->raycastTarget = false;
    auto* card = box->gameObject().AddComponent<LocationUI>();
    card->rect = box->gameObject().rectTransform();
    GameObject* picture = GameObject::CreateUI("Picture", &box->transform());
    Place(picture, {0.5f, 1}, {300, 300}, {0, -60}, {0.5f, 1});
    auto* image = picture->AddComponent<Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    card->locationImg = image;
    card->locationUnlocked = c.icon;
    card->locationLocked = s.lockedIcon;
    card->colorLocked = s.colorLocked;
    card->colorUnlocked = c.accent;
    Text* name = Label("Name", &box->transform(), c.name, FontSize::kTitle, true);
    Place(&name->gameObject(), {0.5f, 0}, {size.x - 60, 96}, {0, 150}, {0.5f, 0.5f});
    name->color = Palette::kText;
    GameObject* hint = GameObject::CreateUI("Hint", &box->transform());
    Place(hint, {0.5f, 0}, {size.x - 80, 90}, {0, 66}, {0.5f, 0.5f});
    Text* line = Label("Text", &hint->transform(), c.lockedHint, FontSize::kSmall);
    Stretch(&line->gameObject());
    line->color = Palette::kRegularText;
    card->playToUnlock = hint;
    return card;
}

}  // namespace

// Returns null and builds nothing without a place or settings. A null play is accepted; the score
// line then still follows the selection.
LocationScrolling* Build(Transform* place, PlayButtonController* play, InputController* input, int screenId) {
    const LocationSettings* s = LocationSettings::inst();
    if (!place || !s) return nullptr;
    const RectTransform* room = RectTransform::Of(place);
    // A place without a RectTransform counts as 1000 by 660, which makes the cards 960 by 530.
    const Vector2 size = room ? room->sizeDelta() : Vector2{1000, 660};
    GameObject* clip = GameObject::CreateUI("Cards", place);
    Stretch(clip)->SetOffsetMin({0, kScoreHeight});
    clip->AddComponent<Mask>()->showMaskGraphic = false;
    // Presses go through to the menu's touch area, which tells the swipes.
    auto* clipImage = clip->AddComponent<Image>();
    clipImage->color = Color::Clear();
    clipImage->raycastTarget = false;
    auto* scroll = clip->AddComponent<LocationScrolling>();
    auto* unlock = clip->AddComponent<LocationUnlockController>();
    scroll->screenId = screenId;
    scroll->offset = s->offset;
    scroll->locChangeTime = s->locChangeTime;
    scroll->input = input;
    const Vector2 card{size.x - 40, size.y - kScoreHeight - 20};
    for (size_t i = 0; i < s->cards.size(); ++i) {
        LocationUI* c = Card(static_cast<int>(i), &clip->transform(), card, s->cards[i], *s);
        scroll->locs.push_back(c);
        unlock->locs.push_back(c);
    }

    Text* score = Label("TopScore", place, "", FontSize::kBody, true);
    // 100 high and centred at 55, the line covers 5 to 105 and stays below the clipped area, which
    // starts at 110.
    Place(&score->gameObject(), {0.5f, 0}, {size.x, kScoreHeight - 10}, {0, kScoreHeight / 2}, {0.5f, 0.5f});
    score->color = Palette::kRegularText;
    auto* top = score->gameObject().AddComponent<MaxLoopUI>();
    top->settings = PlayerLoopSettings::inst();
    top->text = score;
    scroll->onWorldChange.Add(
        [play, top](int id) {
            if (play) play->SetWorld(id);
            top->ChangeLocation(id);
        },
        scroll);
    return scroll;
}

}  // namespace lw::LocationCardsBuilder
