/*
 * Creates and lays out UI objects from code, so that screens can be built without repeating the
 * component setup. Place is the base of the positioning helpers, and the richer elements build on
 * the simpler ones: Icon on Box, TextButton on Label and Stretch. The helpers keep no state and
 * return the component or rect they set up, so a caller can place it or override its defaults
 * afterwards.
 */
#include "content/UiBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/TextAnimator.h"

namespace lw::UiBuilder {

// A higher order draws on top: the tutorial overlay uses 60 for its veil and 110 for its pointers.
Canvas* MakeCanvas(const std::string& name, int sortingOrder, Transform* parent) {
    GameObject* go = GameObject::CreateUI(name, parent);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

// Both anchors are the same point, so size is the real size whatever the parent's. The offset runs
// from the anchor to the pivot, with y upwards: anchor {1, 0} and offset {-150, 70} put the pivot
// 150 left of and 70 above the parent's bottom right corner.
RectTransform* Place(GameObject* go, Vector2 anchor, Vector2 size, Vector2 offset, Vector2 pivot) {
    RectTransform* r = go->rectTransform();
    r->SetAnchors(anchor, anchor);
    r->SetPivot(pivot);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(offset);
    return r;
}

// Here y counts down from the parent's top, hence the minus sign: y 30 with h 50 covers 30 to 80
// below the top.
RectTransform* At(GameObject* go, float x, float y, float w, float h) {
    return Place(go, {0, 1}, {w, h}, {x, -y}, {0, 1});
}

RectTransform* Centred(GameObject* go, float y, float w, float h) {
    return Place(go, {0.5f, 1}, {w, h}, {0, -y}, {0.5f, 1});
}

// Being a Box, an icon lets presses through.
Image* Icon(const std::string& name, Transform* parent, const std::string& sprite, Color tint) {
    Image* image = Box(name, parent, tint);
    image->SetSprite(sprite);
    image->preserveAspect = true;
    return image;
}

RectTransform* Stretch(GameObject* go, float margin) {
    RectTransform* r = go->rectTransform();
    r->Stretch(margin, margin, margin, margin);
    return r;
}

// Unlike Box, this leaves raycastTarget as Image sets it.
Image* Panel(const std::string& name, Transform* parent) {
    auto* image = GameObject::CreateUI(name, parent)->AddComponent<Image>();
    image->SetPanelStyle();
    return image;
}

Image* Box(const std::string& name, Transform* parent, Color color, float radius, float rim, Color rimColor) {
    auto* image = GameObject::CreateUI(name, parent)->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = radius;
    image->rimWidth = rim;
    image->rimColor = rimColor;
    image->raycastTarget = false;
    return image;
}

// Gives the text no size or position; the caller does that with Place or Stretch.
Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, bool bold) {
    auto* label = GameObject::CreateUI(name, parent)->AddComponent<Text>();
    label->SetText(text);
    label->fontSize = size;
    label->bold = bold;
    label->color = Palette::kText;
    label->alignment = TextAlign::Center;
    label->raycastTarget = false;
    return label;
}

// The label takes no raycasts, so presses on the words reach the button's image. It is stretched
// over the button and follows whatever size the caller gives later.
Button* TextButton(const std::string& name, Transform* parent, const std::string& label, Color fill) {
    GameObject* go = GameObject::CreateUI(name, parent);
    auto* image = go->AddComponent<Image>();
    image->color = fill;
    image->cornerRadius = 36;
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = image;
    Text* text = Label("Label", &go->transform(), label, FontSize::kHeader, true);
    Stretch(&text->gameObject());
    return button;
}

// Begins manually, so the caller has to start it. The steps become nodes in the order given, and
// each call adds another animator to the text's object.
TextAnimator* SizePop(Text* text, BeginStateType begin, std::initializer_list<SizeStep> steps) {
    auto* anim = text->gameObject().AddComponent<TextAnimator>();
    anim->textToAnimate = text;
    anim->animateSize = true;
    anim->loops = 0;
    anim->beginAnimationType = BeginAnimationType::Manual;
    anim->beginStateType = begin;
    for (const SizeStep& step : steps) {
        TextAnimationNode node;
        node.time = step.time;
        node.size = step.size;
        node.ease = step.ease;
        node.pause = step.pause;
        anim->nodes.push_back(node);
    }
    return anim;
}

}  // namespace lw::UiBuilder
