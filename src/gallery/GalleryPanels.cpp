// The gallery's widget panels under the map: buttons, the hero's bars and power cards, a slider and an
// input field, a toggled panel, a scroll view of items, rich text, and the animated widgets.

#include <memory>
#include <string>

#include "content/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "gallery/GalleryLayout.h"
#include "gallery/GalleryScene.h"
#include "ui/BlurControllerUI.h"
#include "ui/ButtonXL.h"
#include "ui/FpsHelper.h"
#include "ui/GraphicScaleAnimator.h"
#include "ui/TextAnimator.h"
#include "ui/ToggleUI.h"

namespace lw::Gallery {

namespace {

using namespace GalleryLayout;

// Puts `go` at `r`, a rectangle relative to its parent's top-left corner (Y down, canvas pixels).
RectTransform* At(GameObject* go, Rect r) {
    // Anchors and pivot all sit at the top-left corner, so the offset is measured from corner to
    // corner. The engine's Y points up, hence the minus: {24, 40, 300, 90} becomes position (24,
    // -40) with size (300, 90).
    RectTransform* rt = go->rectTransform();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({r.width, r.height});
    rt->SetAnchoredPosition({r.x, -r.y});
    return rt;
}
// Places the component's object and hands the component back, so that a builder call can be
// wrapped in it and its result kept in one expression.
template <class T>
T* At(T* component, Rect r) {
    At(&component->gameObject(), r);
    return component;
}

// Alignment and colour are set after the label is built, replacing whatever the builder gave it.
Text* Caption(Transform* parent, const std::string& text, Rect r = kCaption) {
    Text* t = At(UiBuilder::Label("Caption", parent, text, FontSize::kSmall, true), r);
    t->alignment = TextAlign::Left;
    t->color = Palette::kRegularText;
    return t;
}

Text* Line(const char* name, Transform* parent, const std::string& text, Rect r, float size = FontSize::kBody,
           bool bold = false, TextAlign align = TextAlign::Left, Color color = Palette::kText) {
    Text* t = At(UiBuilder::Label(name, parent, text, size, bold), r);
    t->alignment = align;
    t->color = color;
    return t;
}

// Returns the panel's own transform, not the canvas's: rectangles given to its children are
// measured from the panel's corner.
Transform* Panel(const char* name, Transform* parent, Rect r, const std::string& caption,
                 Rect captionRect = kCaption) {
    Image* panel = At(UiBuilder::Panel(name, parent), r);
    Caption(&panel->transform(), caption, captionRect);
    return &panel->transform();
}

Image* Box(const char* name, Transform* parent, Rect r, Color color, float radius = 0, float rim = 0,
           Color rimColor = Color::Clear()) {
    return At(UiBuilder::Box(name, parent, color, radius, rim, rimColor), r);
}

// The tint is the colour of the box itself, which colours the sprite once it is set. The aspect is
// kept, so a picture that isn't square fits inside `r` instead of being stretched.
Image* Icon(const char* name, Transform* parent, const std::string& sprite, Rect r, Color tint) {
    Image* image = Box(name, parent, r, tint);
    image->SetSprite(sprite);
    image->preserveAspect = true;
    return image;
}

// Callers use the result without a null check, so pass only objects that were built with a text
// somewhere below them.
Text* LabelOf(Component* c) {
    return c->gameObject().GetComponentInChildren<Text>(true);
}

// A button in body size: the panels' buttons are smaller than a screen's main button.
Button* SmallButton(const char* name, Transform* parent, const std::string& label, Rect r, Color fill) {
    Button* b = At(UiBuilder::TextButton(name, parent, label, fill), r);
    LabelOf(b)->fontSize = FontSize::kBody;
    return b;
}

void Buttons(Transform* canvas) {
    Transform* panel = Panel("Buttons", canvas, kButtonsPanel, "Buttons");
    SmallButton("PlayButton", panel, "Play", kPlayButton, Palette::kAccent);
    Button* locked = SmallButton("DisabledButton", panel, "Locked", kDisabledButton, Palette::kAccent);
    // Must be matched by the label's fade below, since disabling the button leaves the text at
    // full strength.
    locked->SetInteractable(false);
    // The engine button tints only its own picture; the label fades with it by hand.
    LabelOf(locked)->color = Color::Rgb(0xF2F4F8, 0.55f);

    // The ButtonXL tints its picture, icon and label together, and opens the pop-up.
    GameObject* go = GameObject::CreateUI("PopupButton", panel);
    At(go, kPopupButton);
    auto* fill = go->AddComponent<Image>();
    fill->color = Palette::kRareness[3];
    fill->cornerRadius = 36;
    auto* xl = go->AddComponent<ButtonXL>();
    xl->targetGraphic = fill;
    // Takes in the children, so the icon and label added further down follow the button's tint
    // without being listed.
    xl->targetGraphicType = GraphicType::BaseAndChildren;
    // Icon and label centred together, however wide the label comes out in the font.
    GameObject* content = GameObject::CreateUI("Content", &go->transform());
    UiBuilder::Stretch(content);
    auto* row = content->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 16;
    row->childAlignment = TextAnchor::MiddleCenter;
    // The row sets its children's widths from what they ask for. That is why the icon gets a
    // LayoutElement asking for 60, and why the label can be created with width 0.
    row->childControlWidth = true;
    const Color ink = Color::Rgb(0x1A2038);
    Image* icon = Icon("Icon", &content->transform(), "open-treasure-chest", {0, 0, 60, 60}, ink);
    icon->gameObject().AddComponent<LayoutElement>()->preferredWidth = 60;
    Text* label = Line("Label", &content->transform(), "Open pop-up", {0, 0, 0, kPopupButton.height},
                       FontSize::kBody, true, TextAlign::Left, ink);
    // With wrapping on, a label that starts at width 0 could break into several lines; off, it
    // asks for the full width of its one line.
    label->wrap = false;
    xl->onClick.Add([] { OpenPopup(); });
}

void Hero(Transform* canvas) {
    Transform* panel = Panel("Hero", canvas, kHeroPanel, "Hit points and powers");
    // A hit-point bar is a slider nobody can drag: its fill is a rounded bar up to the value.
    Image* bar = Box("HpBar", panel, kHpBar, kWell, kHpBar.height / 2);
    auto* hp = bar->gameObject().AddComponent<Slider>();
    // Without a transition the bar keeps its colours although the slider is made non-interactable
    // on the next line.
    hp->transition = Selectable::Transition::None;
    hp->SetInteractable(false);
    // The rectangle is empty because the slider sizes the fill through `fillRect`, according to
    // the value.
    Image* fill = Box("Fill", &bar->transform(), {0, 0, 0, 0}, Palette::kPositive, kHpBar.height / 2);
    hp->fillRect = &fill->rectTransform();
    // The range and whole-number mode come before the value, so that it is fitted to 0 to 120 and
    // not to the slider's earlier range.
    hp->SetRange(0, 120);
    hp->wholeNumbers = true;
    hp->SetValueWithoutNotify(kHpFill * 120);
    // A fixed text that doesn't follow the slider: change it together with `kHpFill`. 86 of 120 is
    // a fill of about 0.717.
    Line("Value", &bar->transform(), "86 / 120", {0, 0, kHpBar.width, kHpBar.height}, FontSize::kSmall, true,
         TextAlign::Center);

    struct Power {
        const char* name;
        const char* icon;
        Color color;
    };
    // The index ties three things together: `powers[i]`, the place from `kPowerCard(i)` and the
    // fraction in `kCooldown[i]`. Reordering one means reordering the others.
    const Power powers[3] = {
        {"FireCard", "flame", kFire}, {"EarthCard", "oak-leaf", kEarth}, {"WaterCard", "water-drop", kWater}};
    for (int i = 0; i < 3; ++i) {
        Image* card = Box(powers[i].name, panel, kPowerCard(i), kWell, 20, 4, powers[i].color);
        Icon("Icon", &card->transform(), powers[i].icon, {28, 28, kCardSize - 56, kCardSize - 56},
             powers[i].color);
        // A ready power gets no overlay at all. This ends the pass for that card, so anything
        // meant for every card has to go above it.
        if (kCooldown[i] <= 0) continue;
        // What is left of the cooldown darkens the card, running out clockwise from the top.
        // Inset far enough that its square corners stay inside the card's rounded ones.
        Image* cool = Box("Cooldown", &card->transform(), {10, 10, kCardSize - 20, kCardSize - 20},
                          Color::Rgb(0x0B0F1C, 0.7f));
        cool->SetSprite("ui/white");
        cool->type = Image::Type::Filled;
        cool->fillMethod = FillMethod::Radial360;
        // The fraction is used as it is: 0.25 would darken a quarter turn, 1 the whole overlay.
        cool->fillAmount = kCooldown[i];
    }
}

void Settings(Transform* canvas) {
    Transform* panel = Panel("Settings", canvas, kSettingsPanel, "Slider and input field");
    Line("VolumeLabel", panel, "Volume", kVolumeLabel);
    Text* value = Line("VolumeValue", panel, "70%", kVolumeValue, FontSize::kBody, true, TextAlign::Right);

    GameObject* go = GameObject::CreateUI("Volume", panel);
    At(go, kSlider);
    go->AddComponent<Image>()->color = Color::Clear();  // the area that takes presses and drags
    auto* slider = go->AddComponent<Slider>();
    // The handle is as wide as the slider is high, and the thin track is centred in that height: a
    // height of 44 would put it at (44 - 14) / 2 = 15.
    const float track = 14, knob = kSlider.height;
    const float trackY = (kSlider.height - track) / 2;
    Box("Background", &go->transform(), {0, trackY, kSlider.width, track}, kWell, track / 2);
    // The fill runs from the track's start to the middle of the handle.
    GameObject* fillArea = GameObject::CreateUI("FillArea", &go->transform());
    // Inset by half a knob at both ends, so the value is spread over the width minus one knob.
    At(fillArea, {knob / 2, trackY, kSlider.width - knob, track});
    Image* fill = Box("Fill", &fillArea->transform(), {0, 0, 0, 0}, Palette::kAccent, track / 2);
    // Stretches the fill back over the left inset to the track's start. With a width of 400 and a
    // knob of 40 the area spans 20 to 380; at 0.7 the fill then runs from 0 to 20 + 0.7 * 360 =
    // 272.
    fill->rectTransform().SetOffsetMin({-knob / 2, 0});
    fill->rectTransform().SetOffsetMax({0, 0});
    GameObject* handleArea = GameObject::CreateUI("HandleArea", &go->transform());
    // The same horizontal inset as the fill area, so that fill and handle measure the value over
    // the same span.
    At(handleArea, {knob / 2, 0, kSlider.width - knob, kSlider.height});
    Image* handle = Box("Handle", &handleArea->transform(), {0, 0, knob, 0}, Palette::kText, knob / 2, 3,
                        Palette::kAccent);
    slider->fillRect = &fill->rectTransform();
    slider->handleRect = &handle->rectTransform();
    slider->targetGraphic = handle;
    // Doesn't notify, and the listener is added only afterwards, so the "70%" written above stays
    // until the first change. Keep that text in step with `kSliderValue`.
    slider->SetValueWithoutNotify(kSliderValue);
    // The handler keeps a Ref and not the raw pointer, and checks it on each call, because the
    // text may be gone by then.
    Ref<Text> valueRef = value;
    slider->onValueChanged.Add([valueRef](float v) {
        // The cast drops the fraction, so adding 0.5 first rounds to the nearest percent: 0.706
        // gives 71.1 and shows 71%, while 0.704 gives 70.9 and shows 70%.
        if (Text* t = valueRef.get()) t->SetText(std::to_string(static_cast<int>(v * 100 + 0.5f)) + "%");
    });

    Image* box = Box("NameField", panel, kInputField, kWell, 16, 2, Palette::kRim);
    // The box is the field's press area, so it has to take raycasts.
    box->raycastTarget = true;
    auto* field = box->gameObject().AddComponent<InputField>();
    field->targetGraphic = box;
    // Leaves 24 on the left and right. The text and the placeholder share it, so typing starts
    // exactly where the hint stood.
    const Rect inner{24, 0, kInputField.width - 48, kInputField.height};
    field->textComponent = Line("Text", &box->transform(), "", inner);
    field->placeholder = Line("Placeholder", &box->transform(), "Your hero's name", inner, FontSize::kBody,
                              false, TextAlign::Left, Color::Rgb(0xC9CFDB, 0.55f));
    field->characterLimit = 16;
    // Comes after the text component is assigned, so there is something to show the name in. Its
    // six characters are within the limit of 16.
    field->SetTextWithoutNotify("Warden");
}

void Toggle(Transform* canvas) {
    Transform* panel = Panel("Toggle", canvas, kTogglePanel, "Toggled panel");
    Button* button = SmallButton("ToggleButton", panel, "Hide", kToggleButton, Palette::kRim);
    Text* state = Line("State", panel, "shown", kToggleState, FontSize::kSmall, false, TextAlign::Left,
                       Palette::kRegularText);

    Image* card = Box("Card", panel, kToggledCard, kWell, 20, 2, Palette::kRareness[2]);
    Icon("Icon", &card->transform(), "fire-shield", {20, 16, 64, 64}, kFire);
    Line("Name", &card->transform(), "Flame Ward", {104, 8, 310, 44}, FontSize::kBody, true);
    Line("Description", &card->transform(), "Blocks fire damage", {104, 50, 310, 38}, FontSize::kSmall, false,
         TextAlign::Left, Palette::kRegularText);
    auto* toggle = card->gameObject().AddComponent<ToggleUI>();
    // Nothing but the button's handler switches the panel once it is up.
    toggle->activationType = ActivationType::Manual;
    toggle->setOnAwake = OnAwakeMode::On;
    toggle->animateAlpha = true;
    toggle->animatePosition = true;
    toggle->toggleOffPos = {48, 0, 0};

    // The button keeps its own idea of the state: ToggleUI's flag starts off even when its panel is
    // shown on awake, so Toggle() would first play the panel in again.
    Ref<ToggleUI> toggleRef = toggle;
    Ref<Text> label = LabelOf(button);
    Ref<Text> stateRef = state;
    // Held by a shared pointer so that copies of the handler share one flag. Its starting value
    // must agree with the "Hide" and "shown" texts and with the panel being on at awake.
    auto shown = std::make_shared<bool>(true);
    button->onClick.Add([toggleRef, label, stateRef, shown] {
        ToggleUI* t = toggleRef.get();
        // Leaves before the flag flips, so flag and texts stay as they were when the panel no
        // longer exists.
        if (!t) return;
        *shown = !*shown;
        // The flag already holds the new state here: the first click makes it false, plays the
        // panel out and sets the texts to "Show" and "hidden".
        if (*shown)
            t->ToggleOn();
        else
            t->ToggleOff();
        if (Text* l = label.get()) l->SetText(*shown ? "Hide" : "Show");
        if (Text* s = stateRef.get()) s->SetText(*shown ? "shown" : "hidden");
    });
}

void Items(Transform* canvas) {
    Transform* panel = Panel("Items", canvas, kItemsPanel, "Scroll view of items, by rareness", kWideCaption);
    Image* view = Box("ItemScroll", panel, kItemsViewport, Color::Clear());
    view->raycastTarget = true;  // drags start anywhere in the view
    // Clips the tiles to the view without drawing the mask's own picture.
    view->gameObject().AddComponent<Mask>()->showMaskGraphic = false;
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->vertical = false;
    scroll->movementType = ScrollRect::MovementType::Elastic;

    GameObject* content = GameObject::CreateUI("Content", &view->transform());
    RectTransform* rt = content->rectTransform();
    // Pinned to the view's left edge and stretched over its full height. With the pivot on the
    // left too, the content grows to the right as its width is set.
    rt->SetAnchors({0, 0}, {0, 1});
    rt->SetPivot({0, 0.5f});
    rt->SetSizeDelta({0, 0});
    auto* row = content->AddComponent<HorizontalLayoutGroup>();
    row->spacing = kItemSpacing;
    row->childAlignment = TextAnchor::MiddleLeft;
    // Takes the width from the row, which gives the scroll its length. Tiles of 100 with a spacing
    // of 10 would make 12 * 100 + 11 * 10 = 1310.
    content->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = rt;
    scroll->viewport = &view->rectTransform();

    const char* icons[5] = {"visored-helm", "chest-armor", "leg-armor", "broadsword", "boots"};
    const int rareness[12] = {3, 2, 1, 0, 1, 2, 0, 3, 1, 0, 2, 1};
    // The count has to match the length of `rareness`, while the icons repeat every five: item 7
    // gets `icons[2]`, the leg armor, with rareness 3.
    for (int i = 0; i < 12; ++i) {
        const Color tint = Palette::kRareness[rareness[i]];
        Image* tile = Box(("Item" + std::to_string(i)).c_str(), &content->transform(),
                          {0, 0, kItemTile, kItemTile}, kWell, 20, 3, tint);
        auto* size = tile->gameObject().AddComponent<LayoutElement>();
        // The row and the fitter work from these preferred sizes, so they must be the same as the
        // tile's rectangle.
        size->preferredWidth = size->preferredHeight = kItemTile;
        // A soft underlay in the rareness colour, then the item's icon in it.
        Image* glow = Icon("Glow", &tile->transform(), "ui/shadow", {8, 8, kItemTile - 16, kItemTile - 16},
                           Color(tint.r, tint.g, tint.b, 0.35f));
        // Icon turned this on; the glow should fill its whole square instead.
        glow->preserveAspect = false;
        Icon("Icon", &tile->transform(), icons[i % 5], {26, 26, kItemTile - 52, kItemTile - 52}, tint);
    }
}

void RichTextPanel(Transform* canvas) {
    Transform* panel = Panel("Text", canvas, kTextPanel, "Rich text");
    Text* fight = Line("Fight", panel,
                       "<b>Fire Bolt</b> hits <color=#FF6B3D><b>12</b> <sprite=0></color>\nand heals "
                       "<color=#5BD96B><b>+5</b> <sprite=1></color>",
                       kRichLine1);
    // `<sprite=N>` picks entry N of this text's own table, so 0 is the flame here but the coins in
    // the wallet line below. The order must follow the tags.
    fight->spriteTable = {"flame", "heart-plus"};
    fight->verticalAlignment = TextVAlign::Top;
    Text* wallet = Line("Wallet", panel,
                        "<color=#FFB02E><sprite=0></color> <b>1 250</b>   <color=#4FA3FF><sprite=1></color> "
                        "<b>36</b>",
                        kRichLine2);
    wallet->spriteTable = {"two-coins", "crystal-growth"};
}

void Motion(Transform* canvas) {
    Transform* panel = Panel("Motion", canvas, kMotionPanel, "Animated text, pulse");
    Text* loop = Line("LoopText", panel, "LOOP 3", kLoopText, 60, true, TextAlign::Center);
    auto* anim = loop->gameObject().AddComponent<TextAnimator>();
    anim->animateSize = true;
    anim->animateColor = true;
    // Begins in the first node's state, so the size of 60 given to the label yields to 56.
    anim->beginStateType = BeginStateType::AsFirst;
    TextAnimationNode calm;
    calm.time = 0.5f;
    calm.size = 56;
    calm.color = Palette::kText;
    calm.pause = 0.6f;
    calm.ease = Ease::InOutSine;
    // Starts as a copy, so both nodes share the 0.5 time and the easing; only size, colour and
    // pause differ. Times and pauses together come to 0.5 + 0.6 + 0.5 + 0.2 = 1.8.
    TextAnimationNode loud = calm;
    loud.size = 68;
    loud.color = Palette::kRareness[3];
    loud.pause = 0.2f;
    anim->nodes = {calm, loud};

    Image* chest = Icon("PulseIcon", panel, "chest", kPulseIcon, Palette::kRareness[3]);
    auto* pulse = chest->gameObject().AddComponent<GraphicScaleAnimator>();
    pulse->animateOnEnable = true;
    pulse->endless = true;
    pulse->duration = 1.2f;
    // The icon swells by 12 percent at the peak of each pulse.
    pulse->endScale = 1.12f;
}

}  // namespace

Canvas* BuildPanels() {
    Canvas* canvas = UiBuilder::MakeCanvas("Canvas", 0);
    Transform* ct = &canvas->transform();
    Line("Title", ct, "Gallery", kTitle, FontSize::kTitle, true);
    Line("Subtitle", ct, "Verdant Vale, a sample map", kSubtitle, FontSize::kSmall, false, TextAlign::Left,
         Palette::kRegularText);
    Text* fps =
        Line("Fps", ct, "FPS:0", kFps, FontSize::kSmall, true, TextAlign::Right, Palette::kRegularText);
    // The helper sits on the very text it is given, so the two live and go together.
    fps->gameObject().AddComponent<FpsHelper>()->fpsText = fps;

    // Each call adds one panel straight to the canvas at its own fixed rectangle and needs nothing
    // from the others, so a panel can be dropped or added without touching the rest.
    Buttons(ct);
    Hero(ct);
    Settings(ct);
    Toggle(ct);
    Items(ct);
    RichTextPanel(ct);
    Motion(ct);
    return canvas;
}

}  // namespace lw::Gallery
