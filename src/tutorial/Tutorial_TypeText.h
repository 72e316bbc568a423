#pragma once
// The typed hint: the label's text appears one character at a time, either at `time` seconds per
// character or spread over `time` seconds in all.
//
// The text to type is the label's own. Enabling the hint again while a line is half typed types the
// whole line again, not the half that stands.

#include <string>

#include "engine/routine/Routine.h"
#include "tutorial/TutorialItem.h"

namespace lw {
class Text;

enum class TimeType { TimeForEachChar = 0, FullTime = 1 };

namespace TutorialUI {

class Tutorial_TypeText : public TutorialItem {
public:
    Text* text = nullptr;
    float time = 0.05f;
    TimeType timeType = TimeType::TimeForEachChar;

    void Play() override;

    // Seconds between two characters for a line of `characters` characters.
    double StepTime(size_t characters) const;

private:
    Routine Type(std::string line, double step);
    std::string full_;     // the line being typed
    std::string written_;  // what this hint last put in the label
    bool typing_ = false;
};

}  // namespace TutorialUI
}  // namespace lw
