#pragma once
/// Rotations as unit quaternions (x, y, z, w) in the engine's left-handed frame (x right, y up,
/// z forward). Angles are in degrees. Sense of a positive turn: +90 about up takes forward to
/// right, +90 about right takes forward to down, +90 about forward takes right to up.
/// A turn of θ about local x alone has x = sin(θ/2), w = cos(θ/2).
///
/// Euler angles (x, y, z) apply z first, then x, then y:
///     Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
/// Equality is approximate: |Dot(a, b)| > 1 - 1e-6, so q and -q are equal.

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector3.h"

namespace kestrel {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;  ///< a default-constructed quaternion is the identity

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    /// A turn of `degrees` about `axis` (need not be unit length; a zero axis gives identity).
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    /// Rotation applying z, then x, then y (degrees).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    /// Euler angles of this rotation, each in 0..360, such that Euler(eulerAngles()) == *this.
    /// x is taken in -90..90 before wrapping; at a pitch of ±90 z is 0 and y carries the turn.
    Vector3 eulerAngles() const;
    /// The angle (0..360) and unit axis of this rotation; identity gives 0 about right.
    void ToAngleAxis(float& degrees, Vector3& axis) const;

    /// Rotation whose forward is `forward` and whose up is as close to `upwards` as possible.
    /// A zero forward gives identity; an up parallel to forward is replaced by the shortest
    /// turn from the frame's forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up());
    /// Shortest rotation taking direction `from` to direction `to`.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// The opposite rotation (conjugate over the squared norm).
    static Quaternion Inverse(const Quaternion& q);
    /// Angle between the two rotations in degrees (0..180).
    static float Angle(const Quaternion& a, const Quaternion& b);

    /// Normalised linear blend along the shorter path, t clamped to 0..1.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Spherical blend along the shorter path, t clamped to 0..1.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Turns `from` towards `to` by at most maxDegreesDelta; never overshoots.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                    float maxDegreesDelta);

    /// Unit-length copy; a zero quaternion gives identity.
    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }
    static Quaternion Normalize(const Quaternion& q) { return q.normalized(); }
};

/// Composition: (a * b) applies b first, then a (b in a's frame).
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
inline Quaternion& operator*=(Quaternion& a, const Quaternion& b) {
    return a = a * b;
}

/// The vector v rotated by q (q unit length).
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v + 2w(u x v) + 2u x (u x v), u = (x, y, z).
    const float tx = 2.0f * (q.y * v.z - q.z * v.y);
    const float ty = 2.0f * (q.z * v.x - q.x * v.z);
    const float tz = 2.0f * (q.x * v.y - q.y * v.x);
    return {v.x + q.w * tx + (q.y * tz - q.z * ty), v.y + q.w * ty + (q.z * tx - q.x * tz),
            v.z + q.w * tz + (q.x * ty - q.y * tx)};
}

/// Approximate: the same rotation within |dot| > 1 - 1e-6 (q and -q are equal).
inline bool operator==(const Quaternion& a, const Quaternion& b) {
    return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f;
}
inline bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

namespace detail {

/// Rotation matrix rows (row-major 3x3) of a unit quaternion, in double for angle extraction.
inline void QuaternionToRows(const Quaternion& q, double r[3][3]) {
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    r[0][0] = 1.0 - 2.0 * (y * y + z * z);
    r[0][1] = 2.0 * (x * y - w * z);
    r[0][2] = 2.0 * (x * z + w * y);
    r[1][0] = 2.0 * (x * y + w * z);
    r[1][1] = 1.0 - 2.0 * (x * x + z * z);
    r[1][2] = 2.0 * (y * z - w * x);
    r[2][0] = 2.0 * (x * z - w * y);
    r[2][1] = 2.0 * (y * z + w * x);
    r[2][2] = 1.0 - 2.0 * (x * x + y * y);
}

/// Unit quaternion of an orthonormal rotation given by its columns (right, up, forward).
inline Quaternion QuaternionFromColumns(const Vector3& c0, const Vector3& c1, const Vector3& c2) {
    // Branch on the largest of w, x, y, z to keep the square root away from zero.
    const float m00 = c0.x, m01 = c1.x, m02 = c2.x;
    const float m10 = c0.y, m11 = c1.y, m12 = c2.y;
    const float m20 = c0.z, m21 = c1.z, m22 = c2.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

/// Degrees wrapped into 0..360 (360 itself becomes 0).
inline float WrapDegrees360(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) {
        wrapped += 360.0;
    }
    float result = static_cast<float>(wrapped);
    if (result >= 360.0f) {
        result = 0.0f;
    }
    return result;
}

}  // namespace detail

