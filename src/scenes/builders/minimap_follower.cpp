/*
 * Redraws the map each frame around the position of the camera manager's target, which stays at
 * the centre while the rest is placed relative to it. Update fills the track once, spreads the
 * dots along it, then sets the vehicle, heading and target markers. MapPoint turns world metres
 * into canvas units for the dots and the target, and Place moves and hides the images.
 */
#include "scenes/builders/minimap_follower.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "vehicle/camera_manager.h"

namespace kestrel::scenes {

namespace {

void Place(RectTransform* rt, Vector2 at, bool shown) {
    if (!rt)
        return;
    rt->anchoredPosition = at;
    if (rt->gameObject()->activeSelf() != shown)
        rt->gameObject()->SetActive(shown);
}

}  // namespace

GameObject* MinimapFollower::CurrentTarget() {
    if (GameObject* tagged = GameObject::FindWithTag("ArrowTarget"))
        return tagged;
    return GameObject::Find("GoalPoint");
}

// World x goes right and z goes up, whatever the vehicle's heading. An area 200 units wide
// covering 160 m gives 1.25 units a metre, so a point 40 m east lands at (50, 0).
Vector2 MinimapFollower::MapPoint(Vector3 world, Vector3 centre) const {
    const RectTransform* a = area.get();
    const float width = a ? a->sizeDelta.x : 1.0f;
    const float scale = metresAcross > 0.0f ? width / metresAcross : 1.0f;
    return Vector2(world.x - centre.x, world.z - centre.z) * scale;
}

void MinimapFollower::Update() {
    const CameraManager* c = cameras.get();
    const Transform* vehicle = c ? c->target.get() : nullptr;
    const RectTransform* a = area.get();
    if (!vehicle || !a)
        return;
    const Vector3 here = vehicle->position();
    // Done once, after a vehicle is there, because its position becomes the first point; markers
    // created later are not picked up.
    if (!trackResolved_) {
        trackResolved_ = true;
        if (track.empty()) {
            track.push_back(here);
            for (int i = 1;; ++i) {
                const GameObject* w = GameObject::Find("Waypoint" + std::to_string(i));
                // The first missing number ends the list: with 1, 2 and 4 present, 4 is left out.
                if (!w)
                    break;
                track.push_back(w->transform()->position());
            }
            if (const GameObject* goal = GameObject::Find("GoalPoint"))
                track.push_back(goal->transform()->position());
        }
    }
    const float half = 0.5f * a->sizeDelta.x - 4.0f;
    auto inside = [half](Vector2 p) { return std::fabs(p.x) <= half && std::fabs(p.y) <= half; };

    // The track's dots, evenly spaced along its length.
    float length = 0.0f;
    for (std::size_t i = 1; i < track.size(); ++i)
        length += Vector2::Distance({track[i - 1].x, track[i - 1].z}, {track[i].x, track[i].z});
    const std::size_t n = dots.size();
    // These two carry over from dot to dot: the wanted distance only grows, so one pass along the
    // track serves every dot.
    std::size_t segment = 1;
    float walked = 0.0f;
    for (std::size_t k = 0; k < n; ++k) {
        RectTransform* dot = dots[k].get();
        if (track.size() < 2 || n < 2) {
            Place(dot, Vector2::zero(), false);
            continue;
        }
        // Five dots on 100 m want 0, 25, 50, 75 and 100 m; n is at least 2 here, so the divisor is
        // not zero.
        const float want = length * static_cast<float>(k) / static_cast<float>(n - 1);
        while (segment + 1 < track.size()) {
            const float len = Vector2::Distance({track[segment - 1].x, track[segment - 1].z},
                                                {track[segment].x, track[segment].z});
            if (walked + len >= want)
                break;
            walked += len;
            ++segment;
        }
        const Vector3 p0 = track[segment - 1];
        const Vector3 p1 = track[segment];
        const float len = Vector2::Distance({p0.x, p0.z}, {p1.x, p1.z});
        const float t = len > 0.0f ? std::clamp((want - walked) / len, 0.0f, 1.0f) : 0.0f;
        const Vector2 at = MapPoint(p0 + (p1 - p0) * t, here);
        Place(dot, at, inside(at));
    }

    // The vehicle at the centre, its heading a step ahead.
    Place(vehicleMarker.get(), Vector2::zero(), true);
    Vector3 ahead = vehicle->forward();
    ahead.y = 0.0f;
    // Looking straight up or down leaves no ground direction, and the marker then sits on the
    // centre.
    const Vector2 nose =
        ahead.sqrMagnitude() > 1e-6f ? Vector2(ahead.x, ahead.z).normalized() * 9.0f : Vector2();
    Place(headingMarker.get(), nose, true);

    // The target, kept on the map's edge when it lies beyond.
    if (const GameObject* target = CurrentTarget()) {
        Vector2 at = MapPoint(target->transform()->position(), here);
        const float far = std::max(std::fabs(at.x), std::fabs(at.y));
        // Scales both axes alike to keep the direction: with half at 96, (192, 48) becomes (96,
        // 24).
        if (far > half)
            at = at * (half / far);
        Place(targetMarker.get(), at, true);
    } else {
        Place(targetMarker.get(), Vector2::zero(), false);
    }
}

void MinimapFollower::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(cameras);
    KESTREL_FIELD(area);
    KESTREL_FIELD(vehicleMarker);
    KESTREL_FIELD(headingMarker);
    KESTREL_FIELD(targetMarker);
    KESTREL_FIELD(dots);
    KESTREL_FIELD(track);
    KESTREL_FIELD(metresAcross);
}

}  // namespace kestrel::scenes
