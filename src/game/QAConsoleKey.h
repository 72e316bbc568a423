#pragma once
// The testers' key: F9 shows or hides the QA console (its corner button, the console's shortcuts and the
// flags overlay) in any build, through the developer helper.

#include "engine/core/Component.h"

namespace lw {

class DeveloperHelperController;

class QAConsoleKey : public Component {
public:
    DeveloperHelperController* helper = nullptr;

    void Update() override;
};

}  // namespace lw
