#pragma once
// Small helpers for content builders that make interface objects in the game's look (ART.md): panels,
// labels and buttons on the 1080 x 1920 reference canvas.

#include <initializer_list>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "ui/TextAnimator.h"

namespace lw {

class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;

namespace Palette {
inline constexpr Color kText = Color::Rgb(0xF2F4F8);
inline constexpr Color kPanel = Color::Rgb(0x27304D, 0.92f);
inline constexpr Color kRim = Color::Rgb(0x3A4670);
inline constexpr Color kAccent = Color::Rgb(0x4FA3FF);
inline constexpr Color kPositive = Color::Rgb(0x5BD96B);
inline constexpr Color kNegative = Color::Rgb(0xF25C5C);
inline constexpr Color kBackground = Color::Rgb(0x141A2E);
inline constexpr Color kRegularText = Color::Rgb(0xC9CFDB);  // secondary lines
// Common, rare, epic, legendary.
inline constexpr Color kRareness[4] = {Color::Rgb(0xB8C0CC), Color::Rgb(0x4FA3FF), Color::Rgb(0xB36BFF),
                                       Color::Rgb(0xFFB02E)};
}  // namespace Palette

namespace FontSize {
inline constexpr float kTitle = 72;
inline constexpr float kHeader = 54;
inline constexpr float kBody = 40;
inline constexpr float kSmall = 32;
}  // namespace FontSize

namespace UiBuilder {
// A screen canvas object.
Canvas* MakeCanvas(const std::string& name, int sortingOrder, Transform* parent = nullptr);
// A rectangle placed by anchors (fractions of the parent) and a pixel size and offset from the anchor.
RectTransform* Place(GameObject* go, Vector2 anchor, Vector2 size, Vector2 offset = {},
                     Vector2 pivot = {0.5f, 0.5f});
RectTransform* Stretch(GameObject* go, float margin = 0);
// A rectangle by its top-left corner in the parent (Y down), like a mock-up.
RectTransform* At(GameObject* go, float x, float y, float w, float h);
template <class T>
T* At(T* c, float x, float y, float w, float h) {
    At(&c->gameObject(), x, y, w, h);
    return c;
}
// Centred across the parent, `y` from its top.
RectTransform* Centred(GameObject* go, float y, float w, float h);
template <class T>
T* Centred(T* c, float y, float w, float h) {
    Centred(&c->gameObject(), y, w, h);
    return c;
}
Image* Panel(const std::string& name, Transform* parent);
// A plain rounded shape that takes no taps: a fill, a corner radius and an optional rim.
Image* Box(const std::string& name, Transform* parent, Color color, float radius = 0, float rim = 0,
           Color rimColor = Color::Clear());
Text* Label(const std::string& name, Transform* parent, const std::string& text, float size = FontSize::kBody,
            bool bold = false);
// A picture that keeps its proportions, tinted, taking no taps.
Image* Icon(const std::string& name, Transform* parent, const std::string& sprite,
            Color tint = Palette::kText);
// A rounded button with a centred label; the label is its child "Label".
Button* TextButton(const std::string& name, Transform* parent, const std::string& label,
                   Color fill = Palette::kAccent);
// One step of a text's size animation: `time` seconds to `size`, then `pause` seconds still.
struct SizeStep {
    float time;
    float size;
    Ease ease = Ease::Linear;
    float pause = 0;
};
// An animator on `text` that plays `steps` of its size once each time it is started by hand, showing the
// first or last step's size (`begin`) until then.
TextAnimator* SizePop(Text* text, BeginStateType begin, std::initializer_list<SizeStep> steps);
}  // namespace UiBuilder

}  // namespace lw
