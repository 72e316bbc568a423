/*
 * Builds rotations from an axis or from Euler angles, blends and compares them, and reads them
 * back as angles. Euler multiplies three AngleAxis results, and EulerAngles inverts exactly that
 * product, so a change of order in one must be matched in the other. Slerp, Angle and EulerAngles
 * expect unit quaternions.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace lw {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 d) {
    Quaternion qx = AngleAxis(d.x, {1, 0, 0});
    Quaternion qy = AngleAxis(d.y, {0, 1, 0});
    Quaternion qz = AngleAxis(d.z, {0, 0, 1});
    return qy * qx * qz;
}

Quaternion Quaternion::Normalized() const {
    float l = std::sqrt(Dot(*this, *this));
    if (l < Mathf::Epsilon) return Identity();
    return {x / l, y / l, z / l, w / l};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // q and -q are the same rotation, so flipping one when the dot is negative blends along the
    // shorter arc.
    if (d < 0) b = {-b.x, -b.y, -b.z, -b.w}, d = -d;
    // For nearly equal rotations sin(theta) is close to zero and the divisions below lose
    // precision, so blend straight and renormalise.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float theta = std::acos(d);
    float sa = std::sin((1 - t) * theta) / std::sin(theta);
    float sb = std::sin(t * theta) / std::sin(theta);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // Rounding can lift the dot slightly above 1, where acos returns NaN.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Rounding noise such as -0.0001 would otherwise read as 359.9999 instead of 0.
    if (r >= 359.9995f) r = 0;
    return r;
}

Vector3 Quaternion::EulerAngles() const {
    float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    if (std::fabs(sinX) < 0.9999f) {
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {  // looking straight up or down: fold the roll into the yaw
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    }
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

}  // namespace lw
