// Handles, destruction, copies of templates, finds and scenes.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/support/engine_fixture.h"

namespace kestrel::testing {
namespace {

using HandleTest = EngineFixture;
using DestroyTest = EngineFixture;
using InstantiateTest = EngineFixture;
using FindTest = EngineFixture;
using SceneTest = EngineFixture;

// ---- handles --------------------------------------------------------------------------------

TEST_F(HandleTest, RemovedSlotIsReusedWithANewGeneration) {
    GameObject* a = Create("A");
    // Kept as a plain value next to the two Refs, so the lookup by handle and the Refs are each
    // shown to fail once the object is gone.
    const Handle old = a->handle();
    Ref<GameObject> ref(a);
    Ref<Transform> tref(a->transform());
    EXPECT_EQ(Object::Resolve(old), a);
    Destroy(a);
    Step();
    EXPECT_EQ(Object::Resolve(old), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(tref);

    // Two objects are made and either one may take the freed slot; the loop below accepts both, so
    // the test doesn't depend on the order in which slots are handed out.
    Create("B");
    GameObject* c = Create("C");
    bool reused = false;
    for (GameObject* go : world.AllObjects()) {
        reused = reused || go->handle().index == old.index;
    }
    EXPECT_TRUE(reused);
    EXPECT_FALSE(ref);  // a stale handle never reaches the newcomer in its slot
    EXPECT_GT(c->instanceId(), 0u);
}

TEST_F(HandleTest, NullRefsAndComparisons) {
    Ref<GameObject> empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty == nullptr);
    GameObject* a = Create("A");
    Ref<GameObject> r1(a);
    Ref<GameObject> r2(a);
    EXPECT_TRUE(r1 == r2);
    EXPECT_EQ(r1->name, "A");
    // A Ref to a derived type converts to a Ref to its base and still reaches the same object.
    Ref<Component> base = Ref<Transform>(a->transform());
    EXPECT_EQ(base.get(), a->transform());
}

TEST_F(HandleTest, InstanceIdsIncreaseInCreationOrder) {
    GameObject* a = Create("A");
    GameObject* b = Create("B");
    EXPECT_LT(a->instanceId(), b->instanceId());
    // The transform is numbered after the object that owns it, but from the same rising sequence.
    EXPECT_LT(b->instanceId(), b->transform()->instanceId());
}

// ---- destroy --------------------------------------------------------------------------------

TEST_F(DestroyTest, DelayedDestroyCountsGameTime) {
    GameObject* a = Create("A");
    Ref<GameObject> ref(a);
    // Four steps fall short of the delay and the fifth reaches it. The 20 steps at time scale 0 in
    // between must add nothing; if real time counted, the object would be gone by then. While the
    // delay runs the object isn't pending yet.
    Destroy(a, 0.1f);
    Step(4);
    EXPECT_TRUE(ref);
    EXPECT_FALSE(a->destroyPending());
    Time::SetTimeScale(0.0f);
    Step(20);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(1.0f);
    Step(1);
    EXPECT_FALSE(ref);
}

TEST_F(DestroyTest, DestroyingATransformIsRefused) {
    GameObject* a = Create("A");
    // An object can't be without its Transform, so the call leaves both in place and only logs a
    // message that names the object.
    Destroy(a->transform());
    Step();
    EXPECT_EQ(world.AllObjects().size(), 1u);
    EXPECT_EQ(Debug::CountContaining("[object] cannot destroy the Transform of A"), 1u);
}

TEST_F(DestroyTest, PendingObjectsAreHiddenFromFindsAndGetComponent) {
    GameObject* a = Create("A");
    Recorder* r = AddRecorder(a, {}, false);
    // No step follows either Destroy in this test: the component and the object drop out of
    // lookups at the call itself, before the frame that removes them.
    Destroy(r);
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    Destroy(a);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_TRUE(world.AllObjects().empty());
}

TEST_F(DestroyTest, ChildParentedAfterDestroyGoesWithTheParent) {
    GameObject* p = Create("P");
    GameObject* c = Create("C");
    Ref<GameObject> ref(c);
    Destroy(p);
    // C wasn't below P when Destroy was called, so marking the tree at that moment would miss it.
    // It goes because it hangs under P by the time the removal runs.
    c->transform()->SetParent(p->transform());
    Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(world.AllObjects().empty());
}

TEST_F(DestroyTest, ClearRemovesEverythingAndStopsTheScene) {
    AddRecorder(Create("A"), {}, false);
    Create("B", Create("P"));
    world.Clear();
    EXPECT_TRUE(world.AllObjects().empty());
    // Clear works at once, without a step, and still runs OnDestroy. B and P carry no Recorder, so
    // A's line is the only one.
    EXPECT_EQ(Filter("OnDestroy"), (Lines{"A.OnDestroy"}));
    EXPECT_EQ(SceneManager::activeBuildIndex(), -1);
}

// ---- instantiate ----------------------------------------------------------------------------

TEST_F(InstantiateTest, CopyRemapsReferencesIntoTheCopiedTree) {
    GameObject* outside = Create("Outside");
    world.BeginBuild();
    GameObject* tmpl = Create("Tmpl");
    GameObject* child = Create("Child", tmpl);
    GameObject* grandchild = Create("Grand", child);
    Recorder* root = AddRecorder(tmpl, "Root", false);
    Recorder* inner = AddRecorder(grandchild, "Inner", false);
    // The references point down, up and out of the tree. Root refers to Inner and Inner refers
    // back to the top, so whichever is copied first points at something not copied yet: remapping
    // has to wait until the whole tree exists.
    root->target = child;
    root->peer = inner;
    root->targets = {grandchild, outside, nullptr};
    root->counter = 42;
    inner->target = tmpl;
    world.EndBuild();
    // Drops what building the template logged. The copies keep the labels Root and Inner, so their
    // lines would look the same as the template's.
    TakeLog();

    GameObject* copy = Instantiate(*tmpl, Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0));
    ASSERT_NE(copy, nullptr);
    // Only the top object gets the suffix. Children keep their names, which is why the path
    // "Child/Grand" still works inside the copy.
    EXPECT_EQ(copy->name, "Tmpl(Clone)");
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* copyChild = copy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(copyChild->name, "Child");
    GameObject* copyGrand = copy->transform()->Find("Child/Grand")->gameObject();

