#pragma once
// Shakes the live virtual camera of the camera rig through its noise channel: the amplitude goes to the
// preset's intensity, then back to 0 after its time, either at once or fading linearly over that time.
// Shakes do not queue or stop each other: whichever ends first sets the amplitude to 0.

#include "combat/ShakePresetInfo.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace lw {

class CameraNoise;

class CameraShake : public Component {
public:
    Ref<CameraRig> brain;

    void Shake(ShakePresetInfo preset);
    void Start() override;

private:
    Routine ShakeHelp(Ref<CameraNoise> noise, ShakePresetInfo preset);
};

}  // namespace lw
