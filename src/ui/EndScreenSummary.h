#pragma once
// The lines of an end screen that say how far the run went: the loop reached out of the level's loops,
// and the location's top score (saying so when this run raised it). Filled from the level's
// EndScreenInfo each time the screen comes up.

#include <string>

#include "engine/core/Component.h"

namespace lw {

class Text;
struct EndScreenInfo;

class EndScreenSummary : public Component {
public:
    Text* reached = nullptr;
    Text* topScore = nullptr;
    std::string reachedFormat = "Loop {0} of {1} reached";
    std::string topScoreFormat = "Top score: loop {0}";
    std::string newRecordFormat = "New top score: loop {0}!";

    void OnEnable() override;
    void Show(const EndScreenInfo& info);

    // `format` with {0} and {1} filled in.
    static std::string Fill(const std::string& format, int a, int b = 0);
};

}  // namespace lw