    Recorder* copyRoot = copy->GetComponent<Recorder>();
    Recorder* copyInner = copyGrand->GetComponent<Recorder>();
    // The checks below would mean nothing if the copy shared the template's component.
    ASSERT_NE(copyRoot, root);
    EXPECT_EQ(copyRoot->target.get(), copyChild);
    EXPECT_EQ(copyRoot->peer.get(), copyInner);
    ASSERT_EQ(copyRoot->targets.size(), 3u);
    EXPECT_EQ(copyRoot->targets[0].get(), copyGrand);
    EXPECT_EQ(copyRoot->targets[1].get(), outside);  // outside the tree: unchanged
    EXPECT_FALSE(copyRoot->targets[2]);
    EXPECT_EQ(copyRoot->counter, 42);
    EXPECT_EQ(copyInner->target.get(), copy);
    EXPECT_EQ(root->target.get(), child);  // the template is untouched

    EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(copy->transform()->rotation(), Quaternion::Euler(0, 90, 0));
    // Each object gets Awake and OnEnable together, parent before child. Root's Awake therefore
    // runs while Inner hasn't been awoken, though the references to it are already set.
    EXPECT_EQ(TakeLog(), (Lines{"Root.Awake", "Root.OnEnable", "Inner.Awake", "Inner.OnEnable"}));
}

TEST_F(InstantiateTest, AwakeOfTheCopySeesRemappedReferencesAndTheFinalPose) {
    GameObject* tmpl = Create("T");
    GameObject* child = Create("C", tmpl);
    Recorder* r = AddRecorder(tmpl, {}, false);
    r->target = child;
    // Without this flag the test would pass even if the hook never ran, since the expectations sit
    // inside it.
    bool checked = false;
    // The action is copied along with the component, so self is the copy and not r. Position (5,
    // 0, 0) must hold already in Awake: setting the pose after the hooks would fail here.
    r->action = [&checked](Recorder& self, std::string_view hook) {
        if (hook != "Awake")
            return;
        checked = true;
        EXPECT_EQ(self.target->transform()->parent(), self.transform());
        EXPECT_EQ(self.transform()->position(), Vector3(5, 0, 0));
    };
    Instantiate(*tmpl, Vector3(5, 0, 0), Quaternion::identity());
    EXPECT_TRUE(checked);
}

TEST_F(InstantiateTest, CopyOfAnInactiveTemplateIsInactiveAndNotAwoken) {
    GameObject* tmpl = Create("T");
    GameObject* hiddenChild = Create("H", tmpl);
    AddRecorder(hiddenChild, {}, false);
    // Switched off by its own flag, not just through its parent, so turning on the copied root
    // later must leave it off.
    hiddenChild->SetActive(false);
    tmpl->SetActive(false);
    // Added while the template is inactive. In the copy, too, Awake is held back until the first
    // activation, where it comes right before OnEnable.
    AddRecorder(tmpl, {}, false);
    TakeLog();

    GameObject* copy = Instantiate(*tmpl);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(TakeLog().empty());
    copy->SetActive(true);
    // The hidden child stays hidden.
    EXPECT_EQ(TakeLog(), (Lines{"T(Clone).Awake", "T(Clone).OnEnable"}));
    EXPECT_FALSE(copy->transform()->GetChild(0)->gameObject()->activeSelf());
}

TEST_F(InstantiateTest, UnderAParentKeepsTheTemplatesLocalValues) {
    GameObject* parent = Create("Parent");
    // The copy keeps local position 1 under a parent at 10 and so lands at 11. Had it kept the
    // template's world position, it would be at 1.
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    GameObject* tmpl = Create("T");
    tmpl->transform()->SetLocalPosition(Vector3(1, 0, 0));
    tmpl->transform()->SetLocalScale(Vector3(2, 2, 2));
    tmpl->tag = "Stone";
    tmpl->layer = 3;
    GameObject* copy = Instantiate(*tmpl, parent->transform());
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_EQ(copy->transform()->position(), Vector3(11, 0, 0));
    EXPECT_EQ(copy->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(copy->tag, "Stone");
    EXPECT_EQ(copy->layer, 3);
}

TEST_F(InstantiateTest, CopyStartsInTheNextFrame) {
    GameObject* tmpl = Create("T");
    // Disabled, so the template never starts and its copy begins disabled as well. The copy still
    // gets Awake when made, but OnEnable only from the SetEnabled call below.
    AddRecorder(tmpl, "Tmpl", false)->SetEnabled(false);
    Recorder* spawner = AddRecorder(Create("S"), {}, false);
    spawner->action = [tmpl](Recorder&, std::string_view hook) {
        if (hook == "Start")
            Instantiate(*tmpl)->GetComponent<Recorder>()->SetEnabled(true);
    };
    TakeLog();
    Step();
    // The copy is made while a Start hook is running, and its own Start must not join the same
    // frame; it comes in the second step.
    EXPECT_EQ(TakeLog(), (Lines{"S.Start", "Tmpl.Awake", "Tmpl.OnEnable"}));
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"Tmpl.Start"}));
}

