#pragma once
// The built-in player: plays levels unattended for the simulator, the benchmarks and the driver's
// autoplay. While it is on it presses play in the menu, begins every level that waits for the player (a tap
// on the level's touch area, or the play button), and answers the choice screens the level puts up, the
// way a player would: it takes items on the item choice and presses done, picks a card of the building
// offer, then taps one of the highlighted slots. Switched off, the screens wait for a person.
//
// How it chooses is its policy:
//   greedy  items: for every body slot the offered item with the best item score, taken when it beats
//           the worn item's score (nothing worn scores 0). The item score adds up the item's stats, each
//           counted in steps of the loot generator's base value for that stat (damage / baseDamage +
//           hit points / baseHp + armor / baseArmor + dodge / baseDodge + regeneration / baseRegen), so a
//           step of any stat is worth the same.
//           cards: the card with the highest card score, the first such card on a tie. A building that
//           fits no free slot scores 0; one that fits scores 1 plus, if it has a friendly area effect,
//           the number of road tiles its effect would cover from the best free slot of its kind.
//           slots: for a building with a friendly effect the highlighted slot whose effect covers the most
//           road tiles, else (and on a tie) the first highlighted slot in the building system's order.
//   random  items: each offered item taken with probability 1/2; cards: uniform among the cards that fit
//           a free slot (among all when none does); slots: uniform among the highlighted ones.
// Random draws come from the game's seeded random source, in a fixed order (items in offer order, then
// the card, then the slot), so a seeded run answers the same way every time. It looks for the choice
// screens only while the player loop's input sequence runs (from when it is switched on to the first
// sequence's end, and then from each sequence's start to its end).
// In the menu it follows a menu tutorial that runs, pressing the button each step waits for, and presses
// play only once no tutorial runs.
// Told to go on after the end (a windowed watch), it also presses an ended level's continue button once
// that shows, so the run goes from level to level, through the menu, without anyone.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/signal/Signal.h"
#include "powers/InventoryItemType.h"

namespace lw {

class Engine;
class LevelController;
class MenuController;
class NarratorController;
class SlotBuild;
struct BuildPrefab;
struct InventoryItemInfo;
struct LootGenerator;

enum class PlayPolicy { Greedy, Random };

// "greedy" / "random".
const char* PolicyName(PlayPolicy policy);
// Reads a policy name; false for anything else.
bool ParsePolicy(const std::string& name, PlayPolicy& out);

class AutoPlayer {
public:
    explicit AutoPlayer(Engine& engine);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Switched on, it looks at once for a choice that may already be up.
    void SetOn(bool on) {
        on_ = on;
        if (on) choosing_ = true;
    }
    bool on() const { return on_; }
    void SetPolicy(PlayPolicy policy) { policy_ = policy; }
    // Seconds of real time a choice stays on screen before the player answers it (0: at once), so that
    // someone watching a windowed run sees every offer.
    void SetThinkTime(double seconds) { thinkTime_ = seconds; }
    // Whether it presses an ended level's continue button (off: the end screen waits for a person).
    void SetGoesOnAfterTheEnd(bool on) { goesOn_ = on; }
    PlayPolicy policy() const { return policy_; }

    int levelsBegun() const { return levelsBegun_; }
    // Choice screens answered: item choices closed and building cards picked.
    int choicesAnswered() const { return choicesAnswered_; }
    // Items put before it on the item choices it answered.
    int itemsOffered() const { return itemsOffered_; }

    // The greedy scores (see above); `loot` supplies the base values, its defaults when null.
    static float ItemScore(const InventoryItemInfo* item, const LootGenerator* loot);
    // Which items of `offer` the greedy player takes (never a null entry); `worn` names the hero's item of
    // a type, or null.
    static std::vector<bool> GreedyPicks(
        const std::vector<std::shared_ptr<InventoryItemInfo>>& offer,
        const std::function<const InventoryItemInfo*(InventoryItemType)>& worn, const LootGenerator* loot);
    // Road tiles within `build`'s effect reach from `slot`'s tile (0 without a friendly effect).
    static int FriendlyRoadCover(const BuildPrefab* build, const SlotBuild* slot);

private:
    void Frame();
    void BeginLevel();
    void PlayFromMenu();
    bool AnswerNarrator();      // true while a narrator line is up
    bool AnswerMenuTutorial();  // true while a menu tutorial runs
    void AnswerItems();
    void AnswerBuildOffer();
    void AnswerSlot();
    void ContinueAfterTheEnd();

    Engine& engine_;
    ListenerToken hook_;
    bool on_ = false;
    // The level asks for choices only in the player loop's input sequence: between its start and its end
    // the screens are looked at every frame, and not at all the rest of the time.
    bool choosing_ = true;
    PlayPolicy policy_ = PlayPolicy::Greedy;
    // The level the player has tapped, the frame of that tap, and a release still to send.
    Ref<LevelController> begun_;
    uint64_t tapFrame_ = 0;
    bool releasePending_ = false;
    Vector2 tapAt_;
    Ref<MenuController> menu_;
    uint64_t menuSince_ = 0;
    bool playPressed_ = false;  // play is pressed once per menu
    int levelsBegun_ = 0;
    int choicesAnswered_ = 0;
    // The choice being thought about and since when (real time).
    const void* thinking_ = nullptr;
    double thinkingSince_ = 0;
    double thinkTime_ = 0;
    // True once `choice` has been up for the think time times `times`.
    bool Thought(const void* choice, double times = 1);
    bool goesOn_ = false;
    Ref<LevelController> narratorOf_;  // the level the narrator was looked up for
    Ref<NarratorController> narrator_;
    int itemsOffered_ = 0;
};

}  // namespace lw
