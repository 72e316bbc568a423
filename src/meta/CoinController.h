#pragma once
// The one place that changes the coin and crystal totals (Game.Coins, Game.Crystals) and shows them in
// the menu's top bar, with the player level and its progress. A change is stored at once; its label can
// follow later (a delay) and count up or down to the new total (animate). Every menu load shows the
// stored totals again, so a change made elsewhere is shown by then at the latest.
//
// Totals may go negative: callers check before they spend.

#include "engine/core/MonoSingleton.h"

namespace lw {

class Slider;
class Text;

class CoinController : public MonoSingleton<CoinController> {
public:
    Text* coinsCount = nullptr;
    float coinCountTime = 0.5f;
    Text* crystalCount = nullptr;
    Text* levelCount = nullptr;
    Slider* levelSlider = nullptr;

    void AddCoins(int amount, float delay, bool animate);
    void RemoveCoins(int amount, float delay, bool animate);
    void SetCoins(int amount, float delay, bool animate);
    void AddCrystals(int amount, float delay, bool animate);
    void RemoveCrystals(int amount, float delay, bool animate);
    void SetCrystals(int amount, float delay, bool animate);
    void SetCoinCount(int count);
    void SetCrystalCount(int count);
    void SetLevel();
    // All labels from the stored totals, at once.
    void ShowStored();

    void Start() override;
    void OnDestroy() override;

private:
    // Shows `to` on `label` after `delay` seconds, counting from `from` when `animate`.
    void Show(Text* label, int from, int to, float delay, bool animate);
    void Count(Text* label, int from, int to);
};

}  // namespace lw