// ---- finds ----------------------------------------------------------------------------------

TEST_F(FindTest, FindByNameSkipsInactiveAndTakesTheFirstInCreationOrder) {
    GameObject* hidden = Create("Same");
    // The oldest match is inactive, so the search has to pass over it and take the second.
    hidden->SetActive(false);
    GameObject* first = Create("Same");
    Create("Same");
    GameObject* p = Create("P");
    GameObject* c = Create("Kid", p);
    EXPECT_EQ(GameObject::Find("Same"), first);
    EXPECT_EQ(GameObject::Find("Kid"), c);
    // Kid's own flag stays on. It's hidden because an ancestor is off.
    p->SetActive(false);
    EXPECT_EQ(GameObject::Find("Kid"), nullptr);
    EXPECT_EQ(GameObject::Find("Nobody"), nullptr);
    EXPECT_EQ(GameObject::Find(""), nullptr);
}

TEST_F(FindTest, FindByPathStartsAtARoot) {
    GameObject* a = Create("A");
    GameObject* b = Create("B", a);
    GameObject* c = Create("C", b);
    Create("C");  // a root of the same name does not match the path
    struct Case {
        const char* path;
        GameObject* expected;
    };
    // A leading slash changes nothing. "B/C" fails because B isn't a root, "A/C" because it skips
    // a level, and "A/B/C/D" because it goes on past the last object.
    const Case cases[] = {
        {"A/B/C", c},     {"/A/B/C", c},    {"A/B", b},
        {"B/C", nullptr}, {"A/C", nullptr}, {"A/B/C/D", nullptr},
    };
    for (const Case& k : cases)
        EXPECT_EQ(GameObject::Find(k.path), k.expected) << k.path;
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("A/B/C"), nullptr);
}

