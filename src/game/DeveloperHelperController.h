#pragma once
// Developer switches for the QA console and the restart button, for binding to developer controls.

#include "engine/core/Component.h"

namespace lw {

class GameObject;
class QAConsole;
class Transform;

class DeveloperHelperController : public Component {
public:
    Transform* restartButtonParent = nullptr;
    GameObject* restartButton = nullptr;
    GameObject* qaButton = nullptr;
    QAConsole* qaConsole = nullptr;

    // The first such component in the loaded scenes, or null.
    static DeveloperHelperController* inst();

    void ActivateQA(bool activate);
    bool GetQA() const;
    // Hides the restart button and moves it under its parent transform (activate) or one level up.
    void ActivateRestart(bool activate);
    bool GetRestart() const;
};

}  // namespace lw
