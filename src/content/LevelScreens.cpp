/*
 * Builds the user interface shown over a level from one settings object: the offer of buildings,
 * the choice of items, the win and lose screens and a short burst of text. Build creates the
 * canvas root and calls one function per part, which lays out widgets at fixed pixel offsets and
 * fills the pointers of the controllers. The choice panels and end screens are left switched off.
 * The selectors and the level's controllers sit on the root, which stays on, while an end screen's
 * components sit on the screen itself. Texts created empty are reached later through those
 * pointers.
 */
#include "content/LevelScreens.h"

#include <string>

#include "combat/ColorSettings.h"
#include "content/ContinueAfterEntrance.h"
#include "content/LevelChrome.h"
#include "content/LevelScreensSettings.h"
#include "content/UiBuilder.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Backdrop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "meta/EnergyController.h"
#include "meta/EnergySettings.h"
#include "ui/BlurControllerUI.h"
#include "ui/BuildSelectorControllerUI.h"
#include "ui/BuildUI.h"
#include "ui/EndScreenButtons.h"
#include "ui/EndScreenSummary.h"
#include "ui/EndscreenController.h"
#include "ui/GraphicScaleAnimator.h"
#include "ui/InventoryItemUI.h"
#include "ui/InventorySelectionItemUI.h"
#include "ui/ItemSelectorControllerUI.h"
#include "ui/LevelUI.h"
#include "ui/LoseUI.h"
#include "ui/TextAnimator.h"
#include "ui/ToggleUI.h"
#include "ui/WinUI.h"

