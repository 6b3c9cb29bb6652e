// Lifecycle order of behaviours: Awake/OnEnable/Start/updates/OnDisable/OnDestroy, activation
// through the hierarchy, builds, and safety of dispatch against changes made by hooks.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/support/engine_fixture.h"

namespace kestrel::testing {
namespace {

using LifecycleTest = EngineFixture;

TEST_F(LifecycleTest, FirstFrameRunsHooksInPhaseOrderAndCreationOrder) {
    // On an active object outside a build, Awake and OnEnable run before AddRecorder returns;
    // Start waits for the next frame.
    AddRecorder(Create("A"));
    AddRecorder(Create("B"));
    EXPECT_EQ(TakeLog(), (Lines{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    Step();
    // Each phase finishes for all behaviours before the next begins, so both Start lines precede
    // the first FixedUpdate.
    EXPECT_EQ(TakeLog(), (Lines{"A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update",
                                "B.Update", "A.LateUpdate", "B.LateUpdate"}));
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
                                "A.LateUpdate", "B.LateUpdate"}));
}

// Writes into the same list as the recorders, so one comparison shows how system callbacks and
// behaviour hooks interleave.
class OrderSystem : public EngineSystem {
public:
    explicit OrderSystem(Lines* log) : log_(log) {}
    void FixedStep(float) override { log_->push_back("system.FixedStep"); }
    void LateFrame() override { log_->push_back("system.LateFrame"); }
    void Render() override { log_->push_back("system.Render"); }
    void EndFrame() override { log_->push_back("system.EndFrame"); }
    void ApplicationPaused(bool paused) override {
        log_->push_back(paused ? "system.Paused" : "system.Resumed");
    }

private:
    // Not owned; the tests pass the fixture's log.
    Lines* log_;
};

TEST_F(LifecycleTest, SystemsRunAtTheirPlacesInTheFrame) {
    OrderSystem system(&log);
    // The world keeps a pointer to this local object, so it has to be removed again before the
    // test returns.
    world.AddSystem(&system);
    world.AddSystem(&system);  // once only
    Recorder* a = AddRecorder(Create("A"));
    a->Invoke("Ping", 0.0f);
    a->action = [](Recorder& self, std::string_view hook) {
        if (hook == "LateUpdate")
            Destroy(self.gameObject());
    };
    TakeLog();
    // A frame of 0.04 s holds two fixed steps of 0.02 s, and in each of them the behaviours come
    // before the system. The object destroyed in LateUpdate is still there for LateFrame and
    // Render and is removed just before EndFrame.
    Step(1, 0.04f);
    EXPECT_EQ(TakeLog(),
              (Lines{"A.Start", "A.FixedUpdate", "system.FixedStep", "A.FixedUpdate",
                     "system.FixedStep", "A.Update", "A.Ping", "A.LateUpdate", "system.LateFrame",
                     "system.Render", "A.OnDisable", "A.OnDestroy", "system.EndFrame"}));
    world.SetApplicationPaused(true);
    EXPECT_EQ(TakeLog(), (Lines{"system.Paused"}));
    world.RemoveSystem(&system);
    Step();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(LifecycleTest, BehavioursRunInTheirOwnCreationOrderNotTheirObjects) {
    GameObject* a = Create("A");
    AddRecorder(a, "A1", false);
    AddRecorder(Create("B"), "B1", false);
    // The second recorder on A is created after B's, so it starts after B1 even though its object
    // is older.
    AddRecorder(a, "A2", false);
    TakeLog();
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"A1.Start", "B1.Start", "A2.Start"}));
}

TEST_F(LifecycleTest, BehaviourCreatedDuringAFrameStartsInTheNextBeforeItsFirstFixedUpdate) {
    Recorder* a = AddRecorder(Create("A"), {}, false);
    a->action = [this](Recorder&, std::string_view hook) {
        // The check on the frame count makes this happen once, in the second frame. C wakes at
        // once but gets no LateUpdate there, because it has not had its Start.
        if (hook == "Update" && Time::frameCount() == 2)
            AddRecorder(Create("C"));
    };
    Step(2);
    EXPECT_EQ(TakeLog(), (Lines{"A.Awake", "A.OnEnable", "A.Start", "C.Awake", "C.OnEnable"}));
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"C.Start", "C.FixedUpdate", "C.Update", "C.LateUpdate"}));
}