inline Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const float sqrMag = axis.sqrMagnitude();
    if (sqrMag < 1e-12f) {
        return identity();
    }
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half) / std::sqrt(sqrMag);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

inline Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const float hx = xDeg * Mathf::Deg2Rad * 0.5f;
    const float hy = yDeg * Mathf::Deg2Rad * 0.5f;
    const float hz = zDeg * Mathf::Deg2Rad * 0.5f;
    const Quaternion qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
    const Quaternion qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
    const Quaternion qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
    return qy * qx * qz;
}

inline Vector3 Quaternion::eulerAngles() const {
    // R = Ry * Rx * Rz. Its rows give:
    //   r12 = -sin x,  r10 = cos x sin z,  r11 = cos x cos z,
    //   and R * Rz^-1 = Ry * Rx, whose first column is (cos y, 0, -sin y).
    // z comes from row 1; y is then taken from R with that z removed, so the three angles
    // reproduce the rotation even close to a pitch of ±90 where z and y turn about one axis.
    const Quaternion q = normalized();
    double r[3][3];
    detail::QuaternionToRows(q, r);
    const double cosX = std::hypot(r[1][0], r[1][1]);
    const double xRad = std::atan2(-r[1][2], cosX);
    double zRad = 0.0;
    if (cosX > 1e-4) {
        zRad = std::atan2(r[1][0], r[1][1]);
    }
    const double cz = std::cos(zRad);
    const double sz = std::sin(zRad);
    const double cosY = r[0][0] * cz - r[0][1] * sz;
    const double sinY = -(r[2][0] * cz - r[2][1] * sz);
    const double yRad = std::atan2(sinY, cosY);
    constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
    return {detail::WrapDegrees360(xRad * kRad2Deg), detail::WrapDegrees360(yRad * kRad2Deg),
            detail::WrapDegrees360(zRad * kRad2Deg)};
}

inline void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = normalized();
    const float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
    degrees = 2.0f * std::acos(cw) * Mathf::Rad2Deg;
    const float s = std::sqrt(Mathf::Max(0.0f, 1.0f - cw * cw));
    if (s < 1e-6f) {
        degrees = 0.0f;
        axis = Vector3::right();
        return;
    }
    axis = Vector3(q.x / s, q.y / s, q.z / s);
}

inline Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 f = from.normalized();
    const Vector3 t = to.normalized();
    if (f == Vector3::zero() || t == Vector3::zero()) {
        return identity();
    }
    const float d = Vector3::Dot(f, t);
    if (d >= 1.0f - 1e-6f) {
        return identity();
    }
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        Vector3 axis = Vector3::Cross(Vector3::right(), f);
        if (axis.sqrMagnitude() < 1e-6f) {
            axis = Vector3::Cross(Vector3::up(), f);
        }
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(f, t);
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

inline Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero()) {
        return identity();
    }
    Vector3 r = Vector3::Cross(upwards, f);
    if (r.sqrMagnitude() < 1e-12f) {
        return FromToRotation(Vector3::forward(), f);
    }
    r.Normalize();
    const Vector3 u = Vector3::Cross(f, r);
    return detail::QuaternionFromColumns(r, u, f);
}

inline Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n < 1e-20f) {
        return identity();
    }
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

inline float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

inline Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float s = 1.0f - t;
    const float u = t * sign;
    return Quaternion(a.x * s + b.x * u, a.y * s + b.y * u, a.z * s + b.z * u, a.w * s + b.w * u)
        .normalized();
}

inline Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float d = Dot(a, b);
    Quaternion end = b;
    if (d < 0.0f) {
        d = -d;
        end = Quaternion(-b.x, -b.y, -b.z, -b.w);
    }
    if (d > 0.9995f) {
        // Nearly the same rotation: the linear blend is exact enough and avoids sin(0).
        return LerpUnclamped(a, end, t);
    }
    const float theta = std::acos(d);
    const float sinTheta = std::sin(theta);
    const float s = std::sin((1.0f - t) * theta) / sinTheta;
    const float u = std::sin(t * theta) / sinTheta;
    return Quaternion(a.x * s + end.x * u, a.y * s + end.y * u, a.z * s + end.z * u,
                      a.w * s + end.w * u)
        .normalized();
}

inline Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                            float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

inline Quaternion Quaternion::normalized() const {
    const float mag = std::sqrt(Dot(*this, *this));
    if (mag < 1e-10f) {
        return identity();
    }
    return {x / mag, y / mag, z / mag, w / mag};
}

}  // namespace kestrel