namespace lw::LevelScreensBuilder {

namespace {

using namespace UiBuilder;

// The look (ART.md) beyond the shared palette.
constexpr Color kWell = Color::Rgb(0x1F2A48);
constexpr Color kDeep = Palette::kBackground;
constexpr Color kRegular = Palette::kRegularText;
// The colour of the highest rareness a tile knows (0 to 3). Changing that palette entry also
// recolours the win title and medal, the top score and the burst text.
constexpr Color kGold = Palette::kRareness[3];

// Reference-canvas layout, in pixels.
constexpr float kPanelWidth = 1040;
// Free space inside the choice panels: it narrows the title to 1040 - 2 * 28 = 984 and enters the
// heights worked out in BuildOffer and ItemChoice.
constexpr float kPad = 28;
constexpr float kBottom = 48;  // the choice panels sit this far above the bottom edge
constexpr float kTitleHeight = 72;
constexpr float kSubtitleHeight = 44;
constexpr float kGap = 24;
constexpr float kCardGap = 24;
constexpr float kTileGap = 16;
constexpr float kDoneHeight = 104;
constexpr float kEndButtonHeight = 120;
constexpr float kEndButtonGap = 20;
constexpr float kSlide = 0.2f;         // seconds in
constexpr float kSlideDistance = 140;  // from below

Text* Line(const std::string& name, Transform* parent, const std::string& text, float size, bool bold,
           Color color = Palette::kText) {
    Text* t = Label(name, parent, text, size, bold);
    t->color = color;
    return t;
}

// Slides `go` in from below whenever it is switched on.
void SlideIn(GameObject* go) {
    auto* toggle = go->AddComponent<ToggleUI>();
    toggle->activationType = ActivationType::Enable;
    toggle->animatePosition = true;
    // An offset from the resting place. Y grows upwards here, so the minus sign puts the start 140
    // pixels below.
    toggle->toggleOffPos = {0, -kSlideDistance, 0};
    toggle->animationTimeToIn = kSlide;
    toggle->easeToOn = Ease::OutQuad;
    toggle->easeToOff = Ease::OutQuad;
}

// Fades the graphics of `go` in whenever it is switched on. Only for parts whose colours never change
// while shown: the fade brings back the colours they had when first woken.
void FadeIn(GameObject* go) {
    auto* toggle = go->AddComponent<ToggleUI>();
    toggle->activationType = ActivationType::Enable;
    toggle->animateAlpha = true;
    toggle->animationTimeToIn = kSlide;
    toggle->easeToOn = Ease::OutQuad;
}

// Anchor and pivot are both the bottom centre, so a taller panel grows upwards and its lower edge
// stays kBottom above the screen's. The panel is returned switched on; the caller adds its content
// and then switches it off.
Image* ChoicePanel(const std::string& name, Transform* parent, float height, const std::string& title,
                   const std::string& subtitle) {
    Image* panel = UiBuilder::Panel(name, parent);
    Place(&panel->gameObject(), {0.5f, 0}, {kPanelWidth, height}, {0, kBottom}, {0.5f, 0});
    Transform* pt = &panel->transform();
    Centred(Line("Title", pt, title, FontSize::kHeader, true), kPad, kPanelWidth - 2 * kPad, kTitleHeight);
    // Without a subtitle no object is made, and ChoiceContentTop leaves out its height by the same
    // test. The two must agree, or the content would overlap the subtitle or leave a hole.
    if (!subtitle.empty())
        Centred(Line("Subtitle", pt, subtitle, FontSize::kSmall, false, kRegular), kPad + kTitleHeight,
                kPanelWidth - 2 * kPad, kSubtitleHeight);
    SlideIn(&panel->gameObject());
    return panel;
}

// Where the content under the heading starts, from the panel's top: 28 + 72 + 44 + 24 = 168 with a
// subtitle, 124 without.
float ChoiceContentTop(const std::string& subtitle) {
    return kPad + kTitleHeight + (subtitle.empty() ? 0 : kSubtitleHeight) + kGap;
}

// `y` counts down from the parent's top, hence the minus sign in Place. The width has to hold all
// children with the spacing between them; the callers work it out from the same gap they pass as
// `spacing`.
GameObject* Row(const char* name, Transform* parent, float y, float width, float height, float spacing) {
    GameObject* row = GameObject::CreateUI(name, parent);
    Place(row, {0.5f, 1}, {width, height}, {0, -y}, {0.5f, 1});
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = spacing;
    layout->childAlignment = TextAnchor::UpperCenter;
    return row;
}

// The rounded face of a card in a row: a building card or an item tile.
Image* CardFace(Transform* row, const std::string& name, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, row);
    // Only the size matters here: the layout group of the row spreads the cards, so they all start
    // from the same 0, 0.
    At(go, 0, 0, size.x, size.y);
    auto* face = go->AddComponent<Image>();
    face->color = kWell;
    face->cornerRadius = 24;
    face->rimWidth = 3;
    face->rimColor = Palette::kRim;
    return face;
}

// ---- the building offer ----

BuildUI* BuildCard(Transform* row, int index, const LevelScreensSettings& s) {
    // The offsets count down from the card's top: ring 44 to 244, name 260 to 360, divider 368 to
    // 372, description 382 to 510, place 516 to 556. The build button counts from the bottom and
    // starts at h - 76, so it clears the place line only on cards at least 632 high. Moving one
    // part means checking its neighbours.
    const float w = s.buildCardSize.x, h = s.buildCardSize.y;
    Image* back = CardFace(row, "Card" + std::to_string(index), s.buildCardSize);
    GameObject* go = &back->gameObject();
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = back;
    Transform* ct = &go->transform();

    auto* card = go->AddComponent<BuildUI>();
    card->btn = button;
    // The same image is the button's graphic and the rim handed to the card, so a colour change
    // made through either pointer shows on both.
    card->rim = back;
    card->elements = s.elements;
    card->placeTypeNames = s.placeTypeNames;
    card->descriptionDelay = s.descriptionDelay;

    const float ring = 200;
    // A corner radius of half the side turns the box into a circle. The icon's inset of 38 leaves
    // it 200 - 2 * 38 = 124 pixels.
    Image* ringImage = Centred(Box("IconRing", ct, kDeep, ring / 2, 5, Palette::kRim), 44, ring, ring);
    card->iconRing = ringImage;
    Image* icon = Icon("Icon", &ringImage->transform(), "", Palette::kText);
    Stretch(&icon->gameObject(), 38);
    card->icon = icon;

    // The element's own icon on a small token at the top right, so colour is never the only cue.
    const float badge = 72;
    // Placed from the card's width, so that it stays 14 pixels from the right edge and the top
    // whatever size the settings give.
    Image* token =
        At(Box("Element", ct, kDeep, badge / 2, 3, Palette::kRim), w - badge - 14, 14, badge, badge);
    Image* mark = Icon("Icon", &token->transform(), "", Palette::kText);
    Stretch(&mark->gameObject(), 14);
    card->elementBadge = mark;
    // The badge shows and hides with its icon.
    mark->gameObject().SetActive(false);

    const float inner = w - 2 * 20;
    Text* name = Centred(Line("Name", ct, "", FontSize::kBody, true), 260, inner, 100);
    // The name comes later and its length is unknown here, so the text may shrink down to 30 to
    // fit its box. The description and the place line do the same within their own limits.
    name->autoSize = true;
    name->fontSizeMin = 30;
    name->fontSizeMax = FontSize::kBody;
    card->buildName = name;

    Centred(Box("Divider", ct, Palette::kRim, 2), 368, 120, 4);

    Text* description =
        Centred(Line("Description", ct, "", FontSize::kSmall, false, kRegular), 382, inner, 128);
    description->verticalAlignment = TextVAlign::Top;
    description->autoSize = true;
    description->fontSizeMin = 24;
    description->fontSizeMax = 30;
    card->buildDescription = description;

    Text* place = Centred(Line("Place", ct, "", 26, true, Palette::kAccent), 516, inner, 40);
    place->autoSize = true;
    place->fontSizeMin = 20;
    place->fontSizeMax = 26;
    card->placeText = place;

    // The experiment's variant shows a build button on each card; the whole card stays the tap area.
    Button* build = Centred(TextButton("BuildButton", ct, s.buildButtonText), h - 20 - 56, w - 80, 56);
    // These settings leave the button as a picture only: it can't be pressed, its disabled state
    // brings no change of look, and its fill takes no raycasts, so that a tap there reaches the
    // card's own Button.
    build->SetInteractable(false);
    build->transition = Selectable::Transition::None;
    if (Text* label = build->gameObject().GetComponentInChildren<Text>(true))
        label->fontSize = FontSize::kSmall;
    if (auto* fill = build->gameObject().GetComponent<Image>()) fill->raycastTarget = false;
    card->buildButton = &build->gameObject();
    build->gameObject().SetActive(false);
    go->SetActive(false);
    return card;
}

// `host` carries the selector because the panel is switched off at the end: a component on the
// panel would be switched off with it.
BuildSelectorControllerUI* BuildOffer(GameObject* host, Transform* parent, const LevelScreensSettings& s) {
    const float top = ChoiceContentTop(s.buildSubtitle);
    // The panel is as high as its content. With a subtitle and cards 640 high: 168 + 640 + 28 + 8
    // = 844.
    const float height = top + s.buildCardSize.y + kPad + 8;
    Image* panel = ChoicePanel("BuildOffer", parent, height, s.buildTitle, s.buildSubtitle);
    auto* selector = host->AddComponent<BuildSelectorControllerUI>();
    selector->buildSelectionUI = &panel->gameObject();
    const int cards = s.buildCards;
    // One gap fewer than cards: three cards of 320 take 3 * 320 + 2 * 24 = 1008, which fits the
    // panel's 1040. Nothing here shrinks the cards, so a higher count or a wider card in the
    // settings must be checked against the panel.
    const float width = cards * s.buildCardSize.x + (cards - 1) * kCardGap;
    GameObject* row = Row("Cards", &panel->transform(), top, width, s.buildCardSize.y, kCardGap);
    // The list keeps the order of the row, left to right, so entry i is the object named "Card" +
    // i.
    for (int i = 0; i < cards; ++i) selector->buildUIs.push_back(BuildCard(&row->transform(), i, s));

    // The tutorial's accept button stands on its own near the bottom: it is used after the panel closed.
    Button* accept = TextButton("AcceptButton", parent, s.buildButtonText);
    Place(&accept->gameObject(), {0.5f, 0}, {400, 120}, {0, 160}, {0.5f, 0});
    accept->gameObject().SetActive(false);
    selector->acceptBuildButton = accept;
    panel->gameObject().SetActive(false);
    return selector;
}

// ---- the item choice ----

InventoryItemUI* ItemPicture(Transform* parent, float size) {
    // The root gets no size here; the frame and the icon stretch with it, so the caller must place
    // it. `size` only sets the icon's inset and should match that placement: 150 gives 25.5 on
    // each side and an icon of 99.
    GameObject* go = GameObject::CreateUI("Item", parent);
    auto* picture = go->AddComponent<InventoryItemUI>();
    // One rounded well is both the background and, by its rim, the outline.
    Image* frame = Box("Frame", &go->transform(), kDeep, 22, 4, Palette::kRim);
    Stretch(&frame->gameObject());
    Image* icon = Icon("Icon", &go->transform(), "", Color::White());
    Stretch(&icon->gameObject(), size * 0.17f);
    picture->itemBg = frame;
    picture->itemOutline = frame;
    picture->itemIcon = icon;
    return picture;
}

// A glow in the rareness colour behind the item: none for common items, a steady one for rare ones, a
// pulsing one for the two best.
GameObject* RarenessGlow(Transform* parent, int rareness, float size) {
    GameObject* go = GameObject::CreateUI("Vfx" + std::to_string(rareness), parent);
    Place(go, {0.5f, 0.5f}, {size, size});
    // Common items get an empty object instead of null, so that the tile's list has an entry for
    // every rareness and can be indexed by it.
    if (rareness == 0) return go;
    const Color c = Palette::kRareness[rareness];
    // The glow gets stronger with the rareness: alpha 0.5 for 1, 0.65 for 2 and 0.8 for 3.
    Image* glow = Icon("Glow", &go->transform(), "ui/shadow", Color(c.r, c.g, c.b, 0.35f + 0.15f * rareness));
    glow->preserveAspect = false;
    Stretch(&glow->gameObject());
    if (rareness >= 2) {
        auto* pulse = go->AddComponent<GraphicScaleAnimator>();
        pulse->animateOnEnable = true;
        pulse->endless = true;
        // The best rareness beats faster than the second best, 1.1 seconds against 1.6.
        pulse->duration = rareness == 3 ? 1.1f : 1.6f;
        pulse->endScale = 1.1f;
    }
    return go;
}

// Offsets count down from the tile's top: rareness 16 to 56, art 62 to 258, type 266 to 306, stats
// 314 to 534. The take button starts at h - 108, so a tile must be at least 642 high for the stats
// box to end above it. The tile is returned switched off, like the building cards.
InventorySelectionItemUI* ItemTile(Transform* row, int index, const LevelScreensSettings& s) {
    const float w = s.itemTileSize.x, h = s.itemTileSize.y;
    Image* frame = CardFace(row, "Tile" + std::to_string(index), s.itemTileSize);
    // Unlike a building card, the face is no button: the tile is taken with the button at its
    // bottom, so the face lets raycasts pass.
    frame->raycastTarget = false;
    GameObject* go = &frame->gameObject();
    Transform* tt = &go->transform();
    auto* tile = go->AddComponent<InventorySelectionItemUI>();
    tile->frame = frame;
    tile->rarenessNames = s.rarenessNames;
    tile->underlayAlpha = s.underlayAlpha;

    Text* rareness = Centred(Line("Rareness", tt, "", 28, true), 16, w - 24, 40);
    rareness->autoSize = true;
    rareness->fontSizeMin = 20;
    rareness->fontSizeMax = 28;
    tile->rarenessText = rareness;

    // The picture block: underlay, rareness effects, then the item itself.
    const float block = 196, picture = 150;
    GameObject* art = GameObject::CreateUI("Art", tt);
    Place(art, {0.5f, 1}, {block, block}, {0, -62}, {0.5f, 1});
    // The underlay tints the top of the tile in the rareness colour.
    Image* underlay = Box("Underlay", tt, Color::Clear(), 24);
    // The inset of 3 is the width of the face's rim, which stays visible around the band. The band
    // ends at 3 + 266 = 269, just under the top of the type line.
    At(underlay, 3, 3, w - 6, 62 + block + 8);
    // The band is made after the rareness line and the art, so it would be drawn over them; moving
    // it to the first place among its siblings puts it behind both.
    tile->underlay = underlay;
    // No sprites per rareness: a plain rounded band, tinted (the tile swaps sprites only when given some).
    underlay->transform().SetAsFirstSibling();
    // The index in the list is the rareness, so the order of this loop matters. Each effect is 196
    // + 40 = 236 wide and reaches 20 pixels past the art block on every side. All start switched
    // off.
    for (int r = 0; r < 4; ++r) {
        GameObject* vfx = RarenessGlow(&art->transform(), r, block + 40);
        vfx->SetActive(false);
        tile->rarenessVfx.emplace_back(vfx);
    }
    // Made after the effects in the same parent, so the item is drawn over its glow.
    InventoryItemUI* item = ItemPicture(&art->transform(), picture);
    Place(&item->gameObject(), {0.5f, 0.5f}, {picture, picture});
    tile->itemUI = item;

    // What the item is worn as, under its picture.
    Text* type = Centred(Line("Type", tt, "", FontSize::kSmall, true, kRegular), 62 + block + 8, w - 24, 40);
    type->autoSize = true;
    type->fontSizeMin = 22;
    type->fontSizeMax = FontSize::kSmall;
    tile->typeText = type;
    for (const ItemTypeName& n : s.itemTypeNames) tile->typeNames.emplace_back(n.type, n.name);

    // The stat lines, their symbols as big as the numbers.
    Text* stats = At(Line("Stats", tt, "", 36, true), 30, 62 + block + 56, w - 40, 5 * 44);
    stats->alignment = TextAlign::Left;
    stats->verticalAlignment = TextVAlign::Top;
    // Without wrapping a stat keeps to its own line however long it is; the box is 5 * 44 = 220
    // high.
    stats->wrap = false;
    stats->lineSpacing = 1.0f;
    stats->spriteTable = s.statSprites;
    tile->statsText = stats;

    Button* take = Centred(TextButton("EquipButton", tt, s.takeText), h - 24 - 84, w - 44, 84);
    if (Text* label = take->gameObject().GetComponentInChildren<Text>(true))
        label->fontSize = FontSize::kBody;
    tile->equipButton = take;

    // What a taken tile shows instead of the item and its button.
    GameObject* taken = GameObject::CreateUI("Taken", tt);
    // Covers the whole tile so that its parts can use the tile's own offsets. The check mark
    // shares the centre of the item's picture (62 + 50 + 48 = 160 from the top) and the label
    // takes the box of the take button, so these have to move together.
    Stretch(taken);
    Image* check = Icon("Check", &taken->transform(), "check-mark", Palette::kPositive);
    Place(&check->gameObject(), {0.5f, 1}, {96, 96}, {0, -(62 + (block - 96) / 2)}, {0.5f, 1});
    Centred(Line("Label", &taken->transform(), s.takenText, FontSize::kBody, true, kRegular), h - 24 - 84,
            w - 44, 84);
    taken->SetActive(false);
    tile->takenMark = taken;
    go->SetActive(false);
    return tile;
}

// Built like BuildOffer, with the selector on `host` and the panel switched off last, but the
// panel also holds a done button under the tiles.
ItemSelectorControllerUI* ItemChoice(GameObject* host, Transform* parent, const LevelScreensSettings& s) {
    const float top = ChoiceContentTop(s.itemSubtitle);
    // The sum follows the panel downwards: heading, tiles, gap, done button, padding. With a
    // subtitle and tiles 680 high it is 168 + 680 + 24 + 104 + 28 = 1004.
    const float height = top + s.itemTileSize.y + kGap + kDoneHeight + kPad;
    Image* panel = ChoicePanel("ItemChoice", parent, height, s.itemTitle, s.itemSubtitle);
    auto* selector = host->AddComponent<ItemSelectorControllerUI>();
    selector->buildSelectionUI = &panel->transform();
    const int tiles = s.itemTiles;
    // Four tiles of 240 take 4 * 240 + 3 * 16 = 1008 of the panel's 1040.
    const float width = tiles * s.itemTileSize.x + (tiles - 1) * kTileGap;
    GameObject* row = Row("Tiles", &panel->transform(), top, width, s.itemTileSize.y, kTileGap);
    for (int i = 0; i < tiles; ++i) selector->itemUIs.push_back(ItemTile(&row->transform(), i, s));

    Button* done = Centred(TextButton("DoneButton", &panel->transform(), s.doneText, Palette::kRim),
                           top + s.itemTileSize.y + kGap, 400, kDoneHeight);
    selector->doneButton = done;
    panel->gameObject().SetActive(false);
    return selector;
}

// ---- the end screens ----

// Both end panels hang from the same row of the canvas: the level's chest takes rows of their middle
// (content/LevelChest.cpp), from the player level's bar to the chest's tap hint.
constexpr float kEndPanelTop = 440;
constexpr float kEndPanelHeight = 1320;
constexpr float kChestRowsTop = 575;  // of the panel: the chest's rows, 1015 to 1410 on the canvas
constexpr float kChestRowsHeight = 395;
// The chest's rows end at 575 + 395 = 970 of the panel. The summary takes 975 to 1085 and the
// buttons start at 1152, so the summary has about 67 pixels to grow.
constexpr float kSummaryTop = 975;  // under the chest's tap hint

// Hung by its top edge, so a change of height moves only the bottom and the chest's rows stay
// where they are on the canvas. The panel itself is left switched on: the screen above it is what
// gets toggled, and the slide starts when the panel is enabled through it.
Image* EndPanel(GameObject* screen, float height) {
    Image* panel = UiBuilder::Panel("Panel", &screen->transform());
    Place(&panel->gameObject(), {0.5f, 1}, {880, height}, {0, -kEndPanelTop}, {0.5f, 1});
    SlideIn(&panel->gameObject());
    return panel;
}

GameObject* EndScreen(const char* name, Transform* parent) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Stretch(go);
    go->AddComponent<Backdrop>();
    return go;
}

