/*
 * Builds small interface pieces in code and hands back the component or object the caller will
 * drive. ProgressBar wires a slider to its fill, CurrencyTile connects an icon and a number to a
 * reward item, and PowerEntry draws a stored power as a framed picture. The pieces start with
 * neutral values such as 0, and the caller sets the real ones, except for PowerEntry, which reads
 * them from the power it is given.
 */
#include "content/MetaWidgets.h"

#include <variant>

#include "content/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "meta/ChestRewardItemUI.h"
#include "powers/AttackGenerator.h"

namespace lw::MetaWidgets {

namespace {

using namespace UiBuilder;

// Elements other than 1 to 3 fall back to the plain text colour, so a power without one of them
// still gets a visible picture.
Color ElementColor(int element) {
    switch (element) {
        case 1:
            return Color::Rgb(0xFF6B3D);
        case 2:
            return Color::Rgb(0x8BC34A);
        case 3:
            return Color::Rgb(0x3DA5FF);
        default:
            return Palette::kText;
    }
}

Image* Picture(const std::string& name, Transform* parent, const std::string& sprite, Color color) {
    GameObject* go = GameObject::CreateUI(name, parent);
    auto* image = go->AddComponent<Image>();
    image->SetSprite(sprite);
    image->color = color;
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

}  // namespace

Slider* ProgressBar(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 offset,
                    Color fill) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Place(go, anchor, size, offset);
    auto* back = go->AddComponent<Image>();
    back->color = Color::Rgb(0x141A2E, 0.9f);
    back->cornerRadius = size.y / 2;
    back->rimWidth = 2;
    back->rimColor = Palette::kRim;
    back->raycastTarget = false;
    auto* slider = go->AddComponent<Slider>();
    slider->SetInteractable(false);
    slider->transition = Selectable::Transition::None;
    GameObject* area = GameObject::CreateUI("FillArea", &go->transform());
    Stretch(area, 4);
    GameObject* bar = GameObject::CreateUI("Fill", &area->transform());
    bar->rectTransform()->Stretch();
    auto* image = bar->AddComponent<Image>();
    image->color = fill;
    // The area is inset by 4 on each side, so the fill is 8 lower than the bar. A bar 40 high gets
    // a radius of 20 outside and 16 inside, which keeps both ends round.
    image->cornerRadius = (size.y - 8) / 2;
    image->raycastTarget = false;
    slider->fillRect = bar->rectTransform();
    // Sets the empty state without telling listeners, since nothing has really changed yet.
    slider->SetValueWithoutNotify(0);
    return slider;
}

ChestRewardItemUI* CurrencyTile(const std::string& name, Transform* parent, const std::string& icon,
                                Color color) {
    Image* box = Box(name, parent, Color::Rgb(0x1F2A48, 0.95f), 20, 2, Palette::kRim);
    auto* tile = box->gameObject().AddComponent<ChestRewardItemUI>();
    Image* picture = Picture("Icon", &box->transform(), icon, color);
    Place(&picture->gameObject(), {0.5f, 0.5f}, {76, 76}, {-50, 0});
    tile->icon = picture;
    GameObject* amount = GameObject::CreateUI("Amount", &box->transform());
    Stretch(amount);
    Text* text = Label("Text", &amount->transform(), "0", FontSize::kBody, true);
    Place(&text->gameObject(), {0.5f, 0.5f}, {130, 70}, {48, 0});
    text->color = color;
    // This is the wrapper around the number, not the whole box, so switching it leaves the icon as
    // it is.
    tile->gfx = amount;
    tile->text = text;
    return tile;
}

GameObject* PowerEntry(Transform* parent, const RewardPower& power) {
    int rareness = 0, element = 0, icon = 0;
    // The lambda is generic, so each type RewardPower can hold must have rareness, element and
    // icon fields.
    std::visit(
        [&](const auto& p) {
            rareness = p.rareness.Value();
            element = p.element.Value();
            icon = p.icon.Value();
        },
        power);
    const AttackGenerator* generator = AttackGenerator::inst();
    std::string sprite = generator ? generator->GetSpriteById(icon) : std::string();
    // Covers both a missing generator and an icon id without a sprite, so the entry is not left
    // without a picture.
    if (sprite.empty())
        sprite = std::holds_alternative<StoredDefenceSettings>(power) ? "shield" : "crossed-swords";
    GameObject* entry = GameObject::CreateUI("Power", parent);
    RectTransform* rt = entry->rectTransform();
    rt->SetSizeDelta({112, 112});
    // Clamps the rareness to the colours used here: -1 takes colour 0 and 5 takes colour 3.
    const Color frame = Palette::kRareness[rareness < 0 ? 0 : rareness > 3 ? 3 : rareness];
    Image* card = Box("Card", &entry->transform(), Color::Rgb(0x1F2A48), 20, 5, frame);
    Stretch(&card->gameObject());
    Image* picture = Picture("Icon", &card->transform(), sprite, ElementColor(element));
    Stretch(&picture->gameObject(), 18);
    return entry;
}

}  // namespace lw::MetaWidgets
