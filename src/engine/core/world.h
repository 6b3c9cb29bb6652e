#pragma once
/// The world: every live object, the frame loop, and the engine systems plugged into it.
///
/// One frame, in this order (Frame()):
///   1. pending scene load: remove the old scene's objects, build the new one, then Awake and
///      OnEnable of its objects at once;
///   2. Start of behaviours enabled before this frame and not yet started;
///   3. fixed steps, as many as the game clock owes (0.02 s each, none at time scale 0):
///      FixedUpdate of every behaviour, then each system's FixedStep (physics step, then the
///      trigger and collision callbacks it collected);
///   4. Update;
///   5. due delayed calls (Invoke) and routines;
///   6. LateUpdate ("after all per-frame work"), then each system's LateFrame;
///   7. each system's Render;
///   8. removal of destroyed objects (OnDisable, OnDestroy, then gone; handles go null);
///   9. each system's EndFrame (the progress store commits its dirty keys here).
/// Behaviours are called in creation order. Objects created during a frame take part from
/// the next frame on (their Start runs then). Objects and components destroyed during a frame
/// get no further hooks in it (but OnDisable/OnDestroy at removal); Find and GetComponent skip
/// them. A hook that throws is logged ("[engine] ...") and the frame goes on.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace kestrel {

/// An engine subsystem driven by the frame loop (physics, audio, renderer, store...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void FixedStep(float dt) { (void)dt; }
    /// After LateUpdate, before Render.
    virtual void LateFrame() {}
    virtual void Render() {}
    virtual void EndFrame() {}
    /// Before the objects of the old scene are removed.
    virtual void SceneUnloading() {}
    virtual void SceneLoaded() {}
    /// After the behaviours got OnApplicationPause (the store flushes on going to background).
    virtual void ApplicationPaused(bool paused) { (void)paused; }
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world game code talks to (GameObject::Find, Destroy, Time...). Set by the app,
    /// the runner and test fixtures; the newest World constructed becomes current.
    static World& current();
    static bool hasCurrent();
    void MakeCurrent();

    /// Runs one frame with this much real time elapsed (seconds).
    void Frame(float realDeltaSeconds);

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    /// Copies an object tree with its components (Component::Clone); every reflected Ref (and
    /// Ref list) of the copies that points into the template tree is pointed at the matching
    /// copy, references outside the tree stay. The root is named original.name + "(Clone)" and
    /// placed under `parent` at the given world pose. Active flags are copied (a copy of an
    /// inactive template stays inactive and is not awoken); the copies get Awake/OnEnable once
    /// everything is in place, and Start in the next frame.
    GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    /// As above; under `parent` with the template's local values, or, without a parent, at the
    /// template's world position and rotation.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    /// Marks an object (or component) for removal at the end of the frame, or after `delay`
    /// seconds of game time. A GameObject goes with its children and components. A Transform
    /// cannot be destroyed on its own (logged, nothing happens).
    void Destroy(Object* object, float delay = 0.0f);
    /// Marks the object's whole hierarchy (from its root) to survive scene loads.
    void DontDestroyOnLoad(GameObject* object);

    /// While building (a scene builder runs inside one), Awake/OnEnable are deferred until the
    /// build ends, so builders can fill in fields first. Nested scopes are allowed.
    void BeginBuild();
    void EndBuild();
    bool building() const;

    /// Sends OnApplicationPause to every active behaviour and tells the systems.
    void SetApplicationPaused(bool paused);

    void AddSystem(EngineSystem* system);  // not owned; must outlive its registration
    void RemoveSystem(EngineSystem* system);

    /// Every live root object, creation order.
    std::vector<GameObject*> Roots() const;
    /// Every live object, creation order.
    std::vector<GameObject*> AllObjects() const;
    /// Removes every object now (test teardown); no scene is running afterwards.
    void Clear();

    struct Impl;

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;
    friend struct WorldAccess;
    std::unique_ptr<Impl> impl_;
};

/// Game-facing shorthands for the current world.
void Destroy(Object* object, float delay = 0.0f);
void DontDestroyOnLoad(GameObject* object);
GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

/// First active object that has a component of type T (creation order), or nullptr.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (GameObject* o : World::current().AllObjects()) {
        if (!includeInactive && !o->activeInHierarchy())
            continue;
        if (T* c = o->GetComponent<T>())
            return c;
    }
    return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (GameObject* o : World::current().AllObjects()) {
        if (!includeInactive && !o->activeInHierarchy())
            continue;
        for (T* c : o->GetComponents<T>())
            out.push_back(c);
    }
    return out;
}

}  // namespace kestrel
