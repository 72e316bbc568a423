#pragma once
// The tutorial's screen mask: a dark veil with a spotlight hole over one thing to tap (taps outside the
// hole are swallowed, taps inside reach what lies under it), or a plain dark backdrop over everything.
// The spotlight opens a little wide and closes in; the mask hides itself when the menu unloads.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace lw {

class Image;
class RectTransform;
class Transform;

class MaskFTUEController : public Component {
public:
    RectTransform* mask = nullptr;  // the veil with its hole; its pivot is the hole's centre
    Image* bg = nullptr;            // the plain backdrop
    float maskAnimDuration = 0.3f;
    float scale = 1;

    void Start() override;
    void OnDestroy() override;

    void ShowBgOnly();
    // The spotlight over a world object.
    void Show(Transform* pos);
    // The spotlight over an interface rectangle.
    void ShowUI(Transform* pos);
    void Hide();
    void HideMask();
    void SetScale(float value) { scale = value; }

    bool maskShown() const;
    bool bgShown() const;

private:
    void OpenAt(Vector2 canvasPoint);
};

}  // namespace lw
