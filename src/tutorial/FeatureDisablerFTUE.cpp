/*
 * Sets the two tab buttons from the saved tutorial flags, at once when the experiment flags have
 * settled and otherwise on their ready event.
 */
#include "tutorial/FeatureDisablerFTUE.h"

#include "engine/ui/Button.h"
#include "save/SLS.h"
#include "services/FirebaseABHelper.h"

namespace lw {

void FeatureDisablerFTUE::Start() {
    if (FirebaseABHelper::settled)
        Apply();
    else
        FirebaseABHelper::OnABValueReady.AddOnce([this] { Apply(); }, this);
}

void FeatureDisablerFTUE::OnDestroy() {
    FirebaseABHelper::OnABValueReady.RemoveByKey(this);
}

void FeatureDisablerFTUE::Apply() {
    if (!FirebaseABHelper::tutorialType2FTUE) return;
    const SaveLoadData* data = SLS::TryData();
    if (!data) return;
    // A true flag means pending, so the negation locks the tab.
    if (powersTab) powersTab->SetInteractable(!data->FTUE.EquipFTUE.Value());
    if (fuseTab) fuseTab->SetInteractable(!data->FTUE.FuseFTUE.Value());
}

}  // namespace lw
