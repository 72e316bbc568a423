/*
 * Writes the loop reached and the top score onto an end screen's labels each time it is enabled,
 * reading the record that EndscreenController keeps for the level.
 */
#include "ui/EndScreenSummary.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/EndScreenInfo.h"
#include "ui/EndscreenController.h"

namespace lw {

std::string EndScreenSummary::Fill(const std::string& format, int a, int b) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        // Only {0} and {1} are replaced, in a single pass, so inserted numbers are not scanned
        // again; with 3 and 10 the default reachedFormat gives "Loop 3 of 10 reached".
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' &&
            (format[i + 1] == '0' || format[i + 1] == '1')) {
            out += std::to_string(format[i + 1] == '0' ? a : b);
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

void EndScreenSummary::OnEnable() {
    if (EndscreenController::info) Show(*EndscreenController::info);
}

void EndScreenSummary::Show(const EndScreenInfo& info) {
    if (reached)
        reached->SetText(info.loopReached > 0 ? Fill(reachedFormat, info.loopReached, info.totalLoops) : "");
    if (!topScore) return;
    topScore->gameObject().SetActive(info.recorded);
    topScore->SetText(Fill(info.newRecord ? newRecordFormat : topScoreFormat, info.topScore));
}

}  // namespace lw
