#pragma once
/// A traffic loop: its waypoints are its descendants in hierarchy order. In the scene editor it
/// draws the loop (a line from each waypoint to the next, a wire sphere of radius 0.9 round
/// every waypoint but the first); in play it does nothing.

#include <vector>

#include "engine/engine.h"

class PathO : public kestrel::Behaviour {
    KESTREL_COMPONENT(PathO)
public:
    /// The waypoints, rebuilt whenever the overlay is drawn.
    std::vector<kestrel::Ref<kestrel::Transform>> path;
    kestrel::Color RayColor = kestrel::Color::white();

    /// The editor's overlay: rebuilds `path` and returns the lines and spheres to draw.
    struct Overlay {
        std::vector<std::pair<kestrel::Vector3, kestrel::Vector3>> lines;
        std::vector<kestrel::Vector3> sphereCentres;
        float sphereRadius = 0.9f;
        kestrel::Color color;
    };
    Overlay OnDrawGizmos();

    /// `group`'s active descendants in hierarchy order (depth first), without `group` itself.
    static std::vector<kestrel::Ref<kestrel::Transform>> Waypoints(const kestrel::Transform* group);

    void Reflect(kestrel::Reflector& r) override;
};