struct EndButton {
    const char* name;
    // A reference, not a copy: an entry must not outlive its string. The rows below are made from
    // strings of the settings and used up within the call.
    const std::string& label;
    float width;
    bool primary;
};

// A row of buttons across the bottom of an end panel, `y` from its top, in the order given.
std::vector<Button*> ButtonRow(Transform* panel, float y, std::initializer_list<EndButton> buttons) {
    float width = 0;
    for (const EndButton& b : buttons) width += b.width;
    // Needs at least one button: size() is unsigned, so the count of gaps would wrap round for an
    // empty list.
    width += kEndButtonGap * static_cast<float>(buttons.size() - 1);
    // `x` is the left edge of the next button, starting half the row left of the panel's centre.
    // After a win the widths 220, 270 and 270 with two gaps make 800, so x starts at -400 and the
    // centres fall at -290, -25 and 265.
    float x = -width / 2;
    std::vector<Button*> all;
    for (const EndButton& b : buttons) {
        Button* button = TextButton(b.name, panel, b.label, b.primary ? Palette::kAccent : Palette::kRim);
        Place(&button->gameObject(), {0.5f, 1}, {b.width, kEndButtonHeight}, {x + b.width / 2, -y},
              {0.5f, 1});
        // The labels come from the settings while the widths are fixed, so a long label shrinks,
        // down to 28.
        if (Text* label = button->gameObject().GetComponentInChildren<Text>(true)) {
            label->autoSize = true;
            label->fontSizeMin = 28;
            label->fontSizeMax = FontSize::kBody;
        }
        all.push_back(button);
        x += b.width + kEndButtonGap;
    }
    return all;
}

