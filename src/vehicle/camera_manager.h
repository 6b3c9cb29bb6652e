#pragma once
/// CameraManager: the view cycle of the vehicle camera (its camera button calls ChangeCamera).
///
/// `cameraMode` lists the views in the order the button steps through them; `cameraCounter`
/// is the index of the view in use (game code may set it: 0 is the first view). After all
/// per-frame work the manager applies the view of the counter:
///   Chase    the ChaseCamera follows the target;
///   Top      the camera hangs topHeight above the target, topDistance behind it, looking down;
///   Cockpit  the camera takes the pose of cockpitView (a marker object on the vehicle);
///   Wheel    the camera takes the pose of wheelView.
/// A view whose marker is missing is skipped by ChangeCamera. The camera moved is the
/// ChaseCamera's object (chaseCamera, or one on the manager's own object); the chase camera is
/// enabled when the view becomes Chase and disabled when it becomes another one, and otherwise
/// left as game code set it.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "vehicle/chase_camera.h"

namespace kestrel {

class Transform;

enum class CameraView { Chase, Top, Cockpit, Wheel };

class CameraManager : public Behaviour {
    KESTREL_COMPONENT(CameraManager)
public:
    /// The followed vehicle. Handed to the chase camera whenever it changes here.
    Ref<Transform> target;
    Ref<ChaseCamera> chaseCamera;
    Ref<Transform> cockpitView;
    Ref<Transform> wheelView;
    std::vector<CameraView> cameraMode = {CameraView::Chase, CameraView::Top, CameraView::Cockpit,
                                          CameraView::Wheel};
    int cameraCounter = 0;
    float topHeight = 14.0f;
    float topDistance = 4.0f;

    CameraManager() = default;
    CameraManager(const CameraManager&) = default;

    /// Next usable view, wrapping to the first.
    void ChangeCamera();
    /// Sets the target (and the chase camera's target) now.
    void SetTarget(Transform* t);
    /// The view the counter selects (the first when the counter is out of range).
    CameraView currentView() const;

    void Awake() override;
    void LateUpdate() override;
    void Reflect(Reflector& r) override;

private:
    bool ViewUsable(CameraView v) const;
    ChaseCamera* Chase() const;
    Ref<Transform> pushedTarget_;
    CameraView appliedView_ = CameraView::Chase;
    bool viewApplied_ = false;
};

}  // namespace kestrel
