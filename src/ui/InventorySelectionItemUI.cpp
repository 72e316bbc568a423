/*
 * Fills one tile of the item choice and wires its button. Setup stores the item, drops old click
 * handlers, redraws each part that is present and writes the stat comparison, which StatsText
 * builds from a table of lines. SetCallback adds a further handler and must come after Setup,
 * which clears them. SetTaken empties the look but keeps the stored item. OnDisable drops the
 * click handlers too, so a tile that was switched off needs Setup again before its button does
 * anything.
 */
#include "ui/InventorySelectionItemUI.h"

#include <cmath>
#include <cstdio>

#include "combat/ColorSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/Haptics.h"
#include "ui/InventoryItemUI.h"

namespace lw {

namespace {

// The pieces a line is made of. The sprite piece is left open so that the colour attribute that follows
// tints the symbol too.
constexpr const char* kColorAttr = "color=#";
constexpr const char* kClose = ">";
constexpr const char* kValueNew = "<{0}>+{1}";        // colour, value
constexpr const char* kValueCompare = "<{0}>{1}{2}";  // colour, sign, difference

// One row of the stats text. Whether it appears and which sign it gets is decided on `raw`, while
// the printed number comes from `value`; a dodge of 0.25 is compared as 0.25 and printed as 25.
struct StatLine {
    const char* sprite;
    float (*value)(const Stats&);  // as shown
    float (*raw)(const Stats&);    // as compared
    bool lineBreak;
};

float Damage(const Stats& s) {
    return static_cast<float>(s.baseAttackDamage);
}
float Hp(const Stats& s) {
    return static_cast<float>(s.maxHp);
}
float Armor(const Stats& s) {
    return s.armor;
}
float Dodge(const Stats& s) {
    return s.dodge;
}
float DodgePercent(const Stats& s) {
    return s.dodge * 100;
}
float Regen(const Stats& s) {
    return static_cast<float>(s.regenHp);
}

// The order here is the order on the tile. Regen comes last and adds no line break.
constexpr StatLine kLines[] = {
    {"<sprite=1 ", Damage, Damage, true},  {"<sprite=4 ", Hp, Hp, true},
    {"<sprite=2 ", Armor, Armor, true},    {"<sprite=3 ", DodgePercent, Dodge, true},
    {"  <sprite=0 ", Regen, Regen, false},
};

// Fills "{0}", "{1}", ... of `pattern` with `args` in order.
std::string Fill(const char* pattern, std::initializer_list<std::string> args) {
    std::string out;
    for (const char* p = pattern; *p; ++p) {
        // The tests run left to right and stop at the terminating zero, so a brace at the end of
        // the pattern does not read past it. An index without an argument adds nothing.
        if (p[0] == '{' && p[1] >= '0' && p[1] <= '9' && p[2] == '}') {
            size_t index = static_cast<size_t>(p[1] - '0');
            if (index < args.size()) out += *(args.begin() + index);
            p += 2;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

std::string InventorySelectionItemUI::Hex(Color c) {
    auto byte = [](float v) {
        // Clamping keeps each channel at two hex digits, so the result is eight characters long;
        // 0.5 becomes lround(127.5) = 128, written 80.
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<int>(std::lround(v * 255));
    };
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

std::string InventorySelectionItemUI::Number(float value) {
    char buf[32];
    // Seven digits hide the rounding of float products: 0.15f * 100 lies slightly above 15 and
    // still prints as "15".
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return buf;
}

std::string InventorySelectionItemUI::StatsText(const InventoryItemInfo& item,
                                                const InventoryItemInfo* equiped,
                                                const ColorSettings& colors) {
    std::string out;
    for (const StatLine& line : kLines) {
        const float raw = line.raw(item.stats);
        if (!equiped) {
            // With nothing worn, a stat the item does not give gets no line.
            if (raw <= 0) continue;
            const std::string color = kColorAttr + Hex(colors.positiveText);
            // The colour attribute is used twice: first to finish the sprite tag left open in the
            // table, then as a tag of its own for the number.
            out += line.sprite + color + kClose;
            out += Fill(kValueNew, {color, Number(line.value(item.stats))});
        } else {
            const float wornRaw = line.raw(equiped->stats);
            // One side having the stat is enough for a line, so a loss shows as well: 0 against a
            // worn 5 reads "-5".
            if (raw <= 0 && wornRaw <= 0) continue;
            Color c = colors.regularText;
            // Equal stats keep this sign and the regular colour, which reads "~0".
            const char* sign = "~";
            if (raw > wornRaw)
                c = colors.positiveText, sign = "+";
            else if (raw < wornRaw)
                c = colors.negativeText, sign = "-";
            const std::string color = kColorAttr + Hex(c);
            // The sign is already chosen, so only the size of the difference is needed; 12 against
            // 15 gives "-" and 3.
            const float difference = std::fabs(line.value(item.stats) - line.value(equiped->stats));
            out += line.sprite + color + kClose;
            out += Fill(kValueCompare, {color, sign, Number(difference)});
        }
        if (line.lineBreak) out += '\n';
    }
    return out;
}

void InventorySelectionItemUI::Setup(const std::shared_ptr<InventoryItemInfo>& itemInfo,
                                     const InventoryItemInfo* equipedItemInfo, ItemAction action) {
    _itemInfo = itemInfo;
    // Tiles are set up again after each pick; handlers left from the last round would run the
    // action more than once per click.
    if (equipButton) equipButton->onClick.RemoveAll();
    // A null item is drawn with the look of rareness 0, but without a type caption or stats.
    const int rareness = itemInfo ? itemInfo->rareness : 0;
    ShowRarenessVfx(rareness);
    const ColorSettings* colors = ColorSettings::inst();
    if (underlay) {
        // A rareness outside the list keeps the sprite the underlay had; the colour below is set
        // regardless.
        if (rareness >= 0 && rareness < static_cast<int>(underlays.size()))
            underlay->SetSprite(underlays[static_cast<size_t>(rareness)]);
        if (colors) {
            Color c = colors->Rareness(rareness, colors->fullOutline);
            c.a *= underlayAlpha;
            underlay->color = c;
        }
    }
    if (frame && colors) frame->rimColor = colors->Rareness(rareness, colors->fullOutline);
    if (rarenessText) {
        rarenessText->gameObject().SetActive(true);
        rarenessText->SetText(rareness >= 0 && rareness < static_cast<int>(rarenessNames.size())
                                  ? rarenessNames[static_cast<size_t>(rareness)]
                                  : std::string());
        if (colors) rarenessText->color = colors->Rareness(rareness, colors->fullOutline);
    }
    if (typeText) {
        std::string name;
        // If a type is listed twice the later entry wins; with no match the name stays empty and
        // the caption is hidden.
        for (const auto& [type, text] : typeNames)
            if (itemInfo && type == itemInfo->itemType) name = text;
        typeText->gameObject().SetActive(!name.empty());
        typeText->SetText(name);
    }
    // This and the button lines below undo SetTaken, which may have swapped the button for the
    // mark.
    if (takenMark) takenMark->SetActive(false);
    if (equipButton) {
        equipButton->gameObject().SetActive(true);
        equipButton->SetInteractable(true);
    }
    if (itemUI && itemInfo) itemUI->SetupUI(*itemInfo);
    if (statsText) {
        // Cleared first, so that no old stats remain when the item or the colours are missing.
        statsText->SetText("");
        if (itemInfo && colors) statsText->SetText(StatsText(*itemInfo, equipedItemInfo, *colors));
    }
    if (equipButton && action) {
        // The handler keeps its own share of the item, so it passes this one even if _itemInfo
        // changes later.
        std::shared_ptr<InventoryItemInfo> item = itemInfo;
        equipButton->onClick.Add([action, item] {
            Haptics::Selection();
            action(item);
        });
    }
}

void InventorySelectionItemUI::SetCallback(ItemAction action) {
    if (!equipButton || !action) return;
    // Unlike the handler in Setup, this one reads _itemInfo at the moment of the click.
    equipButton->onClick.Add([this, action] { action(_itemInfo); });
}

void InventorySelectionItemUI::SetTaken() {
    // Only the effect matching the stored item is switched off; a tile that was never given an
    // item has none to look up.
    if (_itemInfo) {
        const int r = _itemInfo->rareness;
        if (r >= 0 && r < static_cast<int>(rarenessVfx.size()))
            if (GameObject* vfx = rarenessVfx[static_cast<size_t>(r)].get()) vfx->SetActive(false);
    }
    if (equipButton) equipButton->SetInteractable(false);
    if (itemUI) itemUI->EmptyUI();
    if (statsText) statsText->SetText("");
    // The rest of the look goes quiet with it.
    const ColorSettings* colors = ColorSettings::inst();
    if (frame && colors) frame->rimColor = colors->emptyOutline;
    // Only the alpha is cleared; Setup writes the whole colour again when ColorSettings is there.
    if (underlay) underlay->color.a = 0;
    if (rarenessText) rarenessText->gameObject().SetActive(false);
    if (typeText) typeText->gameObject().SetActive(false);
    // The mark takes the button's place; without a mark the button stays visible but cannot be
    // pressed.
    if (takenMark) {
        takenMark->SetActive(true);
        if (equipButton) equipButton->gameObject().SetActive(false);
    }
}

void InventorySelectionItemUI::ShowRarenessVfx(int rareness) {
    // All effects go off first, so a reused tile does not keep the one of its previous item. A
    // rareness outside the list leaves them all off.
    for (const Ref<GameObject>& vfx : rarenessVfx)
        if (GameObject* go = vfx.get()) go->SetActive(false);
    if (rareness >= 0 && rareness < static_cast<int>(rarenessVfx.size()))
        if (GameObject* go = rarenessVfx[static_cast<size_t>(rareness)].get()) go->SetActive(true);
}

void InventorySelectionItemUI::OnDisable() {
    if (equipButton) equipButton->onClick.RemoveAll();
}

}  // namespace lw
