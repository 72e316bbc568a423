/*
 * Checks how a shake drives the noise amplitude of whichever virtual camera is live. The shake
 * sits beside the camera rig on one object and the noise beside a virtual camera on another, so a
 * request travels from the preset to the shake, through the rig to the live camera, and ends in
 * amplitudeGain. Since that one value is shared, overlapping shakes overwrite each other. The
 * tests step the engine in sixtieths of a second and read the amplitude between steps.
 */
#include <gtest/gtest.h>

#include "combat/CameraShake.h"
#include "combat/ShakePreset.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace lw {
namespace {

class CameraShakeTest : public ::testing::Test {
protected:
    CameraShakeTest() {
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->AddComponent<Camera>();
        rig = camGo->AddComponent<CameraRig>();
        shake = camGo->AddComponent<CameraShake>();
        GameObject* v = GameObject::Create("Walk Camera");
        vcam = v->AddComponent<VirtualCamera>();
        noise = v->AddComponent<CameraNoise>();
        engine.RunFrames(1);  // Start: the shake finds its rig and registers
    }
    ShakePresetInfo Preset(float intensity, float time, bool fade) {
        ShakePresetInfo p;
        p.intensity = intensity;
        p.time = time;
        p.fade = fade;
        return p;
    }
    // Stands first so that it exists before the constructor body creates objects in it. The
    // pointers below do not own what they point to.
    Engine engine;
    CameraRig* rig;
    CameraShake* shake;
    VirtualCamera* vcam;
    CameraNoise* noise;
};

TEST_F(CameraShakeTest, RegistersItselfForThePresets) {
    EXPECT_EQ(ShakePreset::cameraShake.get(), shake);
    EXPECT_EQ(shake->brain.get(), rig);
    // The preset is given no shake object; it reaches the one registered in the static
    // cameraShake.
    ShakePreset hit;
    hit.preset = Preset(1.5f, 0.3f, false);
    hit.Shake();
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 1.5f);
}

TEST_F(CameraShakeTest, WithoutFadeFullIntensityForTheTimeThenNothing) {
    shake->Shake(Preset(2, 0.5f, false));
    EXPECT_EQ(noise->amplitudeGain, 2) << "at once";
    // The two readings fall at 0.45 s and 0.55 s, a few frames either side of the 0.5 s end, so
    // frame rounding cannot tip them.
    engine.RunSeconds(0.45);
    EXPECT_EQ(noise->amplitudeGain, 2);
    engine.RunSeconds(0.1);
    EXPECT_EQ(noise->amplitudeGain, 0) << "stopped at once after 0.5 s";
}

TEST_F(CameraShakeTest, WithFadeTheAmplitudeFallsLinearlyToZero) {
    shake->Shake(Preset(2, 0.6f, true));
    std::vector<float> seen;
    for (int i = 0; i < 40; ++i) {
        engine.RunFrames(1);
        seen.push_back(noise->amplitudeGain);
    }
    // Equal neighbours are allowed because the last readings are all zero.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i], seen[i - 1]) << i;
    // Index 17 is read after 18 frames, or 0.3 s: 2 * 0.3 / 0.6 = 1. One frame lowers the
    // amplitude by about 0.056, so the tolerance covers a shift of one frame.
    EXPECT_NEAR(seen[17], 2 * (0.6f - 18 / 60.0f) / 0.6f, 0.08f) << "half way, half as strong";
    EXPECT_EQ(seen.back(), 0);
    EXPECT_GT(seen[30], 0) << "still going just before the end";
    // The fade spans 36 frames. Index 30 is read at about 0.52 s and index 37 at about 0.63 s, one
    // on each side of the end.
    EXPECT_EQ(seen[37], 0) << "done by 0.6 s";
}

TEST_F(CameraShakeTest, WhicheverShakeEndsFirstStopsTheNoise) {
    shake->Shake(Preset(1, 0.2f, false));
    engine.RunSeconds(0.1);
    shake->Shake(Preset(3, 1.0f, false));
    EXPECT_EQ(noise->amplitudeGain, 3);
    // This reads at 0.25 s, after the first shake's end at 0.2 s but long before the second one's
    // at 1.1 s.
    engine.RunSeconds(0.15);
    EXPECT_EQ(noise->amplitudeGain, 0) << "the first one ended and zeroed it";
    engine.RunSeconds(1);
    EXPECT_EQ(noise->amplitudeGain, 0);
}

TEST_F(CameraShakeTest, NoNoiseOnTheLiveCameraIsAnError) {
    LogCapture log;
    GameObject* plain = GameObject::Create("Combat Camera");
    plain->AddComponent<VirtualCamera>()->priority = 50;
    // The rig needs a frame to switch to the camera with the higher priority; the assertion below
    // makes sure it did, or the error would be tested on the wrong camera.
    engine.RunFrames(1);
    ASSERT_EQ(rig->activeVirtualCamera(), plain->GetComponent<VirtualCamera>());
    shake->Shake(Preset(2, 0.5f, false));
    EXPECT_EQ(log.Count("No perlin noise on virtual camera"), 1);
    EXPECT_EQ(noise->amplitudeGain, 0) << "the other camera's noise is not touched";
    plain->SetActive(false);
    // With both virtual cameras out, the rig has none to offer, and the shake reports this with
    // the same message.
    vcam->SetEnabled(false);
    engine.RunFrames(1);
    shake->Shake(Preset(2, 0.5f, false));
    EXPECT_EQ(log.Count("No perlin noise on virtual camera"), 2) << "no live camera at all";
}

TEST_F(CameraShakeTest, DestroyingTheShakeEndsItsRoutine) {
    shake->Shake(Preset(2, 0.5f, false));
    Destroy(&shake->gameObject());
    // The destruction takes effect with this frame. The noise belongs to the other object, so it
    // can still be read afterwards.
    engine.RunFrames(1);
    EXPECT_FALSE(ShakePreset::cameraShake) << "the registration reads as gone";
    ShakePreset p;
    p.Shake();  // nothing registered: nothing happens
    engine.RunSeconds(1);
    EXPECT_EQ(noise->amplitudeGain, 2) << "the routine went with its owner and set nothing back";
}

}  // namespace
}  // namespace lw
