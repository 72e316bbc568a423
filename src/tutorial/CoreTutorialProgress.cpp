#include "tutorial/CoreTutorialProgress.h"

#include "game/GameC.h"
#include "save/SLS.h"

namespace lw {

namespace {
// The key of the armed listener; the game controller removes every listener when it goes.
constexpr char kStepKey = 0;
}  // namespace

void CoreTutorialProgress::MoveOnWhenLeft(bool lastLevel, std::function<void()> afterwards) {
    Disarm();
    GameC::onLevelUnload.AddOnce(
        [lastLevel, afterwards = std::move(afterwards)] {
            MoveOn(lastLevel);
            if (afterwards) afterwards();
        },
        &kStepKey);
}

void CoreTutorialProgress::Disarm() {
    GameC::onLevelUnload.RemoveByKey(&kStepKey);
}

void CoreTutorialProgress::MoveOn(bool lastLevel) {
    SaveLoadData* data = SLS::TryData();
    if (!data || !data->FTUE.CoreFTUE.Value()) return;
    auto& ftue = data->FTUE;
    ftue.CoreIndexFTUE.SetValue(ftue.CoreIndexFTUE.Value() + 1);
    if (lastLevel) ftue.CoreFTUE.SetValue(false);
}

}  // namespace lw
