/*
 * Turns the hero's loaded stats record into labels and element bars. Data goes one way:
 * UpdateStats has the controller load the stored powers, then the display methods read the record
 * and write to the widgets. UpdateStats leaves the defence label alone, so a caller that needs it
 * calls DisplayDefence too, as the menu-load callback does. Label and slider pointers may be null;
 * each is checked before use.
 */
#include "powers/MenuPlayerStats.h"

#include <memory>
#include <string>

#include "combat/StatsController.h"
#include "combat/StatsSettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "util/NumberFormat.h"

namespace lw {

void MenuPlayerStats::Start() {
    // The hero's settings share their power list with every live copy; the summary loads powers into its
    // own list, never into the settings'.
    if (stats && stats->startingStats && stats->stats.attacks &&
        stats->stats.attacks == stats->startingStats->stats.attacks)
        stats->stats.attacks = std::make_shared<AttackList>(*stats->stats.attacks);
    // Must follow the copy above, because the load changes the list that the record points to.
    UpdateStats();
    if (refreshOnMenuLoad)
        GameC::onMenuLoad.Add(
            [this] {
                UpdateStats();
                DisplayDefence();
            },
            this);
}

void MenuPlayerStats::OnDestroy() {
    GameC::onMenuLoad.RemoveByKey(this);
}

void MenuPlayerStats::UpdateStats() {
    if (!stats) return;
    stats->LoadStored();
    DisplayDamage();
    DisplayElements();
}

// The defence percent loses its fraction here because the sum is whole. With multipliers 10 and
// 20, a base of 10, a defence of 12.7 at level 2 and rareness 1 (12 + 20 + 20) and an attack of 30
// at level 1 and rareness 0 (30 + 10) show 102.
void MenuPlayerStats::DisplayDamage() {
    if (!stats || !attackText) return;
    const Stats& s = stats->stats;
    int total = s.baseAttackDamage;
    if (const DefenceSettings* def = s.defence.get())
        total +=
            static_cast<int>(def->defencePercent) + def->level * levelMulti + def->rareness * rarenessMulti;
    if (s.attacks)
        for (const auto& atk : *s.attacks)
            if (atk) total += atk->damage + atk->level * levelMulti + atk->rareness * rarenessMulti;
    attackText->SetText(std::to_string(total));
}

void MenuPlayerStats::DisplayDefence() {
    if (!stats || !defenceText) return;
    const DefenceSettings* def = stats->stats.defence.get();
    if (!def) {
        defenceText->SetText("0");
        return;
    }
    // Unlike in the attack sum, the fraction stays: 12.7 at level 2 and rareness 1 gives 52.7.
    const float value = def->defencePercent + static_cast<float>(def->level * levelMulti) +
                        static_cast<float>(def->rareness * rarenessMulti);
    defenceText->SetText(GeneralNumber(value));
}

// Null means the element has no bar; DisplayElements passes that on to its add helper, which skips
// it.
Slider* MenuPlayerStats::SliderByElement(Element element) const {
    switch (element) {
        case Element::Fire:
            return fireSlider;
        case Element::Earth:
            return earthSlider;
        case Element::Water:
            return waterSlider;
        default:
            return nullptr;
    }
}

void MenuPlayerStats::DisplayElements() {
    // The bars are summed up in place, so they must start from zero or a second call would count
    // the powers twice. This comes before the check of stats, so without a record the bars are
    // empty.
    for (Slider* s : {fireSlider, earthSlider, waterSlider})
        if (s) s->SetValue(0);
    if (!stats) return;
    const Stats& st = stats->stats;
    auto add = [](Slider* s, float v) {
        if (s) s->SetValue(s->value() + v);
    };
    if (const DefenceSettings* def = st.defence.get()) {
        Slider* s = def->element == Element::Fire    ? fireSlider
                    : def->element == Element::Water ? waterSlider
                                                     : earthSlider;
        add(s, def->defencePercent);
    }
    // Only the damage counts here; level and rareness add nothing to a bar.
    if (st.attacks)
        for (const auto& atk : *st.attacks)
            if (atk) add(SliderByElement(atk->element), static_cast<float>(atk->damage));
}

}  // namespace lw