TEST_F(LifecycleTest, BehaviourEnabledDuringAFrameStartsInTheNext) {
    GameObject* go = Create("A");
    Recorder* r = AddRecorder(go, {}, false);
    // The recorder has been enabled once but no frame has run, so its Start is still outstanding.
    r->SetEnabled(false);
    Recorder* trigger = AddRecorder(Create("T"), {}, false);
    // The change is made during the Start pass itself. OnEnable follows immediately, but the set
    // of behaviours to start in this frame must not grow, so A.Start comes a frame later.
    trigger->action = [r](Recorder&, std::string_view hook) {
        if (hook == "Start")
            r->SetEnabled(true);
    };
    EXPECT_EQ(TakeLog(), (Lines{"A.Awake", "A.OnEnable", "A.OnDisable", "T.Awake", "T.OnEnable"}));
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"T.Start", "A.OnEnable"}));
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"A.Start"}));
}

TEST_F(LifecycleTest, AwakeRunsOnceWhenFirstActiveEvenIfDisabled) {
    // Inside a build no hook runs, so the object can be hidden and the behaviour disabled before
    // anything could wake it.
    world.BeginBuild();
    GameObject* go = Create("A");
    go->SetActive(false);
    Recorder* r = AddRecorder(go);
    r->SetEnabled(false);
    world.EndBuild();
    Step();
    EXPECT_TRUE(TakeLog().empty());

    // Awake depends on the object being active and not on the enabled flag, so it runs here
    // without OnEnable.
    go->SetActive(true);
    EXPECT_EQ(TakeLog(), (Lines{"A.Awake"}));
    // Another round of hiding and showing brings no second Awake, and no OnEnable while the
    // behaviour stays disabled.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(TakeLog().empty());
    r->SetEnabled(true);
    EXPECT_EQ(TakeLog(), (Lines{"A.OnEnable"}));
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndRespectsTheirOwnFlags) {
    GameObject* p = Create("P");
    GameObject* c = Create("C", p);
    AddRecorder(p, {}, false);
    AddRecorder(c, {}, false);
    TakeLog();

    p->SetActive(false);
    // The parent's hook comes before its child's, and the child's own flag is untouched.
    EXPECT_EQ(TakeLog(), (Lines{"P.OnDisable", "C.OnDisable"}));
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(c->activeSelf());
    p->SetActive(false);  // already inactive: nothing
    c->SetActive(false);  // hidden by its parent already: nothing changes
    EXPECT_TRUE(TakeLog().empty());

    // The child's flag was cleared while it was hidden, which caused no hook then but keeps it
    // inactive now.
    p->SetActive(true);
    EXPECT_EQ(TakeLog(), (Lines{"P.OnEnable"}));
    c->SetActive(true);
    EXPECT_EQ(TakeLog(), (Lines{"C.OnEnable"}));
    c->SetActive(true);  // already active: nothing
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDisables) {
    GameObject* hidden = Create("Hidden");
    hidden->SetActive(false);
    GameObject* a = Create("A");
    AddRecorder(a, {}, false);
    TakeLog();
    // Moving under an inactive parent changes the effective state just as SetActive would;
    // detaching restores it, as the object's own flag was never cleared.
    a->transform()->SetParent(hidden->transform());
    EXPECT_EQ(TakeLog(), (Lines{"A.OnDisable"}));
    a->transform()->SetParent(nullptr);
    EXPECT_EQ(TakeLog(), (Lines{"A.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyRunsAtTheEndOfTheFrameAfterLateUpdate) {
    GameObject* a = Create("A");
    Recorder* ra = AddRecorder(a);
    // These references do not keep their targets alive; they turn empty once the removal has run.
    Ref<GameObject> ref(a);
    Ref<Recorder> rref(ra);
    AddRecorder(Create("B"));
    Step();
    TakeLog();
    ra->action = [&](Recorder&, std::string_view hook) {
        if (hook == "Update") {
            Destroy(a);
            EXPECT_TRUE(ref);  // still there until the end of the frame
            EXPECT_TRUE(a->destroyPending());
        }
    };
    Step();
    // A is marked during Update, so it misses LateUpdate, but its OnDisable waits until B has
    // finished the frame.
    EXPECT_EQ(TakeLog(), (Lines{"A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
                                "B.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(world.AllObjects().size(), 1u);
}

TEST_F(LifecycleTest, DestroyingAParentRemovesChildrenAndComponentsOnly) {
    GameObject* p = Create("P");
    GameObject* c = Create("C", p);
    AddRecorder(p, {}, false);
    AddRecorder(c, {}, false);
    GameObject* keep = Create("Keep");
    Recorder* kept = AddRecorder(keep, {}, false);
    Recorder* extra = AddRecorder(keep, "Extra", false);
    TakeLog();

    Destroy(p);
    Destroy(extra);
    Step();
    // Keep.Start comes first because removal waits for the end of the frame, and the marked
    // behaviours are not started at all. Removal then disables everything marked before it
    // destroys anything, so an OnDisable hook can still reach the others.
    EXPECT_EQ(TakeLog(), (Lines{"Keep.Start", "P.OnDisable", "C.OnDisable", "Extra.OnDisable",
                                "P.OnDestroy", "C.OnDestroy", "Extra.OnDestroy"}));
    // Destroying one component leaves its object and the other recorder in place, while destroying
    // P took its child along.
    EXPECT_EQ(world.AllObjects(), (std::vector<GameObject*>{keep}));
    EXPECT_EQ(keep->GetComponents<Recorder>(), (std::vector<Recorder*>{kept}));
}

TEST_F(LifecycleTest, OnDestroyOnlyForAwokenBehaviours) {
    world.BeginBuild();
    GameObject* go = Create("Never");
    // The object is never active, so its recorder never wakes; the removal must then skip
    // OnDestroy as well as OnDisable.
    go->SetActive(false);
    AddRecorder(go);
    world.EndBuild();
    Destroy(go);
    Step();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(LifecycleTest, EngineHooksFollowTheEffectiveState) {
    GameObject* p = Create("P");
    GameObject* c = Create("C", p);
    auto* hooks = c->AddComponent<EngineHookRecorder>();
    hooks->log = &log;
    Recorder* r = AddRecorder(c, "R", false);
    TakeLog();
    p->SetActive(false);
    // Within one object the hooks follow the order of the components, engine and behaviour hooks
    // mixed.
    EXPECT_EQ(TakeLog(), (Lines{"C.OnEngineDisable", "R.OnDisable"}));
    p->SetActive(true);
    EXPECT_EQ(TakeLog(), (Lines{"C.OnEngineEnable", "R.OnEnable"}));
    r->SetEnabled(false);  // a disabled behaviour leaves the object's other components alone
    EXPECT_EQ(TakeLog(), (Lines{"R.OnDisable"}));
    Destroy(c);
    Step();
    // R was disabled by hand before, so it gets OnDestroy without a second OnDisable, while the
    // engine component goes through both steps.
    EXPECT_EQ(TakeLog(), (Lines{"C.OnEngineDisable", "C.OnEngineDestroy", "R.OnDestroy"}));
}

TEST_F(LifecycleTest, BuildDefersAwakeAndOnEnableUntilItEnds) {
    world.BeginBuild();
    GameObject* a = Create("A");
    Recorder* r = AddRecorder(a);
    world.BeginBuild();  // nested
    AddRecorder(Create("B"));
    // Ending the inner build must not wake anything, since the outer builder is still filling in
    // fields.
    world.EndBuild();
    EXPECT_TRUE(world.building());
    r->counter = 7;  // builders fill fields before Awake
    r->action = [](Recorder& self, std::string_view hook) {
        if (hook == "Awake") {
            EXPECT_EQ(self.counter, 7);
        }
    };
    EXPECT_TRUE(TakeLog().empty());
    world.EndBuild();
    EXPECT_FALSE(world.building());
    // The outer end releases all deferred hooks in creation order, with Awake and OnEnable of one
    // behaviour together.
    EXPECT_EQ(TakeLog(), (Lines{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyedObjectsGetNoFurtherHooksInTheFrame) {
    Recorder* a = AddRecorder(Create("A"));
    AddRecorder(Create("B"));
    a->action = [](Recorder& self, std::string_view hook) {
        (void)self;
        // A's FixedUpdate runs before B's in the same pass, so B already misses that one. It has
        // started, so all that remains for it is OnDisable and OnDestroy.
        if (hook == "FixedUpdate")
            Destroy(GameObject::Find("B"));
    };
    Step();
    EXPECT_EQ(TakeLog(),
              (Lines{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start",
                     "A.FixedUpdate", "A.Update", "A.LateUpdate", "B.OnDisable", "B.OnDestroy"}));
}

TEST_F(LifecycleTest, DispatchSurvivesObjectsCreatedDestroyedAndDeactivatedByHooks) {
    std::vector<GameObject*> made;
    Recorder* a = AddRecorder(Create("A"), {}, false);
    GameObject* b = Create("B");
    AddRecorder(b, {}, false);
    GameObject* c = Create("C");
    AddRecorder(c, {}, false);
    a->action = [&](Recorder&, std::string_view hook) {
        if (hook != "Update")
            return;
        // Two hundred additions during one Update pass would invalidate the iterators of a growing
        // vector, so the pass must not depend on them. Hiding B and destroying C cover behaviours
        // whose turn is still to come.
        for (int i = 0; i < 200; ++i)
            AddRecorder(Create("N" + std::to_string(i)), {}, false);
        b->SetActive(false);
        Destroy(c);
    };
    Step();
    Lines lines = TakeLog();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "B.OnDisable"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "C.OnDestroy"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "N0.Start"), 0);  // next frame
    // Without this the next Update would create another 200 objects and spoil the count below.
    a->action = nullptr;
    Step();
    lines = TakeLog();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "N199.Start"), 1);
    // A, B and the 200 new objects; B is merely inactive, and C is gone.
    EXPECT_EQ(world.AllObjects().size(), 202u);
}

TEST_F(LifecycleTest, DestroyFromOnDestroyIsHandledInTheSameRemoval) {
    Recorder* a = AddRecorder(Create("A"), {}, false);
    GameObject* b = Create("B");
    AddRecorder(b, {}, false);
    a->action = [b](Recorder&, std::string_view hook) {
        // This request arrives while the removal at the end of the frame is already under way. The
        // removal has to go on until no marked object is left, or B would survive this Step.
        if (hook == "OnDestroy")
            Destroy(b);
    };
    Destroy(a->gameObject());
    Step();
    EXPECT_TRUE(world.AllObjects().empty());
    EXPECT_EQ(Filter("OnDestroy"), (Lines{"A.OnDestroy", "B.OnDestroy"}));
}

TEST_F(LifecycleTest, SceneObjectsStartInTheFrameOfTheLoad) {
    // The builder runs when the scene is loaded, not when it is registered, so the captured
    // fixture must still exist then.
    SceneManager::Register(3, "Level", [this](World&) { AddRecorder(Create("S"), {}, false); });
    SceneManager::LoadScene(3);
    Step();
    // The load takes place ahead of the Start pass, so scene objects do not wait a frame as those
    // created during Update do.
    EXPECT_EQ(TakeLog(), (Lines{"S.Awake", "S.OnEnable", "S.Start"}));
}

TEST_F(LifecycleTest, ApplicationPauseReachesActiveEnabledBehavioursOnly) {
    AddRecorder(Create("On"), {}, false);
    AddRecorder(Create("Off"), {}, false)->SetEnabled(false);
    Create("Hidden")->SetActive(false);
    // A second recorder on the same object shows that each behaviour is told separately, in
    // creation order.
    AddRecorder(GameObject::Find("On"), "On2", false);
    TakeLog();
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_EQ(TakeLog(), (Lines{"On.OnApplicationPause(true)", "On2.OnApplicationPause(true)",
                                "On.OnApplicationPause(false)", "On2.OnApplicationPause(false)"}));
}

TEST_F(LifecycleTest, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
    Recorder* a = AddRecorder(Create("A"), {}, false);
    AddRecorder(Create("B"));
    a->action = [](Recorder&, std::string_view hook) {
        if (hook == "Update")
            throw std::runtime_error("boom");
    };
    TakeLog();
    Step();
    // A comes before B in the Update pass, so B's line shows that the exception ended just the one
    // hook call.
    EXPECT_EQ(Filter("B.Update"), (Lines{"B.Update"}));
    EXPECT_EQ(Debug::CountContaining("[engine] Recorder on A: Update threw: boom"), 1u);
}

TEST_F(LifecycleTest, WorldDestructorRemovesEverything) {
    // Declared outside the inner scope, so it can still be read after that world has been
    // destroyed.
    Lines own;
    {
        World other;  // newest world is current
        EXPECT_EQ(&World::current(), &other);
        GameObject* go = other.CreateGameObject("W");
        auto r = std::make_unique<Recorder>();
        // The log is set before the component is handed over, because adding it runs Awake at
        // once.
        r->log = &own;
        go->AddComponentInstance(std::move(r));
    }
    EXPECT_EQ(own, (Lines{"W.Awake", "W.OnEnable", "W.OnDisable", "W.OnDestroy"}));
    // When the newer world ends, the fixture's own world becomes current again.
    EXPECT_EQ(&World::current(), &world);
}

}  // namespace
}  // namespace kestrel::testing
