/*
 * Runs the life of a world: it creates, clones and removes objects, delivers component hooks, and
 * drives each frame's phases, fixed steps, delayed calls and routines. Changes in activity pass
 * through the Touch functions to SyncComponent, which compares what a component has already been
 * told with what should hold now; an open build postpones that until the outermost EndBuild.
 * Destruction has two stages: MarkDestroy only sets flags and queues, and RemovePending later runs
 * the final hooks and frees memory, so pointers stay usable during dispatch. Hooks may re-enter
 * nearly all of this, which is why loops go by index and flags are set before the calls they
 * guard.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/object_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world_impl.h"

namespace kestrel {
namespace {

// Constructed worlds, oldest first; the last one is current.
std::vector<World*>& WorldStack() {
    // Function-local, so the vector is built on first use, even when a World is constructed during
    // static initialization.
    static std::vector<World*> stack;
    return stack;
}

// Packs index into the upper 32 bits and generation into the lower ones: index 3, generation 2
// gives 0x0000000300000002. Keeping the generation in the key stops a stale handle from matching a
// newer object that reuses its index.
std::uint64_t HandleKey(Handle h) {
    return (std::uint64_t{h.index} << 32) | h.generation;
}

// Rewrites every reflected reference of a copied component that points into the template tree.
class RefRemapper final : public Reflector {
public:
    // Keeps a reference to the map, not a copy, so the map must outlive the remapper.
    explicit RefRemapper(const std::unordered_map<std::uint64_t, Object*>& map) : map_(map) {}
    void Field(std::string_view, FieldPtr ptr) override {
        if (RefBase** ref = std::get_if<RefBase*>(&ptr)) {
            Remap(**ref);
        } else if (RefListView* list = std::get_if<RefListView>(&ptr)) {
            const std::size_t n = list->size();
            for (std::size_t i = 0; i < n; ++i)
                Remap(*list->at(i));
        }
    }

private:
    // An empty handle stays empty, and a handle that is not in the map is left alone. A copied
    // component therefore goes on sharing whatever its template referenced outside the cloned
    // tree.
    void Remap(RefBase& ref) const {
        if (ref.handle() == Handle{})
            return;
        auto it = map_.find(HandleKey(ref.handle()));
        if (it != map_.end())
            ref.reset(it->second);
    }
    const std::unordered_map<std::uint64_t, Object*>& map_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Time

std::int64_t TimeState::ToUnits(double seconds) {
    // Written as a negated comparison because each comparison with NaN is false; zero and negative
    // values take the same exit.
    if (!(seconds > 0.0))
        return 0;  // also NaN
    const double units = seconds * static_cast<double>(kUnitsPerSecond);
    // The limit sits just below the int64 maximum of about 9.22e18, as llround has no defined
    // result for a value that does not fit.
    if (units > 9.0e18)
        return std::int64_t{9'000'000'000'000'000'000};
    return std::llround(units);
}

// Opens a frame's clock. A negative, infinite or NaN delta counts as 0, but the frame is still
// counted.
void TimeState::Advance(float realDeltaSeconds) {
    const float real =
        std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0.0f ? realDeltaSeconds : 0.0f;
    ++frameCount;
    unscaledDeltaTime = real;
    unscaledSeconds += real;
    // Latched once, so a hook that changes timeScale during the frame affects the next frame and
    // all phases of this one agree on the scale.
    frameScale = timeScale;
    // Only game time is capped; unscaledSeconds above has already taken the full delta. With a
    // real delta of twice the cap and a scale of 0.5, deltaTime is half the cap.
    const float capped = std::min(real, kMaximumDeltaTime);
    deltaTime = capped * frameScale;
    // Game time accumulates in integer units, so it does not lose precision as it grows. ToUnits
    // returns 0 for a scale of zero or less, so gameUnits never runs backwards.
    gameUnits += ToUnits(static_cast<double>(capped) * static_cast<double>(frameScale));
}

// Null while no World exists, so callers have to check. The pointer goes into the current world
// and must not be kept beyond that world's life.
TimeState* CurrentTime() {
    auto& stack = WorldStack();
    return stack.empty() ? nullptr : &WorldAccess::Of(*stack.back()).time;
}

// Builds messages such as "[engine] Mover on Player: Update threw: bad index". Without a
// component, as for engine systems, the text starts directly with the hook name.
void LogHookException(const Component* c, const char* hook, const char* what) {
    std::string who;
    if (c) {
        who = c->TypeName();
        if (c->gameObject())
            who += " on " + c->gameObject()->name;
        who += ": ";
    }
    Debug::LogError("[engine] " + who + hook + " threw: " + what);
}

// Uses an explicit stack instead of recursion, so a deep hierarchy cannot exhaust the call stack.
// Appends to `out` without clearing it.
void CollectSubtree(GameObject* root, std::vector<GameObject*>& out) {
    // Depth-first, parents before children, siblings in order.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        out.push_back(go);
        const auto& kids = go->transform()->children();
        // Pushed in reverse so that the first child is popped first: a root with children A
        // (holding A1) and B comes out as root, A, A1, B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
}

// ---------------------------------------------------------------------------------------------
// Object and component life

GameObject* World::Impl::NewObject(std::string name) {
    // Creates an object whose first component is its Transform and hands ownership to `objects`.
    // No hook runs here; the caller links the parent and then calls TouchObject or adds the object
    // to buildDirty.
    auto go = std::unique_ptr<GameObject>(new GameObject());
    go->world_ = &self;
    go->name = std::move(name);
    auto t = std::make_unique<Transform>();
    t->gameObject_ = go.get();
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
    GameObject* raw = go.get();
    objects.push_back(std::move(go));
    return raw;
}

// Takes ownership of the component and links it to its object, without delivering any hook. The
// order of attachment is the order in `behaviours`, and so the order in which the frame phases
// visit behaviours.
void World::Impl::Attach(GameObject* go, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = go;
    go->components_.push_back(std::move(c));
    if (go->destroyPending())
        raw->destroyPending_ = true;  // goes with its object
    if (auto* b = dynamic_cast<Behaviour*>(raw))
        behaviours.push_back(b);
}

// Outside a build the hooks run before this returns. Inside one the object is only noted, and
// EndBuild syncs it once however often it was touched.
void World::Impl::TouchObject(GameObject* go) {
    if (buildDepth > 0) {
        buildDirty.push_back(go);
    } else {
        SyncObject(go);
    }
}

void World::Impl::TouchTree(GameObject* root) {
    // The tree is collected before the first hook runs, so a hook that reparents or adds children
    // does not disturb this walk.
    std::vector<GameObject*> tree;
    CollectSubtree(root, tree);
    if (buildDepth > 0) {
        buildDirty.insert(buildDirty.end(), tree.begin(), tree.end());
        return;
    }
    for (GameObject* go : tree)
        SyncObject(go);
}

// During a build the whole owning object is queued instead of the component. That costs only some
// checks, since SyncComponent does nothing for components already up to date.
void World::Impl::TouchComponent(Component* c) {
    if (buildDepth > 0) {
        buildDirty.push_back(c->gameObject_);
    } else {
        SyncComponent(c);
    }
}

void World::Impl::SyncObject(GameObject* go) {
    if (go->destroyPending())
        return;
    // Goes by index and reads size() each time because Awake or OnEnable may add components, which
    // can reallocate the vector. The added ones are visited too.
    for (std::size_t i = 0; i < go->components_.size(); ++i)
        SyncComponent(go->components_[i].get());
}

// Brings one component's delivered state (Awake, OnEnable/OnDisable, engine hooks) in line with
// its object's activity and its enabled flag. Idempotent, so hooks that change activation
// again (nested calls) leave everything consistent.
void World::Impl::SyncComponent(Component* c) {
    if (c->destroyPending())
        return;
    GameObject* go = c->gameObject_;
    auto* b = dynamic_cast<Behaviour*>(c);
    // Components that are not Behaviours have no Awake, Start or enabled flag; their engine hooks
    // follow the object's activity alone.
    if (!b) {
        const bool want = go->activeInHierarchy();
        if (want && !c->engineEnabled_) {
            c->engineEnabled_ = true;
            Guarded(c, "OnEngineEnable", [c] { c->OnEngineEnable(); });
        } else if (!want && c->engineEnabled_) {
            c->engineEnabled_ = false;
            Guarded(c, "OnEngineDisable", [c] { c->OnEngineDisable(); });
        }
        return;
    }
    if (go->activeInHierarchy() && !b->awoken_) {
        // Set before the call, so a nested sync started from inside Awake does not run Awake
        // again.
        b->awoken_ = true;
        Guarded(b, "Awake", [b] { b->Awake(); });
        if (b->destroyPending())
            return;
    }
    // Read again after Awake, which may have deactivated the object or disabled the component. In
    // that case OnEnable is not delivered.
    const bool active = go->activeInHierarchy();
    const bool want = active && b->enabled_;
    if (want && !b->enabledInWorld_) {
        b->enabledInWorld_ = true;
        // Sets the earliest frame for Start. In frame 10, a behaviour enabled by a scene load gets
        // 10 and starts in that same frame, as RunStarts follows the load; one enabled by another
        // behaviour's Update gets 11. Re-enabling before Start has run sets the frame anew.
        if (!b->started_)
            b->startFrame_ = inSceneLoad ? time.frameCount : time.frameCount + 1;
        b->engineEnabled_ = true;
        // The engine side comes up before the behaviour's own OnEnable and goes down after its
        // OnDisable, so both user hooks run while the engine side is enabled.
        Guarded(b, "OnEngineEnable", [b] { b->OnEngineEnable(); });
        Guarded(b, "OnEnable", [b] { b->OnEnable(); });
    } else if (!want && b->enabledInWorld_) {
        b->enabledInWorld_ = false;
        Guarded(b, "OnDisable", [b] { b->OnDisable(); });
        b->engineEnabled_ = false;
        Guarded(b, "OnEngineDisable", [b] { b->OnEngineDisable(); });
    }
    // Only an inactive object stops routines. Disabling just the component leaves them running.
    if (!go->activeInHierarchy() && b->routineCount_ > 0)
        StopRoutinesOf(b);
}

// Flags the object, its whole subtree and their components at once, so dispatch skips them from
// now on, but frees nothing and runs no hook. Only the given object is queued; RemovePending walks
// its subtree again.
void World::Impl::MarkDestroy(Object* o) {
    if (o->destroyPending_)
        return;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        std::vector<GameObject*> tree;
        CollectSubtree(go, tree);
        for (GameObject* g : tree) {
            g->destroyPending_ = true;
            for (auto& c : g->components_)
                c->destroyPending_ = true;
        }
    } else {
        o->destroyPending_ = true;
    }
    pendingDestroy.push_back(o);
}

void World::Impl::ProcessDelayedDestroys() {
    if (delayedDestroys.empty())
        return;
    std::vector<DelayedDestroy> due;
    // Entries still waiting move to the front and the due ones to the tail, both in their original
    // order. Due means `due <= gameUnits`, so the countdown stands still while game time does.
    auto split =
        std::stable_partition(delayedDestroys.begin(), delayedDestroys.end(),
                              [&](const DelayedDestroy& d) { return d.due > time.gameUnits; });
    due.assign(split, delayedDestroys.end());
    delayedDestroys.erase(split, delayedDestroys.end());
    for (const DelayedDestroy& d : due) {
        // The target is held by handle, so one that was removed before its delay ran out no longer
        // resolves and is skipped.
        if (Object* o = Object::Resolve(d.target))
            MarkDestroy(o);
    }
}

// Removes everything marked, in rounds: hooks of one round may destroy more.
void World::Impl::RemovePending() {
    // Must not run during dispatch: it erases from `behaviours`, which the dispatch loops walk by
    // index up to a count taken at their start.
    assert(dispatchDepth == 0 && buildDepth == 0 &&
           "objects are removed outside dispatch and builds");
    if (inRemoval)
        return;  // a removal hook asked again: the running loop picks the new marks up
    inRemoval = true;
    while (!pendingDestroy.empty()) {
        std::vector<Object*> batch;
        // Swapping leaves the queue empty for the hooks below. Whatever they destroy forms the
        // next batch, and the loop ends once a round queues nothing.
        batch.swap(pendingDestroy);
        std::vector<GameObject*> goBatch;
        std::vector<Component*> compBatch;
        for (Object* o : batch) {
            if (auto* root = dynamic_cast<GameObject*>(o)) {
                // The removing_ flag keeps an object from being handled twice, for example when a
                // child and then its parent were destroyed in the same frame and both were queued.
                if (root->removing_)
                    continue;
                // The current subtree goes, including children parented after Destroy.
                std::vector<GameObject*> tree;
                CollectSubtree(root, tree);
                for (GameObject* g : tree) {
                    if (g->removing_)
                        continue;
                    g->removing_ = true;
                    g->destroyPending_ = true;
                    goBatch.push_back(g);
                    for (auto& c : g->components_) {
                        c->destroyPending_ = true;
                        if (!c->removing_) {
                            c->removing_ = true;
                            compBatch.push_back(c.get());
                        }
                    }
                }
            } else {
                auto* c = static_cast<Component*>(o);
                if (c->removing_)
                    continue;
                c->removing_ = true;
                compBatch.push_back(c);
            }
        }

        // Each component's behaviour side, looked up once for the three passes below.
        std::vector<Behaviour*> behBatch(compBatch.size());
        for (std::size_t i = 0; i < compBatch.size(); ++i)
            behBatch[i] = dynamic_cast<Behaviour*>(compBatch[i]);

        // All disable hooks of the batch run before the first OnDestroy, and nothing is freed
        // until both passes are done. A hook can therefore still reach the other objects that go
        // in the same round.
        for (std::size_t i = 0; i < compBatch.size(); ++i) {
            Component* c = compBatch[i];
            Behaviour* b = behBatch[i];
            if (b && b->enabledInWorld_) {
                b->enabledInWorld_ = false;
                Guarded(b, "OnDisable", [b] { b->OnDisable(); });
            }
            if (c->engineEnabled_) {
                c->engineEnabled_ = false;
                Guarded(c, "OnEngineDisable", [c] { c->OnEngineDisable(); });
            }
        }
        for (std::size_t i = 0; i < compBatch.size(); ++i) {
            Component* c = compBatch[i];
            Behaviour* b = behBatch[i];
            // OnDestroy pairs with Awake: a behaviour whose object was never active gets neither.
            // OnEngineDestroy below is delivered regardless.
            if (b && b->awoken_)
                Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
            Guarded(c, "OnEngineDestroy", [c] { c->OnEngineDestroy(); });
        }

        // Delayed calls and routines are dropped after the last hooks, so those started inside
        // OnDisable or OnDestroy go as well. Routine entries hold a raw owner pointer, so this has
        // to come before the owner is freed.
        for (Behaviour* b : behBatch) {
            if (b) {
                CancelInvokes(b, nullptr);
                StopRoutinesOf(b);
            }
        }
        // Removes the raw pointers while the behaviours are still alive, since the predicate reads
        // a member of each.
        std::erase_if(behaviours, [](const Behaviour* b) { return b->removing_; });
        // Components destroyed on their own leave their surviving owner.
        for (Component* c : compBatch) {
            GameObject* owner = c->gameObject_;
            // An owner that is itself being removed frees its components along with itself.
            // Otherwise the erase below is what deletes the component.
            if (owner->removing_)
                continue;
            std::erase_if(owner->components_, [c](const auto& p) { return p.get() == c; });
        }
        // Detach removed subtrees from surviving parents, then free them.
        for (GameObject* g : goBatch) {
            Transform* parent = g->transform_->parent_;
            // Only the link between a removed subtree and a surviving parent has to be cut; links
            // inside the subtree disappear with it.
            if (parent && !parent->gameObject_->removing_) {
                std::erase(parent->children_, g->transform_);
            }
        }
        if (!goBatch.empty()) {
            std::erase_if(objects, [](const auto& p) { return p->removing_; });
        }
    }
    inRemoval = false;
    if (routineBusy == 0)
        CompactRoutines();
}

// Marks only the roots, since MarkDestroy covers the objects below them. No hook runs during the
// loop, so `objects` does not change under it.
void World::Impl::RemoveAllObjects() {
    for (auto& o : objects) {
        if (!o->transform_->parent_)
            MarkDestroy(o.get());
    }
    RemovePending();
}

// ---------------------------------------------------------------------------------------------
// Frame phases

template <class F>
void World::Impl::ForEachRunning(F&& f) {
    ++dispatchDepth;
    // The count is taken up front, so behaviours added by a callback wait for a later phase.
    // Elements are fetched by index because such an addition may reallocate the vector.
    const std::size_t n = behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        // Tested right before each call, so a behaviour disabled or destroyed by an earlier one in
        // this phase is already skipped.
        if (b->started_ && b->enabledInWorld_ && !b->destroyPending())
            f(b);
    }
    --dispatchDepth;
}

void World::Impl::LoadPendingScene() {
    if (!pendingLoad)
        return;
    const int index = *pendingLoad;
    // Cleared before anything else runs, so a load requested by the builder or by a hook is kept
    // for the next frame. An unknown index is logged and leaves the present scene in place.
    pendingLoad.reset();
    SceneBuilder builder;
    std::string name;
    if (!detail::FindScene(index, &name, &builder)) {
        Debug::LogError("[scene] no scene with build index " + std::to_string(index));
        return;
    }
    for (EngineSystem* s : SystemsSnapshot())
        s->SceneUnloading();
    // Only the root's flag counts: a kept object that now sits below an unflagged root goes with
    // that root.
    for (auto& o : objects) {
        if (!o->transform_->parent_ && !o->dontDestroyOnLoad_)
            MarkDestroy(o.get());
    }
    RemovePending();
    activeBuildIndex = index;
    activeSceneName = name;
    // Stays set through EndBuild, where the new objects get Awake and OnEnable, so that
    // SyncComponent makes them eligible for Start in this very frame.
    inSceneLoad = true;
    self.BeginBuild();
    Guarded(nullptr, "scene builder", [&] { builder(self); });
    self.EndBuild();
    for (EngineSystem* s : SystemsSnapshot())
        s->SceneLoaded();
    inSceneLoad = false;
}

void World::Impl::RunStarts() {
    ++dispatchDepth;
    const std::size_t n = behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        if (b->started_ || !b->enabledInWorld_ || b->destroyPending())
            continue;
        if (b->startFrame_ > time.frameCount)
            continue;
        // Set before the call, so Start runs once even if it throws. From here on ForEachRunning
        // includes the behaviour.
        b->started_ = true;
        Guarded(b, "Start", [b] { b->Start(); });
    }
    --dispatchDepth;
}

// Runs as many steps as game time owes. With 2.5 steps' worth of units elapsed and fixedTicks at
// 0, it runs two and leaves the half for later frames. Comparing total ticks with total units
// keeps rounding errors from building up, and the cap in Advance limits how much one frame can
// add.
void World::Impl::RunFixedSteps() {
    if (time.frameScale <= 0.0f)
        return;
    while ((time.fixedTicks + 1) * TimeState::kFixedStepUnits <= time.gameUnits) {
        ++time.fixedTicks;
        time.inFixed = true;
        ForEachRunning([](Behaviour* b) { Guarded(b, "FixedUpdate", [b] { b->FixedUpdate(); }); });
        for (EngineSystem* s : SystemsSnapshot()) {
            Guarded(nullptr, "FixedStep", [s] { s->FixedStep(TimeState::kFixedDeltaTime); });
        }
        time.inFixed = false;
    }
}

// Runs the calls that have come due, relying on `invokes` being sorted by due time: the first
// entry beyond gameUnits ends the phase.
void World::Impl::RunInvokes() {
    if (time.frameScale <= 0.0f || invokes.empty())
        return;
    // Calls scheduled while this phase runs wait for the next frame.
    const std::uint64_t limit = nextInvokeSeq;
    for (;;) {
        // The search starts over after each call because the callback may add or cancel entries,
        // which could invalidate a kept iterator.
        auto it = invokes.begin();
        while (it != invokes.end() && it->first.due <= time.gameUnits && it->first.seq >= limit)
            ++it;
        if (it == invokes.end() || it->first.due > time.gameUnits)
            break;
        InvokeKey key = it->first;
        Invocation inv = std::move(it->second);
        invokes.erase(it);
        Object* owner = Object::Resolve(inv.owner);
        if (!owner || owner->destroyPending())
            continue;
        auto* b = static_cast<Behaviour*>(owner);
        // The entry has already left `invokes`, so this record stands in for it during the call.
        // CancelInvokes sets its flag when a callback cancels itself, and HasInvokes can still
        // report a repeating one.
        runningInvokes.push_back(RunningInvoke{inv.owner, inv.method, inv.rate > 0, false});
        Guarded(b, inv.method.c_str(), inv.call);
        const bool cancelled = runningInvokes.back().cancelled;
        runningInvokes.pop_back();
        if (inv.rate > 0 && !cancelled) {
            Object* still = Object::Resolve(inv.owner);
            if (still && !still->destroyPending()) {
                // The next due time builds on the planned one, not on the current time, so the
                // rhythm does not drift. The old sequence number is kept, so missed repeats catch
                // up in this phase: due 100, rate 30 and gameUnits 170 run at 100, 130 and 160,
                // then wait for 190.
                key.due += inv.rate;
                invokes.emplace(key, std::move(inv));
            }
        }
    }
}

void World::Impl::RunRoutines() {
    if (routines.empty())
        return;
    // While this count is above zero no entry is erased, so the indices stay valid. Routines
    // started during the loop lie beyond `n` and already had their first run in StartRoutine.
    ++routineBusy;
    const std::size_t n = routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines[i];
        // A routine that suspended in frame 7 has suspendFrame 7 and can resume in frame 8 at the
        // earliest, even if its wait time is zero.
        if (e.dead || e.executing || e.suspendFrame >= time.frameCount)
            continue;
        if (e.owner->destroyPending())
            continue;
        bool ready = false;
        switch (e.wait) {
            case Routine::promise_type::Wait::None:
            case Routine::promise_type::Wait::Frame:
                ready = true;
                break;
            case Routine::promise_type::Wait::Seconds:
                // Waits on game time also need a running clock, so one that is already over still
                // holds while the scale is 0. Frame and real-time waits go on during such a pause.
                ready = time.frameScale > 0.0f && time.gameUnits >= e.wakeUnits;
                break;
            case Routine::promise_type::Wait::RealSeconds:
                ready = time.unscaledSeconds >= e.wakeReal;
                break;
        }
        if (ready)
            ResumeRoutine(i);
    }
    --routineBusy;
    if (routineBusy == 0)
        CompactRoutines();
}

// ---------------------------------------------------------------------------------------------
// Delayed calls

void World::Impl::ScheduleInvoke(Behaviour* b, std::string_view method, std::function<void()> call,
                                 float delay, std::int64_t rate) {
    // A negative or NaN delay becomes 0, so the call is due at once. The sequence number gives two
    // calls due at the same unit different keys, and lets RunInvokes recognize those scheduled
    // during its own phase.
    const InvokeKey key{time.gameUnits + TimeState::ToUnits(delay), nextInvokeSeq++};
    invokes.emplace(key, Invocation{b->handle(), std::string(method), std::move(call), rate});
}

// A null `method` matches all calls of the behaviour. Calls in progress can only be flagged: they
// finish, but are not scheduled again.
void World::Impl::CancelInvokes(const Behaviour* b, const std::string* method) {
    const Handle h = b->handle();
    std::erase_if(invokes, [&](const auto& kv) {
        return kv.second.owner == h && (!method || kv.second.method == *method);
    });
    for (RunningInvoke& r : runningInvokes) {
        if (r.owner == h && (!method || r.method == *method))
            r.cancelled = true;
    }
}

bool World::Impl::HasInvokes(const Behaviour* b, const std::string* method) const {
    const Handle h = b->handle();
    for (const auto& [key, inv] : invokes) {
        if (inv.owner == h && (!method || inv.method == *method))
            return true;
    }
    for (const RunningInvoke& r : runningInvokes) {
        // A one-shot call that is just running no longer counts as pending, whereas a repeating
        // one does, because it will be put back afterwards.
        if (r.repeating && !r.cancelled && r.owner == h && (!method || r.method == *method))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineHandle World::Impl::StartRoutine(Behaviour* b, Routine::Handle h) {
    // Runs the routine up to its first suspension before returning. The handle carries an id and
    // not a position, since entries move on compaction; a routine that finishes at once still
    // yields its id.
    if (!h)
        return {};
    RoutineEntry e;
    e.id = nextRoutineId++;
    e.owner = b;
    e.coro = h;
    routines.push_back(e);
    ++b->routineCount_;
    ++routineBusy;
    ResumeRoutine(routines.size() - 1);
    --routineBusy;
    if (routineBusy == 0)
        CompactRoutines();
    return RoutineHandle{e.id};
}

// Resumes one routine, then either ends it or records what it waits for. It takes an index because
// the routine may start others, and the push_back can move the entries.
void World::Impl::ResumeRoutine(std::size_t index) {
    ++routineBusy;  // keeps `index` valid while the routine runs
    Routine::Handle h = routines[index].coro;
    routines[index].executing = true;
    Guarded(routines[index].owner, "routine", [h] { h.resume(); });
    // Fetched only now, as a reference taken before resume() could dangle.
    RoutineEntry& e = routines[index];
    e.executing = false;
    // The exception is held in the promise and rethrown here merely to get at its message. It is
    // cleared so that it is not logged again.
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            LogHookException(e.owner, "routine", ex.what());
        } catch (...) {
            LogHookException(e.owner, "routine", "unknown exception");
        }
        h.promise().error = nullptr;
    }
    // `dead` is set here if the routine was stopped while it ran. StopRoutine could not destroy
    // the coroutine then and finishes the job now that `executing` is false.
    if (e.dead || h.done()) {
        StopRoutine(e);
    } else {
        const auto& p = h.promise();
        e.wait = p.wait;
        e.suspendFrame = time.frameCount;
        if (p.wait == Routine::promise_type::Wait::Seconds) {
            e.wakeUnits = time.gameUnits + TimeState::ToUnits(p.seconds);
        } else if (p.wait == Routine::promise_type::Wait::RealSeconds) {
            e.wakeReal = time.unscaledSeconds + std::max(0.0f, p.seconds);
        }
    }
    --routineBusy;
}

// Ends an entry in up to two calls. The first marks it dead and lowers the owner's count; the
// coroutine is destroyed at once, or by a second call from ResumeRoutine if it is executing, since
// destroying a coroutine that is not suspended is undefined behaviour.
void World::Impl::StopRoutine(RoutineEntry& e) {
    if (!e.dead) {
        e.dead = true;
        --e.owner->routineCount_;
    }
    if (e.coro && !e.executing) {
        Routine::Handle h = e.coro;
        // Cleared before destroy(), because destructors of the coroutine's locals may stop
        // routines again and must not find this handle a second time.
        e.coro = nullptr;
        h.destroy();
    }
}

// An `onlyId` of 0 stands for all routines of the behaviour; any other value picks a single one.
void World::Impl::StopRoutinesOf(Behaviour* b, std::uint64_t onlyId) {
    for (std::size_t i = 0; i < routines.size(); ++i) {
        RoutineEntry& e = routines[i];
        if (e.owner == b && !e.dead && (onlyId == 0 || e.id == onlyId))
            StopRoutine(e);
    }
    if (routineBusy == 0)
        CompactRoutines();
}

// Shifts the entries that follow, so it may run only while routineBusy is 0. A dead entry that
// still holds its coroutine is kept.
void World::Impl::CompactRoutines() {
    std::erase_if(routines, [](const RoutineEntry& e) { return e.dead && !e.coro; });
}

// ---------------------------------------------------------------------------------------------
// World

World::World() : impl_(std::make_unique<Impl>(*this)) {
    detail::TouchObjectRegistry();
    // The newest world becomes current at once.
    WorldStack().push_back(this);
}

World::~World() {
    // Hooks of removed objects may create new ones; give them a few rounds, then let go.
    for (int round = 0; round < 8 && !impl_->objects.empty(); ++round)
        impl_->RemoveAllObjects();
    impl_->behaviours.clear();
    for (auto& e : impl_->routines) {
        if (e.coro && !e.executing)
            e.coro.destroy();
    }
    impl_->routines.clear();
    impl_->invokes.clear();
    impl_->objects.clear();
    // Comes last, so the hooks above can still use World::current().
    std::erase(WorldStack(), this);
}

World& World::current() {
    assert(!WorldStack().empty() && "no World exists");
    return *WorldStack().back();
}

bool World::hasCurrent() {
    return !WorldStack().empty();
}

// Moves this world to the top and keeps the order of the others: with A and B, A.MakeCurrent()
// gives B, A, and B becomes current again once A is destroyed.
void World::MakeCurrent() {
    auto& stack = WorldStack();
    std::erase(stack, this);
    stack.push_back(this);
}

// Runs one full frame. The clock advances first, so all phases see the same gameUnits and
// frameCount. Objects destroyed in any phase stay in memory until the removal near the end.
void World::Frame(float realDeltaSeconds) {
    Impl& m = *impl_;
    assert(!m.inFrame && "Frame() is not re-entrant");
    assert(m.buildDepth == 0 && "a build is still open");
    m.inFrame = true;
    m.time.Advance(realDeltaSeconds);

    // Pending scene load first, then the Starts, the fixed steps owed and Update.
    m.LoadPendingScene();
    // Starts come before the fixed steps and Update, so a behaviour receives neither ahead of its
    // own Start.
    m.RunStarts();
    m.RunFixedSteps();
    m.ForEachRunning([](Behaviour* b) { Guarded(b, "Update", [b] { b->Update(); }); });
    // Due delayed calls and routines, then LateUpdate and the systems' LateFrame.
    m.RunInvokes();
    m.RunRoutines();
    m.ForEachRunning([](Behaviour* b) { Guarded(b, "LateUpdate", [b] { b->LateUpdate(); }); });
    for (EngineSystem* s : m.SystemsSnapshot())
        Guarded(nullptr, "LateFrame", [s] { s->LateFrame(); });
    for (EngineSystem* s : m.SystemsSnapshot())
        Guarded(nullptr, "Render", [s] { s->Render(); });
    // Destroyed objects removed, then the systems' EndFrame (the store commits there).
    m.ProcessDelayedDestroys();
    m.RemovePending();
    for (EngineSystem* s : m.SystemsSnapshot())
        Guarded(nullptr, "EndFrame", [s] { s->EndFrame(); });
    m.inFrame = false;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    GameObject* go = impl_->NewObject(std::move(name));
    if (parent) {
        assert(&parent->gameObject()->world() == this && "parent belongs to another world");
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        // Flags are enough here, without queueing: RemovePending collects the parent's subtree as
        // it is at that time and finds this child. SyncObject skips flagged objects, so the child
        // gets no Awake.
        if (parent->gameObject()->destroyPending()) {
            // Goes with its parent at the end of the frame.
            go->destroyPending_ = true;
            go->transform_->destroyPending_ = true;
        }
    }
    // Last, because whether the object is active in the hierarchy depends on the parent linked
    // above.
    impl_->TouchObject(go);
    return go;
}

GameObject* World::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               Transform* parent) {
    return impl_->CloneTree(original, parent, true, position, rotation);
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    // The zero position and identity rotation are placeholders; CloneTree ignores them when
    // `atPose` is false.
    return impl_->CloneTree(original, parent, false, Vector3::zero(), Quaternion::identity());
}

GameObject* World::Impl::CloneTree(const GameObject& original, Transform* parent, bool atPose,
                                   Vector3 position, Quaternion rotation) {
    assert(&original.world() == &self && "the template belongs to another world");
    Impl& m = *this;
    // Holds back the hooks until EndBuild, so Awake of any copy sees the complete tree with its
    // references already redirected.
    self.BeginBuild();
    // Maps the handle of each copied object, Transform and component of the template to its
    // counterpart, for the remapping at the end.
    std::unordered_map<std::uint64_t, Object*> map;
    std::vector<Component*> copies;
    // Copy the tree depth-first, keeping sibling order.
    struct Item {
        const GameObject* src;
        Transform* parent;
    };
    std::vector<Item> stack{{&original, nullptr}};
    GameObject* root = nullptr;
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        const GameObject& src = *item.src;
        GameObject* go = m.NewObject(src.name);
        go->tag = src.tag;
        go->layer = src.layer;
        go->activeSelf_ = src.activeSelf();
        map[HandleKey(src.handle())] = go;
        map[HandleKey(src.transform()->handle())] = go->transform_;
        Transform* t = go->transform_;
        const Transform* st = src.transform();
        t->localPosition_ = st->localPosition_;
        t->localRotation_ = st->localRotation_;
        t->localScale_ = st->localScale_;
        if (item.parent) {
            t->parent_ = item.parent;
            item.parent->children_.push_back(t);
        } else {
            root = go;
        }
        for (const auto& c : src.components()) {
            // The Transform already exists from NewObject and only had its values copied.
            // Components marked for destruction are left out, as are such children below.
            if (c.get() == st || c->destroyPending())
                continue;
            std::unique_ptr<Component> clone = c->Clone();
            Component* raw = clone.get();
            map[HandleKey(c->handle())] = raw;
            copies.push_back(raw);
            m.Attach(go, std::move(clone));
        }
        m.buildDirty.push_back(go);
        const auto& kids = st->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (!(*it)->gameObject()->destroyPending())
                stack.push_back({(*it)->gameObject(), t});
        }
    }
    root->name = original.name + "(Clone)";
    // The root goes under `parent` at the given world pose, else with the template's local
    // values; without a parent it takes the template's world pose.
    Transform* rt = root->transform_;
    if (parent) {
        assert(&parent->gameObject()->world() == &self);
        rt->parent_ = parent;
        parent->children_.push_back(rt);
        // The tree is complete by now, so this flags all of it, and EndBuild then delivers no
        // hooks to the clone.
        if (parent->gameObject()->destroyPending())
            MarkDestroy(root);
    } else if (!atPose) {
        // Without a parent, local and world values coincide, so the template's world pose can be
        // stored directly. The scale remains the template's local one.
        rt->localPosition_ = original.transform()->position();
        rt->localRotation_ = original.transform()->rotation();
    }
    // Needs the parent link set above, since a world pose is turned into local values relative to
    // the parent.
    if (atPose)
        rt->SetPositionAndRotation(position, rotation);
    // Waits until the last copy exists, as a component may refer to an object that is copied after
    // it.
    RefRemapper remapper(map);
    for (Component* c : copies)
        c->Reflect(remapper);
    self.EndBuild();
    return root;
}

// Null and already marked objects are ignored, so repeated calls do no harm. A delay of zero or
// less marks at once; the object is freed later, in RemovePending.
void World::Destroy(Object* object, float delay) {
    if (!object || object->destroyPending())
        return;
    if (auto* t = dynamic_cast<Transform*>(object)) {
        Debug::LogError("[object] cannot destroy the Transform of " + t->gameObject()->name +
                        "; destroy the GameObject instead");
        return;
    }
    if (delay > 0.0f) {
        // Stores the handle instead of the pointer, because the object may be gone by the time the
        // delay is over.
        impl_->delayedDestroys.push_back(
            {impl_->time.gameUnits + TimeState::ToUnits(delay), object->handle()});
        return;
    }
    impl_->MarkDestroy(object);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    // The flag goes on the root, the only level LoadPendingScene looks at, so calling this on a
    // child keeps its whole tree.
    object->transform()->root()->gameObject()->dontDestroyOnLoad_ = true;
}

void World::BeginBuild() {
    ++impl_->buildDepth;
}

// Builds nest, and only the outermost end delivers the hooks collected in between.
void World::EndBuild() {
    Impl& m = *impl_;
    assert(m.buildDepth > 0 && "EndBuild without BeginBuild");
    if (--m.buildDepth > 0)
        return;
    std::vector<GameObject*> dirty;
    // Taken out first, as hooks may open builds of their own, which then fill and drain a fresh
    // list.
    dirty.swap(m.buildDirty);
    // Sorting gives a hook order that does not depend on the order of touches, and puts duplicates
    // side by side as std::unique requires: ids 7, 3, 7 become 3, 7.
    std::sort(dirty.begin(), dirty.end(), [](const GameObject* a, const GameObject* b) {
        return a->instanceId() < b->instanceId();
    });
    dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
    for (GameObject* go : dirty)
        m.SyncObject(go);
}

bool World::building() const {
    return impl_->buildDepth > 0;
}

// Reaches enabled behaviours even before their Start, unlike ForEachRunning. The raised
// dispatchDepth marks the loop as dispatch, during which RemovePending must not run.
void World::SetApplicationPaused(bool paused) {
    Impl& m = *impl_;
    ++m.dispatchDepth;
    const std::size_t n = m.behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = m.behaviours[i];
        if (b->enabledInWorld_ && !b->destroyPending()) {
            Guarded(b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
        }
    }
    --m.dispatchDepth;
    for (EngineSystem* s : m.SystemsSnapshot()) {
        Guarded(nullptr, "ApplicationPaused", [s, paused] { s->ApplicationPaused(paused); });
    }
}

void World::AddSystem(EngineSystem* system) {
    assert(system);
    auto& v = impl_->systems;
    // Adding a system twice has no effect, so its hooks do not run twice in a phase.
    if (std::find(v.begin(), v.end(), system) == v.end())
        v.push_back(system);
}

void World::RemoveSystem(EngineSystem* system) {
    std::erase(impl_->systems, system);
}

// Leaves out objects marked for destruction although they are still in memory. The order is that
// of creation, as `objects` is only appended to and erased from.
std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : impl_->objects) {
        if (!o->transform_->parent_ && !o->destroyPending())
            out.push_back(o.get());
    }
    return out;
}

std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(impl_->objects.size());
    for (const auto& o : impl_->objects) {
        if (!o->destroyPending())
            out.push_back(o.get());
    }
    return out;
}

void World::Clear() {
    Impl& m = *impl_;
    assert(m.dispatchDepth == 0 && !m.inFrame && "Clear() is for tests, between frames");
    // Goes first, since hooks run here may still schedule calls, delayed destroys or a scene load,
    // which the following lines discard. Time and registered systems are left as they are.
    m.RemoveAllObjects();
    m.invokes.clear();
    m.delayedDestroys.clear();
    m.pendingLoad.reset();
    m.activeBuildIndex = -1;
    m.activeSceneName.clear();
}

// ---------------------------------------------------------------------------------------------
// Game-facing shorthands

namespace {
// Falls back to the current world for a component not yet attached to an object. That needs a
// World to exist, which is why Destroy tests for null before calling this.
World& OwnerWorld(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object))
        return go->world();
    if (auto* c = dynamic_cast<Component*>(object); c && c->gameObject())
        return c->gameObject()->world();
    return World::current();
}
}  // namespace

void Destroy(Object* object, float delay) {
    if (!object)
        return;
    OwnerWorld(object).Destroy(object, delay);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    object->world().DontDestroyOnLoad(object);
}

GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    return original.world().Instantiate(original, position, rotation, parent);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return original.world().Instantiate(original, parent);
}

}  // namespace kestrel
