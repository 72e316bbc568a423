#include "tutorial/Tutorial_TypeText.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace lw::TutorialUI {

namespace {

// Length in bytes of the UTF-8 character that starts with `lead`.
size_t CharLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

size_t CountChars(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += CharLength(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}

}  // namespace

double Tutorial_TypeText::StepTime(size_t characters) const {
    if (timeType == TimeType::FullTime) return characters ? time / static_cast<double>(characters) : 0;
    return time;
}

void Tutorial_TypeText::Play() {
    if (!text) return;
    // A label changed from outside since this hint last wrote it holds a new line.
    if (!typing_ || text->text() != written_) full_ = text->text();
    written_.clear();
    text->SetText("");
    typing_ = true;
    Engine::Get().routines().Start(Type(full_, StepTime(CountChars(full_))), this);
}

Routine Tutorial_TypeText::Type(std::string line, double step) {
    for (size_t i = 0; i < line.size();) {
        co_await WaitSeconds{step};
        const size_t n = CharLength(static_cast<unsigned char>(line[i]));
        written_ += line.substr(i, n);
        i += n;
        text->SetText(written_);
    }
}

}  // namespace lw::TutorialUI