// The screen's ways out: continue (to the menu), play again and, after a win, the next level.
EndScreenButtons* WaysOut(GameObject* screen, EndUI* ui, Transform* panel, float y,
                          const LevelScreensSettings& s, bool won) {
    auto* ways = screen->AddComponent<EndScreenButtons>();
    ways->screen = ui;
    ways->continueText = s.continueText;
    ways->menuText = s.menuText;
    // Each end screen gets an energy controller of its own, pointed at the shared settings
    // instance.
    ways->energy = screen->AddComponent<EnergyController>();
    ways->energy->settings = EnergySettings::inst();
    // The pointers below are taken by position, so the order is fixed: continue, play again, then
    // the next level after a win. The last button is the primary one in both rows.
    std::vector<Button*> row = won ? ButtonRow(panel, y,
                                               {{kContinueButtonName, s.menuText, 220, false},
                                                {"PlayAgainButton", s.playAgainText, 270, false},
                                                {"NextLevelButton", s.nextLevelText, 270, true}})
                                   : ButtonRow(panel, y,
                                               {{kContinueButtonName, s.menuText, 300, false},
                                                {"PlayAgainButton", s.playAgainText, 420, true}});
    ways->continueButton = row[0];
    ways->playAgain = row[1];
    // There is no next level after a loss; readers of this pointer must expect null.
    ways->nextLevel = won ? row[2] : nullptr;
    ui->continueBtn = row[0];
    return ways;
}