TEST_F(FindTest, TransformFindSearchesChildrenIncludingInactive) {
    GameObject* a = Create("A");
    GameObject* b = Create("B", a);
    GameObject* c = Create("C", b);
    // Unlike GameObject::Find, the search from a Transform ignores whether objects are active, so
    // B and C are both still found.
    b->SetActive(false);
    EXPECT_EQ(a->transform()->Find("B"), b->transform());
    EXPECT_EQ(a->transform()->Find("B/C"), c->transform());
    EXPECT_EQ(a->transform()->Find("C"), nullptr);  // direct children only
    EXPECT_EQ(a->transform()->Find(""), nullptr);
}

TEST_F(FindTest, TagsAndTypesAmongActiveObjects) {
    GameObject* t1 = Create("T1");
    t1->tag = "Player";
    GameObject* t2 = Create("T2");
    t2->tag = "Player";
    GameObject* t3 = Create("T3");
    t3->tag = "Player";
    t3->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Player"), t1);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player"), (std::vector<GameObject*>{t1, t2}));
    EXPECT_EQ(GameObject::FindWithTag("Nope"), nullptr);
    EXPECT_TRUE(t1->CompareTag("Player"));

    Recorder* hiddenRec = AddRecorder(t3, {}, false);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(true), hiddenRec);
    Recorder* r2 = AddRecorder(t2, {}, false);
    EXPECT_EQ(FindObjectOfType<Recorder>(), r2);
    // hiddenRec was added first yet comes second: the order follows the objects, T2 before T3, and
    // not the age of the components.
    EXPECT_EQ(FindObjectsOfType<Recorder>(true), (std::vector<Recorder*>{r2, hiddenRec}));
}

TEST_F(FindTest, ComponentsInChildrenAndParents) {
    GameObject* a = Create("A");
    GameObject* b = Create("B", a);
    GameObject* c = Create("C", b);
    Recorder* rc = AddRecorder(c, {}, false);
    // Added after rc, so finding ra first from A comes from walking the tree from the top and not
    // from the order of adding.
    Recorder* ra = AddRecorder(a, {}, false);
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), ra);  // itself first
    EXPECT_EQ(b->GetComponentInChildren<Recorder>(), rc);
    EXPECT_EQ(c->GetComponentInParent<Recorder>(), rc);
    // B has no Recorder of its own, so the search goes up to A, while the search in children above
    // went down to C. Both begin at the object itself.
    EXPECT_EQ(b->GetComponentInParent<Recorder>(), ra);
    // Turning B off takes C out as well, which leaves A's Recorder unless inactive objects are
    // asked for.
    b->SetActive(false);
    EXPECT_EQ(a->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{ra}));
    EXPECT_EQ(a->GetComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{ra, rc}));
}

// ---- scenes ---------------------------------------------------------------------------------

class SceneProbe : public EngineSystem {
public:
    // Borrowed from the fixture, so system lines and Recorder lines land in one list and their
    // order can be compared. Set it before adding the system to a world: the hooks use it
    // unchecked.
    Lines* log = nullptr;
    void SceneUnloading() override { log->push_back("system.SceneUnloading"); }
    void SceneLoaded() override { log->push_back("system.SceneLoaded"); }
};

