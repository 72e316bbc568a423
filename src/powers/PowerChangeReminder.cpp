/*
 * Decides at a menu load whether to start the tutorial, and wires its second step when the first
 * one runs. OnMenuLoad filters early, waits, then asks Due; FindNeededPower later looks the power
 * up again and stores that the reminder has done its work.
 */
#include "powers/PowerChangeReminder.h"

#include "build/BuildElementChecker.h"
#include "engine/ui/Button.h"
#include "game/GameC.h"
#include "powers/PowerUI.h"
#include "save/SLS.h"
#include "util/InvokeExtensions.h"

namespace lw {

void PowerChangeReminder::Start() {
    GameC::onMenuLoad.Add([this] { OnMenuLoad(); }, this);
}

void PowerChangeReminder::OnDestroy() {
    GameC::onMenuLoad.RemoveByKey(this);
    // The override replaces the base method, so the base's own clean-up has to be called here.
    UIFTUEController::OnDestroy();
}

bool PowerChangeReminder::Due() const {
    const SaveLoadData* data = SLS::TryData();
    if (!data || !checker || data->FTUE.EquipFTUE.Value()) return false;
    return !data->Game.PowersChanged.Value() && data->Game.TimesPlayed.Value() >= minPlayedTimes &&
           !checker->CheckElementsSimple() && checker->FindNeededPower();
}

void PowerChangeReminder::OnMenuLoad() {
    const SaveLoadData* data = SLS::TryData();
    if (!data || data->FTUE.EquipFTUE.Value()) return;
    // Due is asked after the delay, not before, since its element check needs the settled list.
    InvokeExtensions::Invoke(this, delayFrames, [this] {
        if (Due() && ReadyToShow()) Show();  // not over a menu tutorial that runs
    });
}

void PowerChangeReminder::FindNeededPower() {
    PowerUI* entry = checker ? checker->FindNeededPower() : nullptr;
    if (!entry || !entry->button || parts.size() < 2) {
        // Ends the tutorial without setting PowersChanged, so a later menu load may try again.
        OnDone();
        return;
    }
    parts[1].activator = entry->button;
    if (SaveLoadData* data = SLS::TryData()) data->Game.PowersChanged.SetValue(true);
}

}  // namespace lw
