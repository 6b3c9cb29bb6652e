/*
 * Cycles through a list of camera views and places the camera for the current one after each
 * frame's updates. ChangeCamera only moves cameraCounter; LateUpdate then acts on it, switching
 * the chase camera on or off and posing the camera itself for the other views. The target is
 * shared with the chase camera, and pushedTarget_ remembers which one was last handed over.
 */
#include "vehicle/camera_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace kestrel {

void CameraManager::Awake() {
    if (!chaseCamera)
        chaseCamera = GetComponent<ChaseCamera>();
}

ChaseCamera* CameraManager::Chase() const {
    if (ChaseCamera* c = chaseCamera.get())
        return c;
    // Covers a reference that is empty before Awake or whose camera has since gone.
    return GetComponent<ChaseCamera>();
}

CameraView CameraManager::currentView() const {
    if (cameraMode.empty())
        return CameraView::Chase;
    // Callers may ask before LateUpdate has put a bad counter back to 0.
    if (cameraCounter < 0 || cameraCounter >= static_cast<int>(cameraMode.size())) {
        return cameraMode.front();
    }
    return cameraMode[static_cast<std::size_t>(cameraCounter)];
}

bool CameraManager::ViewUsable(CameraView v) const {
    switch (v) {
        case CameraView::Chase:
            return Chase() != nullptr;
        case CameraView::Top:
            return target.get() != nullptr;
        case CameraView::Cockpit:
            return cockpitView.get() != nullptr;
        case CameraView::Wheel:
            return wheelView.get() != nullptr;
    }
    return false;
}

void CameraManager::ChangeCamera() {
    const int n = static_cast<int>(cameraMode.size());
    if (n == 0)
        return;
    int next = cameraCounter;
    // The search starts after the current view and tries it last, so with no usable view a valid
    // counter ends where it began. With 4 views, counter 3 goes on to 0.
    for (int tries = 0; tries < n; ++tries) {
        next = (next + 1 < n && next + 1 >= 0) ? next + 1 : 0;
        if (ViewUsable(cameraMode[static_cast<std::size_t>(next)]))
            break;
    }
    cameraCounter = next;
}

void CameraManager::SetTarget(Transform* t) {
    target = t;
    if (ChaseCamera* c = Chase())
        c->target = t;
    // Marks the target as handed over, so LateUpdate does not push it again over one set on the
    // chase camera later.
    pushedTarget_ = t;
}

void CameraManager::LateUpdate() {
    if (cameraCounter < 0 || cameraCounter >= static_cast<int>(cameraMode.size())) {
        cameraCounter = 0;
    }
    ChaseCamera* chase = Chase();
    // Hand a changed target to the chase camera; a target given to the chase camera directly
    // stays until the manager's own target changes.
    if (target.get() != pushedTarget_.get()) {
        pushedTarget_ = target;
        if (chase && target)
            chase->target = target;
    }
    const CameraView view = currentView();
    // The chase camera is switched only when the view changes, so game code may keep it
    // disabled (the garage stage turns its own rig while the vehicle camera is off).
    const bool changed = viewApplied_ ? view != appliedView_ : view != CameraView::Chase;
    if (chase && changed) {
        chase->SetEnabled(view == CameraView::Chase);
    }
    viewApplied_ = true;
    appliedView_ = view;
    // The views below move the chase camera's object if there is one, otherwise this component's
    // own.
    Transform* cam = chase ? chase->transform() : transform();
    switch (view) {
        case CameraView::Chase:
            break;
        case CameraView::Top:
            if (Transform* t = target.get()) {
                const Vector3 p = t->position();
                Vector3 back = t->forward();
                back.y = 0.0f;
                // Holds the target's level heading, so subtracting it below puts the camera
                // behind. A target pointing straight up or down has no level heading, and
                // normalizing a near-zero vector is avoided by using the world's forward.
                back = back.sqrMagnitude() > 1e-6f ? back.normalized() : Vector3::forward();
                cam->SetPosition(p - back * topDistance + Vector3::up() * topHeight);
                cam->LookAt(p);
            }
            break;
        case CameraView::Cockpit:
            if (Transform* v = cockpitView.get()) {
                cam->SetPositionAndRotation(v->position(), v->rotation());
            }
            break;
        case CameraView::Wheel:
            if (Transform* v = wheelView.get()) {
                cam->SetPositionAndRotation(v->position(), v->rotation());
            }
            break;
    }
}

void CameraManager::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(target);
    KESTREL_FIELD(chaseCamera);
    KESTREL_FIELD(cockpitView);
    KESTREL_FIELD(wheelView);
    KESTREL_FIELD(cameraCounter);
    KESTREL_FIELD(topHeight);
    KESTREL_FIELD(topDistance);
    KESTREL_METHOD(ChangeCamera);
}

}  // namespace kestrel