TEST_F(SceneTest, LoadReplacesTheSceneAtTheNextFrameBoundaryKeepingSurvivors) {
    // The builder runs on each load of its index and not at registration. It makes its objects
    // through the fixture, hence the captured this.
    SceneManager::Register(1, "Menu",
                           [this](World&) { AddRecorder(Create("MenuObj"), {}, false); });
    SceneManager::Register(2, "Level",
                           [this](World&) { AddRecorder(Create("LevelObj"), {}, false); });
    SceneProbe probe;
    probe.log = &log;
    world.AddSystem(&probe);
    EXPECT_EQ(SceneManager::activeBuildIndex(), -1);
    SceneManager::LoadScene(1);
    Step();
    EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");

    GameObject* keeper = Create("Keeper");
    GameObject* keeperChild = Create("KeeperChild", keeper);
    AddRecorder(keeperChild, {}, false);
    // Called on the child, yet the parent must survive too: the path "Keeper/KeeperChild" is
    // looked up after the load.
    DontDestroyOnLoad(keeperChild);  // marks its whole hierarchy
    Recorder* menu = GameObject::Find("MenuObj")->GetComponent<Recorder>();
    // Asks for the load in the middle of a frame, when swapping at once would destroy the object
    // whose hook is running.
    menu->action = [](Recorder&, std::string_view hook) {
        if (hook == "Update")
            SceneManager::LoadScene(2);
    };
    menu->recordFrameHooks = false;
    TakeLog();
    Step();  // the request is made; this frame finishes with the menu
    EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
    EXPECT_EQ(TakeLog(), (Lines{"KeeperChild.Start"}));
    Step();
    // Systems hear of the unloading while the old objects still exist, and of the new scene after
    // its Awake and OnEnable but before the first Start. KeeperChild logs nothing: a survivor is
    // neither disabled nor started again.
    EXPECT_EQ(TakeLog(), (Lines{"system.SceneUnloading", "MenuObj.OnDisable", "MenuObj.OnDestroy",
                                "LevelObj.Awake", "LevelObj.OnEnable", "system.SceneLoaded",
                                "LevelObj.Start"}));
    EXPECT_EQ(SceneManager::activeBuildIndex(), 2);
    EXPECT_EQ(GameObject::Find("Keeper/KeeperChild"), keeperChild);
    EXPECT_EQ(GameObject::Find("MenuObj"), nullptr);
    // The world holds a pointer to a local variable, so the probe must be taken out before this
    // function returns.
    world.RemoveSystem(&probe);
}

TEST_F(SceneTest, UnknownIndexIsAnErrorAndTheSceneRunsOn) {
    SceneManager::Register(1, "Menu",
                           [this](World&) { AddRecorder(Create("MenuObj"), {}, false); });
    SceneManager::LoadScene(1);
    Step();
    // Both bad requests are dropped with an error, one worded for the index and one for the name,
    // and the running scene isn't unloaded for them.
    SceneManager::LoadScene(40);
    SceneManager::LoadScene("Nowhere");
    Step();
    EXPECT_EQ(Debug::CountExact("[scene] no scene with build index 40"), 1u);
    EXPECT_EQ(Debug::CountExact("[scene] no scene named Nowhere"), 1u);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
    EXPECT_NE(GameObject::Find("MenuObj"), nullptr);
}

TEST_F(SceneTest, TheUnknownSceneHandlerIsToldTheIndexOnceAfterTheError) {
    SceneManager::Register(1, "Menu", [](World&) {});
    std::vector<int> calls;
    std::size_t errorsAtCall = 0;
    SceneManager::SetUnknownSceneHandler([&](int index) {
        calls.push_back(index);
        // Counted inside the handler, since a count taken after the step couldn't tell which came
        // first, the error or the call.
        errorsAtCall = Debug::CountExact("[scene] no scene with build index 7");
    });
    // A valid request followed by two bad ones. The bad ones must not cancel it: scene 1 is active
    // after the step.
    SceneManager::LoadScene(1);
    SceneManager::LoadScene(7);
    SceneManager::LoadScene("Nowhere");  // names do not reach the handler
    Step();
    EXPECT_EQ(calls, (std::vector<int>{7}));
    EXPECT_EQ(errorsAtCall, 1u) << "the handler ran before the error was logged";
    EXPECT_EQ(SceneManager::activeBuildIndex(), 1);

    // With the handler removed, an unknown index goes back to being an error and nothing more.
    SceneManager::SetUnknownSceneHandler(nullptr);
    SceneManager::LoadScene(8);
    Step();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(Debug::CountExact("[scene] no scene with build index 8"), 1u);
}

