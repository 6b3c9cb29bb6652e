#pragma once
/// 4x4 float matrix, column-major storage (m[col * 4 + row]), acting on column vectors:
/// p' = M * p. Composition reads right to left: (A * B) applies B first.
///
/// Camera conventions: camera (view) space is the camera's own left-handed local frame, x
/// right, y up, z forward, so the camera looks down +z and WorldToCameraFromTRS is simply the
/// inverse of the camera's position and rotation (no axis flip). Perspective and Ortho map
/// that space to OpenGL clip space: x and y to -1..1, view z = near to NDC -1 and z = far to
/// NDC +1, clip w = view z for the perspective.

#include <cassert>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace kestrel {

struct Matrix4x4 {
    float m[16] = {};  ///< column-major; a default-constructed matrix is all zeros

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }

    /// Element at row, col (0..3).
    float& operator()(int row, int col) {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }
    float operator()(int row, int col) const {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }

    Vector4 GetColumn(int col) const {
        assert(col >= 0 && col < 4);
        return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
    }
    Vector4 GetRow(int row) const {
        assert(row >= 0 && row < 4);
        return {m[row], m[4 + row], m[8 + row], m[12 + row]};
    }
    void SetColumn(int col, const Vector4& v) {
        assert(col >= 0 && col < 4);
        m[col * 4] = v.x;
        m[col * 4 + 1] = v.y;
        m[col * 4 + 2] = v.z;
        m[col * 4 + 3] = v.w;
    }
    void SetRow(int row, const Vector4& v) {
        assert(row >= 0 && row < 4);
        m[row] = v.x;
        m[4 + row] = v.y;
        m[8 + row] = v.z;
        m[12 + row] = v.w;
    }
    /// The translation part (column 3).
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    static Matrix4x4 Translate(const Vector3& v) {
        Matrix4x4 r = identity();
        r.m[12] = v.x;
        r.m[13] = v.y;
        r.m[14] = v.z;
        return r;
    }
    /// Rotation matrix of a unit quaternion.
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& s) {
        Matrix4x4 r;
        r.m[0] = s.x;
        r.m[5] = s.y;
        r.m[10] = s.z;
        r.m[15] = 1.0f;
        return r;
    }
    /// Translate(pos) * Rotate(rot) * Scale(scale): scale, then rotate, then move.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);

    /// Perspective projection (OpenGL clip space, camera looking down +z), vertical field of
    /// view in degrees.
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    /// Orthographic projection (OpenGL clip space, camera looking down +z).
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    /// World-to-camera matrix of a camera at `position` with `rotation` (inverse of its pose).
    static Matrix4x4 WorldToCameraFromTRS(const Vector3& position, const Quaternion& rotation);
    /// World-to-camera matrix of a camera at `eye` looking at `target`.
    static Matrix4x4 WorldToCameraLookAt(const Vector3& eye, const Vector3& target,
                                         const Vector3& up = Vector3::up()) {
        return WorldToCameraFromTRS(eye, Quaternion::LookRotation(target - eye, up));
    }

    float determinant() const;
    /// The inverse; a singular matrix (determinant 0) gives the zero matrix.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c) {
            for (int row = 0; row < 4; ++row) {
                r.m[row * 4 + c] = m[c * 4 + row];
            }
        }
        return r;
    }

    /// Full projective transform of a point, divided by the resulting w (w = 0 is not divided).
    Vector3 MultiplyPoint(const Vector3& p) const {
        const float px = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const float py = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        const float pz = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        const float pw = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        if (pw == 0.0f) {
            return {px, py, pz};
        }
        return {px / pw, py / pw, pz / pw};
    }
    /// Affine transform of a point (the bottom row is taken as 0 0 0 1).
    Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    /// Transform of a direction: no translation.
    Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
};

inline Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[k * 4 + row] * b.m[c * 4 + k];
            }
            r.m[c * 4 + row] = sum;
        }
    }
    return r;
}

inline Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

inline Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 r;
    r(0, 0) = 1.0f - (yy + zz);
    r(0, 1) = xy - wz;
    r(0, 2) = xz + wy;
    r(1, 0) = xy + wz;
    r(1, 1) = 1.0f - (xx + zz);
    r(1, 2) = yz - wx;
    r(2, 0) = xz - wy;
    r(2, 1) = yz + wx;
    r(2, 2) = 1.0f - (xx + yy);
    r(3, 3) = 1.0f;
    return r;
}

inline Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    Matrix4x4 r = Rotate(rot);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r(0, 3) = pos.x;
    r(1, 3) = pos.y;
    r(2, 3) = pos.z;
    return r;
}

inline Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    const float depth = zFar - zNear;
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = -2.0f * zFar * zNear / depth;
    r(3, 2) = 1.0f;
    return r;
}

inline Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                                  float zFar) {
    Matrix4x4 r = identity();
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

inline Matrix4x4 Matrix4x4::WorldToCameraFromTRS(const Vector3& position,
                                                 const Quaternion& rotation) {
    // Inverse of a rigid pose: transposed rotation, then the position moved back.
    const Matrix4x4 rot = Rotate(rotation.normalized());
    Matrix4x4 r = rot.transpose();
    const Vector3 t = r.MultiplyVector(position);
    r(0, 3) = -t.x;
    r(1, 3) = -t.y;
    r(2, 3) = -t.z;
    return r;
}

namespace detail {

/// Adjugate (transposed cofactors) of a column-major 4x4 matrix, and its determinant.
inline float Adjugate4x4(const float* a, float* inv) {
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}

}  // namespace detail

inline float Matrix4x4::determinant() const {
    float adj[16];
    return detail::Adjugate4x4(m, adj);
}

inline Matrix4x4 Matrix4x4::inverse() const {
    Matrix4x4 r;
    const float det = detail::Adjugate4x4(m, r.m);
    if (det == 0.0f || !std::isfinite(det)) {
        return zero();
    }
    const float invDet = 1.0f / det;
    for (float& v : r.m) {
        v *= invDet;
    }
    return r;
}

}  // namespace kestrel
