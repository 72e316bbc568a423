#pragma once
// Switches the blurred, dimmed background of pop-ups: the renderer's full-screen blur feature and the
// dimming backdrop object, together. The pause menu turns it on and off; every level unload turns it off.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/RendererSettings.h"

namespace lw {

class BlurControllerUI : public Component {
public:
    // The renderer whose first feature is the blur (the render system's settings unless set).
    RendererSettings* forwardRendererData = nullptr;
    Ref<GameObject> fadeBg;
    std::vector<std::shared_ptr<RenderFeature>> features;

    static inline std::weak_ptr<RenderFeature> blur;
    static inline Ref<GameObject> bg;

    static void BlurActive() { BlurActive(true); }
    static void BlurInactive() { BlurActive(false); }
    static void BlurActive(bool active);

    void Start() override;
    void OnDestroy() override;
};

}  // namespace lw