TEST_F(SceneTest, AHandlerThatLoadsAnotherIndexReplacesTheScene) {
    SceneManager::Register(1, "Menu",
                           [this](World&) { AddRecorder(Create("MenuObj"), {}, false); });
    SceneManager::Register(2, "Level",
                           [this](World&) { AddRecorder(Create("LevelObj"), {}, false); });
    // A load asked for inside the handler counts like any other request: index 9 is unknown, the
    // handler asks for 1, and the next step replaces scene 2 with scene 1.
    SceneManager::SetUnknownSceneHandler([](int) { SceneManager::LoadScene(1); });
    SceneManager::LoadScene(2);
    Step();
    ASSERT_EQ(SceneManager::activeBuildIndex(), 2);
    SceneManager::LoadScene(9);
    Step();
    EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
    EXPECT_NE(GameObject::Find("MenuObj"), nullptr);
    EXPECT_EQ(GameObject::Find("LevelObj"), nullptr);
}

TEST_F(SceneTest, AHandlerWhoseFallbackIsMissingIsNotCalledAgainFromItself) {
    SceneManager::Register(2, "Level",
                           [this](World&) { AddRecorder(Create("LevelObj"), {}, false); });
    int calls = 0;
    SceneManager::SetUnknownSceneHandler([&](int) {
        ++calls;
        // This load fails too. If it called the handler again, the two would call each other
        // without end; instead it logs its own error and scene 2 stays.
        SceneManager::LoadScene(1);  // not registered either
    });
    SceneManager::LoadScene(2);
    Step();
    SceneManager::LoadScene(9);
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Debug::CountExact("[scene] no scene with build index 1"), 1u);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 2);
    // And the handler still answers the next unknown load.
    SceneManager::LoadScene(10);
    // No step lies between the load and this check, so the handler runs inside LoadScene itself.
    // The block on nested calls ended with the first one.
    EXPECT_EQ(calls, 2);
}

TEST_F(SceneTest, UnregisterAllRemovesTheUnknownSceneHandler) {
    int calls = 0;
    SceneManager::SetUnknownSceneHandler([&](int) { ++calls; });
    SceneManager::UnregisterAll();
    SceneManager::LoadScene(3);
    // Checked without a step, which is enough because a handler still in place would have been
    // called during LoadScene.
    EXPECT_EQ(calls, 0);
}

TEST_F(SceneTest, LoadByNameAndReloadOfTheSameIndex) {
    int builds = 0;
    SceneManager::Register(5, "Five", [&](World&) {
        ++builds;
        Create("Obj");
    });
    EXPECT_TRUE(SceneManager::IsRegistered(5));
    EXPECT_FALSE(SceneManager::IsRegistered(6));
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 1);
    SceneManager::LoadScene("Five");
    Step();
    // Asking for the active index is not skipped: the scene is torn down and built again, giving
    // two builds but only one object left.
    SceneManager::LoadScene(5);
    Step();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(world.AllObjects().size(), 1u);
}

TEST_F(SceneTest, InvokesOfSurvivorsKeepRunningAcrossALoad) {
    SceneManager::Register(1, "A", [](World&) {});
    Recorder* r = AddRecorder(Create("Keeper"), {}, false);
    DontDestroyOnLoad(r->gameObject());
    // The timer is set before the load and runs out after it, so the ping arrives only if the load
    // leaves a survivor's invokes alone.
    r->Invoke("Ping", 0.06f);
    SceneManager::LoadScene(1);
    Step(3);
    EXPECT_EQ(Filter("Ping"), (Lines{"Keeper.Ping"}));
}

}  // namespace
}  // namespace kestrel::testing
