/*
 * Writes coin and crystal totals to the save document first and lets the labels catch up
 * afterwards. Adding and removing both end in SetCoins or SetCrystals, which store the new total
 * and hand the old and new numbers to Show; Show waits if asked, then sets the label or has Count
 * run it. Without a loaded save document, changes are dropped and labels stay as they are.
 */
#include "meta/CoinController.h"

#include <memory>
#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "save/SLS.h"
#include "util/InvokeExtensions.h"

namespace lw {

void CoinController::Start() {
    ShowStored();
    // Registered with this as the key, which OnDestroy uses to take the handler off again.
    GameC::onMenuLoad.Add([this] { ShowStored(); }, this);
}

void CoinController::OnDestroy() {
    GameC::onMenuLoad.RemoveByKey(this);
}

void CoinController::ShowStored() {
    const SaveLoadData* data = SLS::TryData();
    if (!data) return;
    SetCoinCount(data->Game.Coins.Value());
    SetCrystalCount(data->Game.Crystals.Value());
    SetLevel();
}

void CoinController::SetCoinCount(int count) {
    if (coinsCount) coinsCount->SetText(std::to_string(count));
}

void CoinController::SetCrystalCount(int count) {
    if (crystalCount) crystalCount->SetText(std::to_string(count));
}

void CoinController::SetLevel() {
    const SaveLoadData* data = SLS::TryData();
    if (!data) return;
    if (levelCount) levelCount->SetText(std::to_string(data->Game.PlayerLevel.Value()));
    // PlayerXp goes to the slider unscaled, so the slider's range has to be in the same units.
    if (levelSlider) levelSlider->SetValue(data->Game.PlayerXp.Value());
}

void CoinController::Count(Text* label, int from, int to) {
    if (!label) return;
    // The tween's getter and setter share this number, which has to outlive the call; the label is
    // only written, never read back.
    auto shown = std::make_shared<int>(from);
    Tweens::To([shown] { return *shown; },
               [shown, label](int v) {
                   *shown = v;
                   label->SetText(std::to_string(v));
               },
               to, coinCountTime)
        .SetTarget(label);
}

// Both numbers are fixed when the change is made, so a delayed label shows the total of its own
// change, even if another change has been stored since.
void CoinController::Show(Text* label, int from, int to, float delay, bool animate) {
    // The label can disappear during the delay, so it is looked up again when the timer fires.
    Ref<Text> ref(label);
    auto show = [this, ref, from, to, animate] {
        Text* l = ref.get();
        if (!l) return;
        if (animate)
            Count(l, from, to);
        else
            l->SetText(std::to_string(to));
    };
    if (delay > 0)
        InvokeExtensions::Invoke(this, delay, show);
    else
        show();
}

// The old total has to be read before the write, as the count starts from it. With 100 coins,
// SetCoins(150, 1, true) stores 150 now and counts the label from 100 to 150 a second later.
void CoinController::SetCoins(int amount, float delay, bool animate) {
    SaveLoadData* data = SLS::TryData();
    if (!data) return;
    const int old = data->Game.Coins.Value();
    data->Game.Coins.SetValue(amount);
    Show(coinsCount, old, amount, delay, animate);
}

void CoinController::AddCoins(int amount, float delay, bool animate) {
    if (const SaveLoadData* data = SLS::TryData())
        SetCoins(data->Game.Coins.Value() + amount, delay, animate);
}

// No floor at zero: removing 50 from 30 stores -20.
void CoinController::RemoveCoins(int amount, float delay, bool animate) {
    if (const SaveLoadData* data = SLS::TryData())
        SetCoins(data->Game.Coins.Value() - amount, delay, animate);
}

void CoinController::SetCrystals(int amount, float delay, bool animate) {
    SaveLoadData* data = SLS::TryData();
    if (!data) return;
    const int old = data->Game.Crystals.Value();
    data->Game.Crystals.SetValue(amount);
    Show(crystalCount, old, amount, delay, animate);
}

void CoinController::AddCrystals(int amount, float delay, bool animate) {
    if (const SaveLoadData* data = SLS::TryData())
        SetCrystals(data->Game.Crystals.Value() + amount, delay, animate);
}

void CoinController::RemoveCrystals(int amount, float delay, bool animate) {
    if (const SaveLoadData* data = SLS::TryData())
        SetCrystals(data->Game.Crystals.Value() - amount, delay, animate);
}

}  // namespace lw
