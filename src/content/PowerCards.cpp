/*
 * Builds power cards of different sizes and features from one Parts description. Fill does the
 * common work for both card types: it creates the pictures and labels, scales them from the card's
 * shorter side and stores them in the card's fields. Build and BuildCooldown wrap it, add what
 * their type needs and finish by emptying the card, so a new card shows no power until it is given
 * one. RegisterPoolTemplates hands the pool two factories that go through Build.
 */
#include "content/PowerCards.h"

#include <algorithm>

#include "content/LevelScreensSettings.h"
#include "content/MenuSettings.h"
#include "content/UiBuilder.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "powers/PowerCooldownUI.h"
#include "powers/PowerUI.h"

namespace lw::PowerCards {

namespace {

using namespace UiBuilder;

constexpr Color kCard = Color::Rgb(0x1F2A48);
// Position matters in both lists: element e uses entry e - 1, and type t uses entry t, which is
// also its index in the menu's typeIcons.
const char* const kElementObjects[] = {"Fire", "Earth", "Water"};
const char* const kTypeObjects[] = {"Defence", "Target", "Area"};

Image* Picture(const std::string& name, Transform* parent, const std::string& sprite, Color tint) {
    Image* image = Box(name, parent, tint);
    image->SetSprite(sprite);
    image->preserveAspect = true;
    return image;
}

// A square badge in a corner: `x` 0 left, 1 right.
GameObject* Badge(const char* name, Transform* parent, float side, float x, float pad) {
    GameObject* go = GameObject::CreateUI(name, parent);
    // The pivot is the same corner as the anchor, so the padding has to point inwards: right for a
    // left badge, left for a right one, and down for both.
    Place(go, {x, 1}, {side, side}, {x == 0 ? pad : -pad, -pad}, {x, 1});
    return go;
}

// Creates only what the Parts ask for, so fields of features left out are not assigned here. Card
// can be any component with the fields used below.
template <class Card>
Card* Fill(GameObject* go, const Parts& p) {
    const float w = p.size.x, h = p.size.y;
    const float unit = std::min(w, h);
    // The card itself carries the rareness rim (a rim shows only on an opaque fill); the wash of the
    // rareness colour sits inside it.
    const float rim = std::max(4.0f, unit * 0.032f);
    auto* back = go->AddComponent<Image>();
    back->color = kCard;
    back->cornerRadius = unit * 0.1f;
    back->rimWidth = rim;
    back->rimColor = Palette::kRim;
    // A card without a button lets presses through to whatever lies behind it.
    back->raycastTarget = p.button;
    // The corner radius shrinks by the rim's width, so the wash runs parallel to the inner edge of
    // the rim.
    Image* underlay = Box("Underlay", &go->transform(), Color::Clear(), unit * 0.1f - rim);
    Stretch(&underlay->gameObject(), rim);
    auto* card = go->AddComponent<Card>();
    card->rarenessOutline = back;
    card->rarenessUnderlay = underlay;
    if (!p.hint.empty()) {
        Image* hint = Picture("Hint", &go->transform(), p.hint, Color(1, 1, 1, 0.12f));
        Stretch(&hint->gameObject(), unit * 0.24f);
        card->emptyHint = &hint->gameObject();
    }
    Image* icon = Picture("Icon", &go->transform(), "", Palette::kText);
    // With numbers along the bottom, the icon is smaller and sits slightly above the middle to
    // leave them room.
    const float iconSide = p.numbers ? unit * 0.58f : unit * 0.72f;
    Place(&icon->gameObject(), {0.5f, 0.5f}, {iconSide, iconSide}, {0, p.numbers ? unit * 0.03f : 0});
    card->icon = icon;
    const MenuSettings* menu = MenuSettings::inst();
    const LevelScreensSettings* screens = LevelScreensSettings::inst();
    if (screens)
        for (int e = 1; e <= 3; ++e)
            for (const BuildCardElement& look : screens->elements)
                if (static_cast<int>(look.element) == e) card->elementSprites.push_back(look.icon);
    if (menu) card->kindSprites = menu->typeIcons;
    if (p.badges) {
        const float side = unit * 0.22f, pad = unit * 0.05f;
        GameObject* elements = Badge("Element", &go->transform(), side, 0, pad);
        for (int e = 1; e <= 3; ++e) {
            // An element without an entry in the settings still gets a badge, with an empty
            // sprite. That keeps elementIcons at three entries, with element e at e - 1.
            const BuildCardElement* look = nullptr;
            if (screens)
                for (const BuildCardElement& candidate : screens->elements)
                    if (static_cast<int>(candidate.element) == e) look = &candidate;
            Image* badge = Picture(kElementObjects[e - 1], elements ? &elements->transform() : nullptr,
                                   look ? look->icon : "", look ? look->color : Palette::kText);
            Stretch(&badge->gameObject());
            // The badges of a group share one corner, so they start hidden; otherwise the three
            // would lie on top of each other.
            badge->gameObject().SetActive(false);
            card->elementIcons.emplace_back(&badge->gameObject());
        }
        GameObject* types = Badge("Type", &go->transform(), side, 1, pad);
        for (int t = 0; t < 3; ++t) {
            const std::string sprite =
                menu && t < static_cast<int>(menu->typeIcons.size()) ? menu->typeIcons[t] : "";
            Image* badge = Picture(kTypeObjects[t], &types->transform(), sprite, Palette::kRegularText);
            Stretch(&badge->gameObject());
            badge->gameObject().SetActive(false);
            card->typeIcons.emplace_back(&badge->gameObject());
        }
    }
    if (p.numbers) {
        const float lineH = unit * 0.2f;
        Text* num = Label("Num", &go->transform(), "", unit * 0.15f, true);
        num->alignment = TextAlign::Left;
        Place(&num->gameObject(), {0, 0}, {w * 0.6f, lineH}, {unit * 0.07f, unit * 0.03f}, {0, 0});
        card->numText = num;
        Text* lv = Label("Lv", &go->transform(), "", unit * 0.12f);
        lv->alignment = TextAlign::Right;
        lv->color = Palette::kRegularText;
        Place(&lv->gameObject(), {1, 0}, {w * 0.4f, lineH}, {-unit * 0.07f, unit * 0.03f}, {1, 0});
        card->lvlText = lv;
    }
    // The mark's picture comes from the menu settings, so without them the card has no mark even
    // when one is asked for.
    if (p.fuseMark && menu) {
        Image* mark = Picture("Fuse", &go->transform(), menu->fuseMarkIcon, Palette::kRareness[3]);
        const float side = unit * 0.22f;
        Place(&mark->gameObject(), {0.5f, 1}, {side, side}, {0, -unit * 0.05f}, {0.5f, 1});
        mark->gameObject().SetActive(false);
        card->fuseIcon = mark;
    }
    if (p.button) {
        auto* button = go->AddComponent<Button>();
        button->targetGraphic = back;
        card->button = button;
    }
    return card;
}

GameObject* MakeCardObject(const std::string& name, Transform* parent, const Parts& p) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Place(go, {0.5f, 0.5f}, p.size);
    return go;
}

}  // namespace