// How far the run went, over the buttons: the loop reached and the location's top score.
EndScreenSummary* Summary(GameObject* screen, Transform* panel, float y, const LevelScreensSettings& s) {
    auto* summary = screen->AddComponent<EndScreenSummary>();
    // Both lines are made empty and get their words from the formats below. With y = 975 the first
    // takes 975 to 1035 and the second 1037 to 1085.
    summary->reached = Centred(Line("LoopReached", panel, "", FontSize::kBody, true), y, 800, 60);
    summary->topScore = Centred(Line("TopScore", panel, "", FontSize::kSmall, true, kGold), y + 62, 800, 48);
    summary->reachedFormat = s.loopReachedText;
    summary->topScoreFormat = s.topScoreText;
    summary->newRecordFormat = s.newRecordText;
    return summary;
}

// Returns the screen's controller and also writes the chest slot and the three buttons into `out`.
// The parts are made from back to front, glow, ring and then medal, as later siblings are drawn on
// top.
WinUI* Win(Transform* parent, const LevelScreensSettings& s, LevelScreens& out) {
    constexpr float kHeight = kEndPanelHeight;
    GameObject* go = EndScreen("Win", parent);
    Image* panel = EndPanel(go, kHeight);
    Transform* pt = &panel->transform();
    auto* win = go->AddComponent<WinUI>();

    // The medal in its glow; the glow and the ring around it are the screen's effects.
    constexpr float kMedalY = 190;  // the medal's centre from the panel's top
    GameObject* glow = GameObject::CreateUI("Glow", pt);
    // Centred on the medal and 440 wide, so the glow reaches from 30 pixels above the panel's top
    // edge down to 410, behind the title.
    Place(glow, {0.5f, 1}, {440, 440}, {0, -kMedalY});
    Image* soft = Icon("Soft", &glow->transform(), "ui/shadow", Color(kGold.r, kGold.g, kGold.b, 0.4f));
    soft->preserveAspect = false;
    Stretch(&soft->gameObject());
    auto* breathe = glow->AddComponent<GraphicScaleAnimator>();
    breathe->animateOnEnable = true;
    breathe->endless = true;
    breathe->duration = 2.0f;
    breathe->endScale = 1.1f;
    GameObject* ring = GameObject::CreateUI("Ring", pt);
    Place(ring, {0.5f, 1}, {280, 280}, {0, -kMedalY});
    Stretch(
        &Icon("Ring", &ring->transform(), "ui/ring", Color(kGold.r, kGold.g, kGold.b, 0.75f))->gameObject());
    auto* pulse = ring->AddComponent<GraphicScaleAnimator>();
    pulse->animateOnEnable = true;
    pulse->endless = true;
    // Shorter and smaller than the glow's beat of 2 seconds, so the two drift in and out of step.
    pulse->duration = 1.2f;
    pulse->endScale = 1.06f;
    win->effects = {glow, ring};
    Place(&Icon("Medal", pt, "star-medal", kGold)->gameObject(), {0.5f, 1}, {170, 170}, {0, -kMedalY});

    Centred(Line("Title", pt, s.winTitle, FontSize::kTitle, true, kGold), 360, 800, 96);
    // Leaving the text out moves nothing else, as the parts have fixed offsets. The box ends at
    // 460 + 110 = 570, just above the chest's rows at 575, so there is no room to make it higher.
    if (!s.winText.empty()) {
        Text* body = Centred(Line("Text", pt, s.winText, FontSize::kBody, false, kRegular), 460, 760, 110);
        body->verticalAlignment = TextVAlign::Top;
    }
    // The middle is the chest's.
    GameObject* slot = GameObject::CreateUI("ChestSlot", pt);
    Place(slot, {0.5f, 1}, {860, kChestRowsHeight}, {0, -kChestRowsTop}, {0.5f, 1});
    out.chestSlot = slot;
    Summary(go, pt, kSummaryTop, s);
    // Measured from the panel's bottom: 1320 - 48 - 120 = 1152 leaves 48 pixels under the buttons.
    EndScreenButtons* ways = WaysOut(go, win, pt, kHeight - 48 - kEndButtonHeight, s, true);
    out.winContinue = ways->continueButton;
    out.winPlayAgain = ways->playAgain;
    out.winNext = ways->nextLevel;
    go->AddComponent<ContinueAfterEntrance>()->screen = win;
    FadeIn(go);
    // Switched off last, once the components and their pointers are in place.
    go->SetActive(false);
    return win;
}

