#pragma once
/// Small value types shared by the renderer model and the UI: screen rectangles and rays
/// (axis-aligned boxes are the physics layer's Bounds).
///
/// Screen coordinates are pixels with the origin at the bottom-left corner of the drawing
/// surface, x to the right and y up (the front-end flips its window's top-left origin).

#include <algorithm>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_types.h"

namespace kestrel {

/// A rectangle: bottom-left corner (x, y) and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }

    /// Edges included on the min side, excluded on the max side; a negative size is normalised.
    constexpr bool Contains(Vector2 p) const {
        const float x0 = width >= 0.0f ? x : x + width;
        const float x1 = width >= 0.0f ? x + width : x;
        const float y0 = height >= 0.0f ? y : y + height;
        const float y1 = height >= 0.0f ? y + height : y;
        return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
    }
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
};

constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

/// A half-line from origin along a unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    Ray() = default;
    /// The direction is normalised.
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// Axis-aligned boxes are the physics layer's Bounds (centre and half-size); these make one.
inline Bounds BoundsFromMinMax(Vector3 mn, Vector3 mx) {
    return Bounds{(mn + mx) * 0.5f, (mx - mn) * 0.5f};
}
/// The box grown to contain p.
inline Bounds Encapsulate(const Bounds& b, Vector3 p) {
    return BoundsFromMinMax(Vector3::Min(b.min(), p), Vector3::Max(b.max(), p));
}

}  // namespace kestrel