PowerUI* Build(const std::string& name, Transform* parent, const Parts& parts) {
    ActivationBatch batch;
    PowerUI* card = Fill<PowerUI>(MakeCardObject(name, parent, parts), parts);
    // Comes last because it needs the card's fields to be filled in already.
    card->EmptyUI();
    return card;
}

PowerCooldownUI* BuildCooldown(const std::string& name, Transform* parent, const Parts& parts,
                               float turnsSize) {
    ActivationBatch batch;
    GameObject* go = MakeCardObject(name, parent, parts);
    PowerCooldownUI* card = Fill<PowerCooldownUI>(go, parts);
    const float unit = std::min(parts.size.x, parts.size.y);
    Image* top = Picture("Fill", &go->transform(), "", Palette::kText);
    RectTransform* iconRect = card->icon->gameObject().rectTransform();
    // The top picture copies the size and position Fill gave the icon, so the two cover each other
    // exactly. A later change to the icon's place has to be made to both.
    Place(&top->gameObject(), {0.5f, 0.5f}, iconRect->sizeDelta(), iconRect->anchoredPosition());
    top->type = Image::Type::Filled;
    top->fillMethod = FillMethod::Vertical;
    card->topIcon = top;
    Text* turns = Label("Cooldown", &go->transform(), "", turnsSize, true);
    Stretch(&turns->gameObject());
    card->cooldownText = turns;
    (void)unit;
    card->EmptyUI();
    return card;
}

// May be called more than once: a key that is already registered is left alone, so the first call
// decides the card size.
void RegisterPoolTemplates() {
    ObjectPool& pool = ObjectPool::Get();
    const MenuSettings* menu = MenuSettings::inst();
    const Vector2 size = menu ? menu->cardSize : Vector2{232, 280};
    // The size is copied into the factory, because the pool runs it after this function has
    // returned.
    if (!pool.IsRegistered(PowerUI::kPoolKey))
        pool.Register(PowerUI::kPoolKey, [size](Transform* parent) -> GameObject* {
            Parts parts;
            parts.size = size;
            parts.fuseMark = true;
            return &Build("Power", parent, parts)->gameObject();
        });
    if (!pool.IsRegistered(kPictureKey))
        pool.Register(kPictureKey, [size](Transform* parent) -> GameObject* {
            Parts parts;
            parts.size = size;
            // Clearing this drops both the Button and the raycast target, so the flying picture
            // does not catch presses meant for what is under it.
            parts.button = false;
            PowerUI* card = Build("Flying", parent, parts);
            return &card->gameObject();
        });
}

}  // namespace lw::PowerCards
