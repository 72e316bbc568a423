#pragma once
// One card of the building offer: the building's icon, name and description, tinted by its element (with
// the element's own icon beside it, so colour is never the only cue). Tapping the card picks it.

#include <functional>
#include <string>
#include <vector>

#include "combat/Element.h"
#include "engine/asset/AssetSchema.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/routine/RoutineScheduler.h"

namespace lw {

class Button;
class Image;
class Text;
struct BuildPrefab;

// How a card shows a building's element.
struct BuildCardElement {
    Element element = Element::None;
    Color color = Color::White();
    std::string icon;  // sprite name; empty: no badge

    static void Describe(AssetSchema<BuildCardElement>& s) {
        s.Field("element", &BuildCardElement::element).Required();
        s.Field("color", &BuildCardElement::color).Required();
        s.Field("icon", &BuildCardElement::icon);
    }
};

class BuildUI : public Component {
public:
    Button* btn = nullptr;
    Image* icon = nullptr;
    Text* buildName = nullptr;  // may be absent
    Text* buildDescription = nullptr;
    float descriptionDelay = 0;   // seconds before the description appears
    Ref<GameObject> buildButton;  // shown only in the buildUIType2 experiment
    const BuildPrefab* build = nullptr;

    // Optional element look: the card's rim and the icon's ring take the element colour, the badge its icon.
    Image* rim = nullptr;
    Image* iconRing = nullptr;
    Image* elementBadge = nullptr;
    std::vector<BuildCardElement> elements;
    // Optional: where the building goes, by its place type (index = BuildPlaceType).
    Text* placeText = nullptr;
    std::vector<std::string> placeTypeNames;

    void Setup(const BuildPrefab* build);
    void ActivateButton(std::function<void(BuildUI*)> action);
    void InactivateButton();

    void Awake() override;

private:
    void ShowElement(Element element);

    RoutineHandle _description;
    Color _rimColor, _ringColor;  // as built: for elements without a look
};

}  // namespace lw
