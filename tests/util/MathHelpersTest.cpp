#include <gtest/gtest.h>

#include <string>

#include "engine/math/Color.h"
#include "util/ColorExtensions.h"
#include "util/EasingsHelper.h"
#include "util/Vector2Extensions.h"
#include "util/Vector3Extensions.h"

namespace lw {
namespace {

TEST(MathHelpersTest, HexIsEightUpperCaseDigits) {
    struct Case {
        Color color;
        const char* hex;
    };
    const Case cases[] = {
        {{1, 0, 0, 1}, "FF0000FF"},
        {{0, 0, 0, 0}, "00000000"},
        {Color::Rgb(0x12ABCD, 0.2f), "12ABCD33"},  // 0.2 * 255 = 51
        {{0.5f, 0.5f, 0.5f, 0.5f}, "80808080"},    // 127.5 rounds up
        {{2, -1, 1.5f, 0.999f}, "FF00FFFF"},       // out-of-range channels clamp
    };
    for (const Case& c : cases) EXPECT_EQ(ColorExtensions::Hex(c.color), c.hex);
}

TEST(MathHelpersTest, ColourAndVectorAdjustments) {
    EXPECT_EQ(ColorExtensions::WithAlpha({0.1f, 0.2f, 0.3f, 1}, 0.4f), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(Vector3Extensions::Abs({-1, 2, -3.5f}), (Vector3{1, 2, 3.5f}));
    const Vector3 v{1, 2, 3};
    EXPECT_EQ(Vector3Extensions::WithX(v, 9), (Vector3{9, 2, 3}));
    EXPECT_EQ(Vector3Extensions::WithY(v, 9), (Vector3{1, 9, 3}));
    EXPECT_EQ(Vector3Extensions::WithZ(v, 9), (Vector3{1, 2, 9}));
    // t is clamped, and the range may run downward.
    EXPECT_FLOAT_EQ(Vector2Extensions::Lerp({2, 6}, 0.25f), 3);
    EXPECT_FLOAT_EQ(Vector2Extensions::Lerp({2, 6}, -1), 2);
    EXPECT_FLOAT_EQ(Vector2Extensions::Lerp({2, 6}, 3), 6);
    EXPECT_FLOAT_EQ(Vector2Extensions::Lerp({6, 2}, 0.25f), 5);
}

TEST(MathHelpersTest, EaseValueSamplePoints) {
    // Worked by hand. Bounce (n = 121/16, d = 11/4): at 0.2 the first arc, 121/16 * 0.04 = 0.3025; at 0.5
    // the second, x - 6/11 = -1/22, 121/16/484 + 0.75 = 1/64 + 0.75; at 0.9 the third, x - 9/11 = 9/110,
    // 121/16 * 81/12100 + 0.9375 = 81/1600 + 0.9375; at 1 the last, 1/22 again, 1/64 + 0.984375 = 1.
    // Elastic, with c = 2pi/3: at 0, sin(-0.75c) = sin(-pi/2) = -1, so 0; at 0.1, 2^-1 * sin(0.25c) =
    // 0.5 * sin(pi/6), so 1.25; at 1, 2^-10 * sin(9.25c) = sin(6pi + pi/6) / 1024, so 1 + 0.5/1024.
    // In-out sine at 0.25: (1 - cos(pi/4)) / 2 = (1 - 0.70710678) / 2.
    struct Case {
        EaseType ease;
        float x, expected;
    };
    const Case cases[] = {
        {EaseType::easeNone, 0.3f, 0.3f},
        {EaseType::easeNone, 1.7f, 1.7f},
        {EaseType::easeInOutSine, 0, 0},
        {EaseType::easeInOutSine, 0.25f, 0.14644661f},
        {EaseType::easeInOutSine, 0.5f, 0.5f},
        {EaseType::easeInOutSine, 1, 1},
        {EaseType::easeOutBounce, 0, 0},
        {EaseType::easeOutBounce, 0.2f, 0.3025f},
        {EaseType::easeOutBounce, 0.5f, 0.765625f},
        {EaseType::easeOutBounce, 0.9f, 0.988125f},
        {EaseType::easeOutBounce, 1, 1},
        {EaseType::easeOutElastic, 0, 0},
        {EaseType::easeOutElastic, 0.1f, 1.25f},
        {EaseType::easeOutElastic, 1, 1.00048828125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EasingsHelper::EaseValue(c.x, c.ease), c.expected, 2e-6f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.x;
}

}  // namespace
}  // namespace lw
