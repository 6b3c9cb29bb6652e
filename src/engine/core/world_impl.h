#pragma once
/// Engine-internal: the state behind World. Only src/engine/core includes this.

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"

namespace kestrel {

/// The game clock in exact integer units (see time.h for the rounding).
struct TimeState {
    static constexpr std::int64_t kUnitsPerSecond = 39'600'000;
    static constexpr std::int64_t kFixedStepUnits = kUnitsPerSecond / 50;  // 0.02 s
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    std::int64_t gameUnits = 0;
    double unscaledSeconds = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;   // as last set
    float frameScale = 1.0f;  // the scale applied to the current frame's delta
    std::int64_t fixedTicks = 0;
    int frameCount = 0;
    bool inFixed = false;

    static std::int64_t ToUnits(double seconds);
    double seconds() const { return static_cast<double>(gameUnits) / kUnitsPerSecond; }
    void Advance(float realDeltaSeconds);
};

struct World::Impl {
    explicit Impl(World& w) : self(w) {}

    World& self;
    std::vector<std::unique_ptr<GameObject>> objects;  // creation order; owner of everything
    std::vector<Behaviour*> behaviours;                // attachment order, for dispatch
    std::vector<EngineSystem*> systems;

    // Building: Awake/OnEnable of what is touched inside a build wait for its end.
    int buildDepth = 0;
    std::vector<GameObject*> buildDirty;

    // Removal.
    std::vector<Object*> pendingDestroy;
    struct DelayedDestroy {
        std::int64_t due = 0;
        Handle target;
    };
    std::vector<DelayedDestroy> delayedDestroys;

    // Delayed calls, ordered by due time then scheduling order.
    struct InvokeKey {
        std::int64_t due = 0;
        std::uint64_t seq = 0;
        friend bool operator<(const InvokeKey& a, const InvokeKey& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        }
    };
    struct Invocation {
        Handle owner;
        std::string method;
        std::function<void()> call;
        std::int64_t rate = 0;  // > 0 repeating
    };
    std::map<InvokeKey, Invocation> invokes;
    std::uint64_t nextInvokeSeq = 1;
    struct RunningInvoke {
        Handle owner;
        std::string method;
        bool repeating = false;
        bool cancelled = false;
    };
    std::vector<RunningInvoke> runningInvokes;  // stack: a call may run SendMessage etc.

    // Routines.
    struct RoutineEntry {
        std::uint64_t id = 0;
        Behaviour* owner = nullptr;
        Routine::Handle coro;
        Routine::promise_type::Wait wait = Routine::promise_type::Wait::Frame;
        std::int64_t wakeUnits = 0;
        double wakeReal = 0.0;
        int suspendFrame = 0;
        bool executing = false;
        bool dead = false;
    };
    std::vector<RoutineEntry> routines;
    std::uint64_t nextRoutineId = 1;
    int routineBusy = 0;  // no compaction of `routines` while > 0

    TimeState time;

    // Scenes.
    int activeBuildIndex = -1;
    std::string activeSceneName;
    std::optional<int> pendingLoad;
    bool inSceneLoad = false;

    int dispatchDepth = 0;
    bool inRemoval = false;
    bool inFrame = false;

    // Object and component life.
    GameObject* NewObject(std::string name);
    void Attach(GameObject* go, std::unique_ptr<Component> c);
    void TouchObject(GameObject* go);
    void TouchTree(GameObject* root);
    void TouchComponent(Component* c);
    void SyncObject(GameObject* go);
    void SyncComponent(Component* c);
    void MarkDestroy(Object* o);
    void RemovePending();
    void ProcessDelayedDestroys();
    void RemoveAllObjects();
    GameObject* CloneTree(const GameObject& original, Transform* parent, bool atPose,
                          Vector3 position, Quaternion rotation);

    // Frame phases.
    void LoadPendingScene();
    void RunStarts();
    void RunFixedSteps();
    void RunInvokes();
    void RunRoutines();
    template <class F>
    void ForEachRunning(F&& f);

    // Delayed calls and routines.
    void ScheduleInvoke(Behaviour* b, std::string_view method, std::function<void()> call,
                        float delay, std::int64_t rate);
    void CancelInvokes(const Behaviour* b, const std::string* method);
    bool HasInvokes(const Behaviour* b, const std::string* method) const;
    RoutineHandle StartRoutine(Behaviour* b, Routine::Handle h);
    void ResumeRoutine(std::size_t index);
    void StopRoutine(RoutineEntry& e);
    void StopRoutinesOf(Behaviour* b, std::uint64_t onlyId = 0);
    void CompactRoutines();

    std::vector<EngineSystem*> SystemsSnapshot() const { return systems; }
};

/// Engine-internal access to a world's state.
struct WorldAccess {
    static World::Impl& Of(World& w) { return *w.impl_; }
};

void LogHookException(const Component* c, const char* hook, const char* what);

/// Runs a game hook, logging instead of letting an exception escape the frame.
template <class F>
void Guarded(const Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogHookException(c, hook, e.what());
    } catch (...) {
        LogHookException(c, hook, "unknown exception");
    }
}

namespace detail {
/// The registered scene of a build index (scene_manager.cpp).
bool FindScene(int buildIndex, std::string* name, SceneBuilder* builder);
}  // namespace detail

/// The time state of the current world, or nullptr when there is none.
TimeState* CurrentTime();

/// Pre-order list of `root` and every object below it.
void CollectSubtree(GameObject* root, std::vector<GameObject*>& out);

}  // namespace kestrel
