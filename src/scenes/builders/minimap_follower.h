#pragma once
/// The HUD's minimap: a north-up square centred on the vehicle the camera follows, showing the
/// track as a line of dots, the vehicle (a dot with a smaller one ahead of it for its heading)
/// and the current target: the active object tagged "ArrowTarget", else the scene's
/// "GoalPoint" marker. A target off the map sits on its edge, toward where it lies.
///
/// The track is `track` if the scene fills it in, else, on the first frame, the vehicle's start
/// and the scene's "Waypoint1", "Waypoint2", ... markers (as many as there are in a row), then
/// "GoalPoint". The dots are the images of `dots`, spread evenly along it; those off the map
/// are hidden.

#include <vector>

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"

namespace kestrel {
class CameraManager;
}

namespace kestrel::scenes {

class MinimapFollower : public Behaviour {
    KESTREL_COMPONENT(MinimapFollower)
public:
    MinimapFollower() = default;
    MinimapFollower(const MinimapFollower&) = default;

    Ref<CameraManager> cameras;
    /// The map's square (markers and dots are its children, anchored at its centre).
    Ref<RectTransform> area;
    Ref<RectTransform> vehicleMarker;
    Ref<RectTransform> headingMarker;
    Ref<RectTransform> targetMarker;
    std::vector<Ref<RectTransform>> dots;
    /// World points (x, z used) of the track, in order.
    std::vector<Vector3> track;
    /// Metres the map's width covers.
    float metresAcross = 160.0f;

    /// Where a world point falls on the map (canvas units from its centre) with the vehicle at
    /// `centre`.
    Vector2 MapPoint(Vector3 world, Vector3 centre) const;
    /// The target shown now, nullptr if none.
    static GameObject* CurrentTarget();

    void Update() override;
    void Reflect(Reflector& r) override;

private:
    bool trackResolved_ = false;
};

}  // namespace kestrel::scenes
