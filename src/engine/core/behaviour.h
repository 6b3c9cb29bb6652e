#pragma once
/// Behaviours: components with an enabled flag and the lifecycle the engine calls.
///
/// Lifecycle (see World for the frame order):
/// - Awake: once, when the object is first active in hierarchy (even if the behaviour is disabled).
/// - OnEnable / OnDisable: on every change of (active in hierarchy && enabled).
/// - Start: once, before the behaviour's first FixedUpdate or Update, in the frame after it was
///   first enabled (objects of a scene that loads at a frame boundary start in that frame).
/// - FixedUpdate every physics step (0.02 s of game time), Update every frame, LateUpdate after
///   all per-frame work of the frame.
/// - OnTriggerEnter/Stay/Exit, OnCollisionEnter: after each physics step.
/// - OnApplicationPause(true) when the app goes to the background, (false) when it returns.
/// - OnDestroy: when the behaviour or its object is removed (end of frame).
///
/// Delayed calls (Invoke) count game time, are not due while the time scale is 0, keep running
/// when the object is deactivated and are dropped when the behaviour is destroyed.
/// Routines (StartCoroutine) stop when the object is deactivated or the behaviour destroyed.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace kestrel {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// enabled && gameObject()->activeInHierarchy().
    bool isActiveAndEnabled() const;

    // Lifecycle hooks, all no-ops by default.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnTriggerStay(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }

    /// Calls the reflected method `method` after `seconds` of game time.
    void Invoke(std::string_view method, float seconds);
    /// Calls it after `seconds`, then every `rate` seconds until cancelled. Calls that fall due
    /// within one frame all run in it. A rate below 0.00001 s is refused (logged).
    void InvokeRepeating(std::string_view method, float seconds, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    /// Runs a routine; its first part runs at once, up to its first co_await. On an inactive
    /// object it logs an error, runs nothing and returns an empty handle.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    /// Calls a reflected method by name now on every behaviour of this object that lists it
    /// (component order); false (and a log line) when none does.
    bool SendMessage(std::string_view method);

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

private:
    friend class World;
    // The method of that name for Invoke, looked up once per name and kept: a behaviour that
    // schedules the same call every step would otherwise walk its whole Reflect each time.
    // Bound to this behaviour, so never copied with it.
    std::function<void()> InvokeTarget(std::string_view method);
    std::vector<std::pair<std::string, std::function<void()>>> invokeTargets_;

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledInWorld_ = false;  // OnEnable delivered and not yet matched by OnDisable
    int startFrame_ = 0;           // first frame whose Start phase may start it
    int routineCount_ = 0;         // live routines owned by this behaviour
};

}  // namespace kestrel
