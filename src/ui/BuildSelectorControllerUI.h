#pragma once
// The building offer: a panel of cards, one per offered building. Picking a card runs the kept action
// with its building and closes the panel.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace lw {

class BuildUI;
class Button;
class GameObject;
struct BuildPrefab;

class BuildSelectorControllerUI : public Component {
public:
    using BuildAction = std::function<void(const BuildPrefab*)>;

    Ref<GameObject> buildSelectionUI;  // the panel
    std::vector<BuildUI*> buildUIs;
    Button* acceptBuildButton = nullptr;

    void Setup(const std::vector<const BuildPrefab*>& builds, BuildAction action);
    void BuildSelected(BuildUI* card);
    void Hide();
    void ShowAcceptBuildButton(std::function<void()> action);
    void HideAcceptBuildButton(std::function<void()> action);

    // The buildings on the cards now (empty while hidden), for the built-in player and tests.
    const std::vector<const BuildPrefab*>& offered() const { return _offered; }

private:
    BuildAction selectAction;
    std::vector<const BuildPrefab*> _offered;
};

}  // namespace lw