// The same frame as Win, with the same chest rows, summary and button height, but without effects
// or a next level button. Above the chest the token takes 50 to 270, the title 300 to 396 and the
// text 410 to 560.
LoseUI* Lose(Transform* parent, const LevelScreensSettings& s, LevelScreens& out) {
    constexpr float kHeight = kEndPanelHeight;
    GameObject* go = EndScreen("Lose", parent);
    Image* panel = EndPanel(go, kHeight);
    Transform* pt = &panel->transform();
    auto* lose = go->AddComponent<LoseUI>();
    Image* token = Centred(Box("Token", pt, kDeep, 110, 5, Palette::kNegative), 50, 220, 220);
    Stretch(&Icon("Icon", &token->transform(), "tombstone", Palette::kNegative)->gameObject(), 44);
    Centred(Line("Title", pt, s.loseTitle, FontSize::kTitle, true, Palette::kNegative), 300, 800, 96);
    if (!s.loseText.empty()) {
        Text* body = Centred(Line("Text", pt, s.loseText, FontSize::kBody, false, kRegular), 410, 760, 150);
        body->verticalAlignment = TextVAlign::Top;
    }
    GameObject* slot = GameObject::CreateUI("ChestSlot", pt);
    Place(slot, {0.5f, 1}, {860, kChestRowsHeight}, {0, -kChestRowsTop}, {0.5f, 1});
    out.loseChestSlot = slot;
    Summary(go, pt, kSummaryTop, s);
    EndScreenButtons* ways = WaysOut(go, lose, pt, kHeight - 48 - kEndButtonHeight, s, false);
    out.loseContinue = ways->continueButton;
    out.losePlayAgain = ways->playAgain;
    go->AddComponent<ContinueAfterEntrance>()->screen = lose;
    FadeIn(go);
    go->SetActive(false);
    return lose;
}

