/*
 * Builds the hero panel, the loop counter and the speed toggle from the designer's settings and
 * returns the components that the level has to drive. Each helper makes one part, places it by the
 * shared layout constants and hands its images and texts to the component that will update them.
 * The stats component collects the bar, the numbers, the item cards and the power cards; the
 * avatar controller sits beside it on the panel. The texts and pictures set here are only starting
 * values.
 */
#include "content/LevelHud.h"

#include <string>

#include "combat/HudItemCard.h"
#include "combat/PlayerAvatarController.h"
#include "combat/PlayerStatsUI.h"
#include "content/LevelHudSettings.h"
#include "content/PowerCards.h"
#include "content/UiBuilder.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameSpeedController.h"
#include "map/LoopUI.h"
#include "powers/PowerCooldownUI.h"
#include "ui/TextAnimator.h"
#include "ui/ToggleUI.h"

namespace lw::LevelHudBuilder {

namespace {

using namespace UiBuilder;

// Reference-canvas layout of the panel, top-left origin of the panel, Y down.
constexpr float kPanelWidth = 1040;
constexpr float kPanelHeight = 380;
constexpr float kPanelTop = 24;
constexpr float kPad = 20;
constexpr float kAvatar = 150;
// 20 + 150 + 24 = 194, which leaves 1040 - 194 - 20 = 826 for kRightWidth.
constexpr float kRight = kPad + kAvatar + 24;  // where the bar and the card rows begin
constexpr float kRightWidth = kPanelWidth - kRight - kPad;
constexpr float kHpHeight = 52;
constexpr float kItem = 104;
constexpr float kPower = 128;
constexpr float kGap = 14;
constexpr float kStatPitch = 44;  // one line of the numbers
constexpr float kStatSize = 38;   // symbols as tall as the numbers, to be read at a glance
constexpr float kButton = 104;    // the round buttons under the panel at the right (speed, pause)

// Anchor and pivot are both the top-left corner, so x and y give the element's own corner, and y
// is negated to count downwards.
RectTransform* PlaceTopLeft(GameObject* go, float x, float y, float w, float h) {
    return Place(go, {0, 1}, {w, h}, {x, -y}, {0, 1});
}

Image* Picture(const std::string& name, Transform* parent, const std::string& sprite) {
    auto* image = GameObject::CreateUI(name, parent)->AddComponent<Image>();
    image->SetSprite(sprite);
    image->preserveAspect = true;
    // These pictures are decoration; as raycast targets they could take presses meant for what
    // lies behind them.
    image->raycastTarget = false;
    return image;
}

// A radius of half the side gives a circle, as for the avatar (75 of 150); the item cards pass 18
// for rounded squares.
Image* Frame(const std::string& name, Transform* parent, float radius) {
    auto* image = GameObject::CreateUI(name, parent)->AddComponent<Image>();
    image->color = Palette::kBackground;
    image->cornerRadius = radius;
    image->rimWidth = 4;
    image->rimColor = Palette::kRim;
    image->raycastTarget = false;
    return image;
}

PlayerAvatarController* BuildAvatar(GameObject* panel, const LevelHudSettings& s) {
    Image* frame = Frame("Avatar", &panel->transform(), kAvatar / 2);
    PlaceTopLeft(&frame->gameObject(), kPad, kPad, kAvatar, kAvatar);
    // Faces are listed worst first, so the last one, the healthiest, shows until the controller
    // picks another. An empty list is allowed for here.
    Image* face =
        Picture("Face", &frame->transform(), s.faces.empty() ? std::string() : s.faces.back().sprite);
    Stretch(&face->gameObject(), 22);
    auto* avatar = panel->AddComponent<PlayerAvatarController>();
    avatar->playerAvatar = face;
    avatar->faces = s.faces;
    avatar->faceTrashold = s.faceTrashold;
    return avatar;
}

// Returns the slider and hands the text back through `label`, so the caller can fill two fields
// with one call.
Slider* BuildHpBar(GameObject* panel, const LevelHudSettings& s, Text*& label) {
    GameObject* go = GameObject::CreateUI("Hp", &panel->transform());
    PlaceTopLeft(go, kRight, kPad + 8, kRightWidth, kHpHeight);
    auto* back = go->AddComponent<Image>();
    back->color = s.hpBack;
    back->cornerRadius = kHpHeight / 2;
    back->rimWidth = 2;
    back->rimColor = Palette::kRim;
    back->raycastTarget = false;
    auto* slider = go->AddComponent<Slider>();
    // The bar only displays hit points, so the player must not be able to drag it.
    slider->SetInteractable(false);
    slider->transition = Selectable::Transition::None;
    GameObject* area = GameObject::CreateUI("FillArea", &go->transform());
    // The inset of 5 on each side leaves a fill 52 - 10 = 42 high, hence its corner radius of 21
    // further down: the fill's ends stay rounded like the back's.
    Stretch(area, 5);
    GameObject* fill = GameObject::CreateUI("Fill", &area->transform());
    fill->rectTransform()->Stretch();
    auto* fillImage = fill->AddComponent<Image>();
    fillImage->color = s.hpFill;
    fillImage->cornerRadius = (kHpHeight - 10) / 2;
    fillImage->raycastTarget = false;
    slider->fillRect = fill->rectTransform();
    // Made after the fill, so the numbers draw over it.
    label = Label("Text", &go->transform(), "", FontSize::kSmall, true);
    Stretch(&label->gameObject());
    return slider;
}

// The numbers share a single text of four lines, while the symbols are separate images set one
// line pitch apart. Text size and kStatPitch must therefore be changed together, or symbols and
// numbers drift apart.
Text* BuildStats(GameObject* panel, const LevelHudSettings& s) {
    GameObject* block = GameObject::CreateUI("Stats", &panel->transform());
    // 20 + 150 + 14 = 184; four lines of 44 end at 360, exactly kPad above the panel's lower edge.
    const float top = kPad + kAvatar + 14;
    PlaceTopLeft(block, kPad, top, kAvatar + 24, kStatPitch * 4);
    // Symbols beyond the fourth are ignored and fewer simply leave lines without one. The colour
    // list may be shorter than the icon list; the rest take the normal text colour.
    for (size_t i = 0; i < s.statIcons.size() && i < 4; ++i) {
        Image* icon = Picture("Symbol" + std::to_string(i), &block->transform(), s.statIcons[i]);
        icon->color = i < s.statColors.size() ? s.statColors[i] : Palette::kText;
        // A symbol is 44 - 6 = 38 high and starts 3 down, which centres it in its line; the third
        // one starts at 88 + 3 = 91.
        PlaceTopLeft(&icon->gameObject(), 0, kStatPitch * static_cast<float>(i) + 3, kStatPitch - 6,
                     kStatPitch - 6);
    }
    Text* text = Label("Text", &block->transform(), "", kStatSize, true);
    text->alignment = TextAlign::Left;
    text->verticalAlignment = TextVAlign::Top;
    // A wrapped number would push the lines after it away from their symbols.
    text->wrap = false;
    PlaceTopLeft(&text->gameObject(), kStatPitch + 6, 0, kAvatar + 24 - kStatPitch - 6, kStatPitch * 4);
    return text;
}

// Gives the item card's object its name by a linear search of the type table; a type not listed
// there becomes "Item".
std::string TypeName(InventoryItemType type) {
    for (const auto& n : kInventoryItemTypeNames)
        if (n.value == type) return std::string(n.name);
    return "Item";
}

HudItemCard* BuildItemCard(Transform* row, const HudItemSlot& slot, float x) {
    Image* frame = Frame(TypeName(slot.type), row, 18);
    PlaceTopLeft(&frame->gameObject(), x, 0, kItem, kItem);
    // Made before the icon, so a worn item's picture draws over the faint hint.
    Image* hint = Picture("Hint", &frame->transform(), slot.icon);
    hint->color = Color(1, 1, 1, 0.12f);
    Stretch(&hint->gameObject(), 22);
    Image* icon = Picture("Icon", &frame->transform(), "");
    Stretch(&icon->gameObject(), 14);
    auto* card = frame->gameObject().AddComponent<HudItemCard>();
    card->itemType = slot.type;
    // One image serves as both background and outline, since it carries the fill as well as the
    // rim.
    card->background = frame;
    card->outline = frame;
    card->icon = icon;
    return card;
}

// The game's power card, small: the picture in the rareness frame; attack cards fill up turn by turn.
PowerUI* BuildPowerCard(Transform* row, const char* name, bool cooldown, float x, const LevelHudSettings& s) {
    PowerCards::Parts parts;
    parts.size = {kPower, kPower};
    // The cards here only show state, so the press handling, badges and numbers of the full card
    // are left out.
    parts.button = false;
    parts.badges = false;
    parts.numbers = false;
    PowerUI* card = nullptr;
    if (cooldown) {
        // The concrete type is kept just long enough to colour the cooldown text; after that the
        // card is handled as a plain PowerUI.
        PowerCooldownUI* attack = PowerCards::BuildCooldown(name, row, parts, FontSize::kHeader);
        attack->cooldownText->color = s.cooldownText;
        card = attack;
    } else {
        card = PowerCards::Build(name, row, parts);
    }
    PlaceTopLeft(&card->gameObject(), x, 0, kPower, kPower);
    return card;
}

// The speed toggle at the right under the panel, beside the pause button.
GameSpeedController* BuildSpeedToggle(Transform* canvas, const LevelHudSettings& s) {
    // Entry 0 of the colours and sprites is the normal speed, matching the "x1" label below. Both
    // lists may be empty, so entry 0 is read only after a check.
    Image* back = Box("SpeedButton", canvas, s.speedColors.empty() ? Palette::kRim : s.speedColors[0],
                      kButton / 2, 3, Palette::kRim);
    // Level with the pause button (content/GameInterface.cpp: 28 from the right edge, 424 from the top),
    // just left of it.
    Place(&back->gameObject(), {1, 1}, {kButton, kButton}, {-(28 + kButton + 16), -424}, {1, 1});
    back->raycastTarget = true;  // the press goes to the button
    auto* button = back->gameObject().AddComponent<Button>();
    button->targetGraphic = back;
    Image* icon =
        Picture("Icon", &back->transform(), s.speedSprites.empty() ? std::string() : s.speedSprites[0]);
    icon->color = Palette::kText;
    Place(&icon->gameObject(), {0.5f, 0.62f}, {52, 52});
    Text* label = Label("Text", &back->transform(), "x1", 26, true);
    Place(&label->gameObject(), {0.5f, 0.2f}, {kButton, 30});
    auto* speed = back->gameObject().AddComponent<GameSpeedController>();
    speed->speedMulti = s.speedMulti;
    speed->speedBtn = button;
    speed->btnGraphic = back;
    speed->speedText = label;
    speed->icon = icon;
    // The whole lists go along, because the controller needs the entry for the fast speed as well.
    speed->sprites = s.speedSprites;
    speed->colors = s.speedColors;
    return speed;
}

LoopUI* BuildLoopCounter(Transform* canvas, const LevelHudSettings& s) {
    GameObject* go = GameObject::CreateUI("Loop", canvas);
    // The counter's top edge lies 24 + 380 + 12 = 416 below the canvas top, so it follows when the
    // panel's height changes.
    Place(go, {0.5f, 1}, {480, 84}, {0, -(kPanelTop + kPanelHeight + 12)}, {0.5f, 1});
    Text* text = Label("Text", &go->transform(), "LOOP 1", FontSize::kHeader, true);
    text->outlineWidth = s.loopOutline;
    text->outlineColor = s.loopOutlineColor;
    Stretch(&text->gameObject());
    // The text grows to 1.25 times its size and then returns; the last step must end at the header
    // size, or the counter would keep a different size after each pop.
    TextAnimator* anim = SizePop(
        text, BeginStateType::AsLast,
        {{0.12f, FontSize::kHeader * 1.25f, Ease::OutQuad}, {0.2f, FontSize::kHeader, Ease::InOutQuad}});
    auto* toggle = go->AddComponent<ToggleUI>();
    // The counter starts switched off and waits for an explicit switch through loopGfx.
    toggle->activationType = ActivationType::Manual;
    toggle->setOnAwake = OnAwakeMode::Off;
    toggle->animateAlpha = true;
    toggle->easeToOn = Ease::OutQuad;
    toggle->easeToOff = Ease::OutQuad;
    auto* loop = go->AddComponent<LoopUI>();
    loop->loopGfx = toggle;
    loop->loopText = text;
    loop->loopTextAnim = anim;
    return loop;
}

}  // namespace

LevelHud Build(const LevelHudSettings& s, int sortingOrder, Transform* parent) {
    // The parts wake only when the batch ends, by which time the stats component has its bar,
    // texts and cards.
    ActivationBatch batch;
    LevelHud hud;
    hud.canvas = MakeCanvas("Hud", sortingOrder, parent);
    Transform* ct = &hud.canvas->transform();

    Image* panel = Panel("HeroPanel", ct);
    // Lets presses on the panel pass through to the touch area behind it.
    panel->raycastTarget = false;
    Place(&panel->gameObject(), {0.5f, 1}, {kPanelWidth, kPanelHeight}, {0, -kPanelTop}, {0.5f, 1});
    GameObject* p = &panel->gameObject();

    hud.avatar = BuildAvatar(p, s);
    auto* stats = p->AddComponent<PlayerStatsUI>();
    hud.stats = stats;
    // Fills two fields: hpText by reference inside the call, hpBar from the result.
    stats->hpBar = BuildHpBar(p, s, stats->hpText);
    stats->statsText = BuildStats(p, s);

    GameObject* items = GameObject::CreateUI("Items", &p->transform());
    // 5 * 104 + 4 * 14 = 576, centred in the 826 units: the row starts at 194 + 125 = 319. The
    // width is fixed for five slots, so fewer cards would sit to the left and a sixth, at x = 590,
    // would fall outside the row.
    const float itemsWidth = kItem * 5 + kGap * 4;
    PlaceTopLeft(items, kRight + (kRightWidth - itemsWidth) / 2, kPad + 8 + kHpHeight + 20, itemsWidth,
                 kItem);
    float x = 0;
    for (const HudItemSlot& slot : s.itemSlots) {
        stats->itemIcons.push_back(BuildItemCard(&items->transform(), slot, x));
        x += kItem + kGap;
    }

    GameObject* powers = GameObject::CreateUI("Powers", &p->transform());
    // 3 * 128 + 2 * 14 = 412, so the row starts at 194 + 207 = 401. Its top is 380 - 20 - 128 =
    // 232, which is 28 below the items' lower edge at 204.
    const float powersWidth = kPower * 3 + kGap * 2;
    PlaceTopLeft(powers, kRight + (kRightWidth - powersWidth) / 2, kPanelHeight - kPad - kPower, powersWidth,
                 kPower);
    // The cards stand at x = 0, 142 and 284. Their order in the list is fixed here, and only the
    // two attacks get the cooldown kind.
    stats->powers = {BuildPowerCard(&powers->transform(), "Defence", false, 0, s),
                     BuildPowerCard(&powers->transform(), "Target", true, kPower + kGap, s),
                     BuildPowerCard(&powers->transform(), "Area", true, 2 * (kPower + kGap), s)};

    // Counter and toggle hang on the canvas, not on the panel, so their offsets count from the
    // canvas edges.
    hud.loop = BuildLoopCounter(ct, s);
    hud.speed = BuildSpeedToggle(ct, s);
    return hud;
}

}  // namespace lw::LevelHudBuilder
