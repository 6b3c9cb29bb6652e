/*
 * Holds four floats by value and adds, subtracts, scales, dots and compares them component by
 * component. w counts like the other three in lengths and comparisons, and the conversions to and
 * from Vector3 do not divide by it.
 */
#pragma once
/// A 4-component float vector: matrix columns and rows, homogeneous points.

#include <cassert>

#include "engine/math/vector3.h"

namespace kestrel {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    /// (v.x, v.y, v.z, w).
    explicit constexpr Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}

    /// (x, y, z), dropping w.
    constexpr Vector3 ToVector3() const { return {x, y, z}; }

    float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    constexpr float sqrMagnitude() const { return Dot(*this, *this); }
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator*(const Vector4& a, float s) {
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
/// Approximate: true when the distance is below 1e-5.
constexpr bool operator==(const Vector4& a, const Vector4& b) {
    // Compares the squared distance with the square of 1e-5, which spares a square root: a gap of
    // 2e-5 in w alone gives 4e-10, so the vectors differ.
    return (a - b).sqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(const Vector4& a, const Vector4& b) {
    return !(a == b);
}

}  // namespace kestrel