// Stays switched on all the time, unlike the panels: it is hidden by having no words and a font
// size of 0. LevelUI gets the animator and the list of words.
TextAnimator* Perfect(Transform* parent, const LevelScreensSettings& s) {
    Text* text = Line("Perfect", parent, "", s.perfectSize, true, kGold);
    // The box is 1.6 times the font size high, which leaves room for the peak of the burst at 1.2
    // times.
    Place(&text->gameObject(), {0.5f, 0.5f}, {1000, s.perfectSize * 1.6f}, {0, 80});
    text->wrap = false;
    // The steps below start from nothing and return to it: with a perfectSize of 100 the font goes
    // 0, 120, 100 and back to 0.
    text->fontSize = 0;
    // Hidden, a burst, a moment still, gone.
    return SizePop(text, BeginStateType::AsFirst,
                   {{0.01f, 0},
                    {0.18f, s.perfectSize * 1.2f, Ease::OutQuad},
                    {0.12f, s.perfectSize, Ease::InOutQuad, 0.7f},
                    {0.2f, 0, Ease::InQuad}});
}

}  // namespace

// With a parent the screens become a nested canvas filling it; without one the root is a canvas of
// its own.
LevelScreens Build(const LevelScreensSettings& s, Transform* parent, int sortingOrder) {
    // Lives until the function returns, so it spans the creation of every object and the setting
    // of all pointers. Keep it ahead of the first object.
    ActivationBatch batch;
    LevelScreens out;
    GameObject* root = GameObject::CreateUI("Screens", parent);
    if (parent) Stretch(root);
    out.canvas = root->AddComponent<Canvas>();
    out.canvas->sortingOrder = sortingOrder;
    // A nested canvas follows its parent's order unless it overrides it, so without this
    // sortingOrder would have no effect there.
    out.canvas->overrideSorting = parent != nullptr;
    Transform* rt = &root->transform();

    // Made as the first child, so the shade lies behind everything else on this canvas.
    GameObject* shade = GameObject::CreateUI("Shade", rt);
    Stretch(shade);
    shade->AddComponent<Backdrop>();
    FadeIn(shade);
    out.blur = root->AddComponent<BlurControllerUI>();
    out.blur->fadeBg = shade;

    TextAnimator* perfect = Perfect(rt, s);
    // Each function adds its selector to the root and its panel under it. The order of these calls
    // is also the drawing order: the end screens cover the choice panels, and those cover the
    // burst text.
    out.buildSelector = BuildOffer(root, rt, s);
    out.itemSelector = ItemChoice(root, rt, s);
    out.win = Win(rt, s, out);
    out.lose = Lose(rt, s, out);
    // On the root because both screens start switched off, and whatever turns them on has to be
    // running already.
    out.endscreen = root->AddComponent<EndscreenController>();
    out.endscreen->winUI = out.win;
    out.endscreen->loseUI = out.lose;

    // Comes after the parts it points to: it needs the burst text and both selectors to exist.
    out.levelUI = root->AddComponent<LevelUI>();
    out.levelUI->perfectText = perfect;
    out.levelUI->perfectTexts = s.perfectTexts;
    out.levelUI->buildSelectorUI = out.buildSelector;
    out.levelUI->itemSelectorUI = out.itemSelector;
    shade->SetActive(false);
    return out;
}

}  // namespace lw::LevelScreensBuilder
