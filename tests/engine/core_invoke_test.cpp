// Delayed calls by reflected method name and routines.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/support/engine_fixture.h"

namespace kestrel::testing {
namespace {

using InvokeTest = EngineFixture;
using RoutineTest = EngineFixture;

// ---- Invoke ---------------------------------------------------------------------------------

TEST_F(InvokeTest, RunsWhenGameTimeReachesItBetweenUpdateAndLateUpdate) {
    Recorder* r = AddRecorder(Create("A"));
    r->Invoke("Ping", 0.1f);
    EXPECT_TRUE(r->IsInvoking());
    EXPECT_TRUE(r->IsInvoking("Ping"));
    EXPECT_FALSE(r->IsInvoking("Pong"));
    Step(4);  // 0.08 s
    EXPECT_TRUE(Filter("Ping").empty());
    // Earlier lines are dropped so that the comparison covers just the frame in which the call
    // falls due.
    TakeLog();
    Step();  // 0.10 s
    EXPECT_EQ(TakeLog(), (Lines{"A.FixedUpdate", "A.Update", "A.Ping", "A.LateUpdate"}));
    EXPECT_FALSE(r->IsInvoking());
}

TEST_F(InvokeTest, UnknownMethodIsLoggedAndNothingIsScheduled) {
    // With false as the last argument the recorder leaves FixedUpdate, Update and LateUpdate out
    // of the log; the other hooks and the invoked methods still show.
    Recorder* r = AddRecorder(Create("A"), {}, false);
    r->Invoke("Nope", 0.0f);
    r->InvokeRepeating("Nope", 0.0f, 1.0f);
    EXPECT_FALSE(r->IsInvoking());
    // Both the single and the repeating form look the method up when called, so each logs its line
    // at once, before any frame runs.
    EXPECT_EQ(Debug::CountExact("[invoke] Recorder has no method Nope"), 2u);
}

TEST_F(InvokeTest, ACopyOfABehaviourThatInvokedBeforeCallsItsOwnMethod) {
    // A behaviour keeps the methods it has invoked; a copy must not inherit them bound to the
    // original.
    Recorder* a = AddRecorder(Create("A"), {}, false);
    a->Invoke("Ping", 0.0f);
    Step();
    EXPECT_EQ(Filter("Ping"), (Lines{"A.Ping"}));
    GameObject* copy = Instantiate(*a->gameObject());
    ASSERT_NE(copy, nullptr);
    // The recorder logs under its object's current name, so renaming the copy tells its lines from
    // the original's.
    copy->name = "B";
    TakeLog();
    // The copy schedules first and so runs first. Had it kept a method bound to the original, the
    // log would show A.Ping twice.
    copy->GetComponent<Recorder>()->Invoke("Ping", 0.0f);
    a->Invoke("Ping", 0.0f);
    Step();
    EXPECT_EQ(Filter("Ping"), (Lines{"B.Ping", "A.Ping"}));
}

TEST_F(InvokeTest, NotDueWhileTimeScaleIsZeroEvenWithNoDelay) {
    Recorder* r = AddRecorder(Create("A"), {}, false);
    Time::SetTimeScale(0.0f);
    r->Invoke("Ping", 0.0f);
    r->Invoke("Pong", 0.05f);
    // Both calls are pending through 20 frames. Ping has no delay at all and still waits, because
    // due calls need game time to move.
    Step(20);
    EXPECT_TRUE(Filter("Ping").empty());
    EXPECT_TRUE(r->IsInvoking("Ping"));
    Time::SetTimeScale(1.0f);
    Step(1);
    EXPECT_EQ(Filter("Ping"), (Lines{"A.Ping"}));
    EXPECT_TRUE(Filter("Pong").empty());
    // One frame at normal scale gave 0.02 s, too little for Pong's 0.05; two more make 0.06.
    Step(2);
    EXPECT_EQ(Filter("Pong"), (Lines{"A.Pong"}));
}

TEST_F(InvokeTest, KeepsRunningWhileInactiveOrDisabled) {
    GameObject* go = Create("A");
    Recorder* r = AddRecorder(go, {}, false);
    Recorder* d = AddRecorder(Create("D"), {}, false);
    r->Invoke("Ping", 0.04f);
    d->Invoke("Ping", 0.04f);
    go->SetActive(false);
    d->SetEnabled(false);
    TakeLog();
    // The calls fall due in the second frame, at 0.04 s. No Start lines appear, since neither
    // behaviour is both active and enabled.
    Step(2);
    EXPECT_EQ(TakeLog(), (Lines{"A.Ping", "D.Ping"}));
}

TEST_F(InvokeTest, DroppedWhenTheBehaviourOrItsObjectIsDestroyed) {
    Recorder* a = AddRecorder(Create("A"), {}, false);
    GameObject* b = Create("B");
    Recorder* rb = AddRecorder(b, {}, false);
    a->Invoke("Ping", 0.1f);
    rb->InvokeRepeating("Ping", 0.0f, 1.0f);
    Step();
    // A's call was due at 0.1 s, which the ten frames below pass, so its absence from the log
    // shows that it went with the behaviour.
    Destroy(a);
    Destroy(b);
    Step(10);
    EXPECT_EQ(Filter("Ping"), (Lines{"B.Ping"}));  // B ran once in the first frame only
}

TEST_F(InvokeTest, CancelAllOrByName) {
    Recorder* r = AddRecorder(Create("A"), {}, false);
    r->Invoke("Ping", 0.02f);
    r->Invoke("Pong", 0.02f);
    r->Invoke("Ping", 0.04f);
    // Cancelling by name removes every pending Ping, here the ones due at 0.02 and 0.04 s, and
    // leaves Pong alone.
    r->CancelInvoke("Ping");
    EXPECT_FALSE(r->IsInvoking("Ping"));
    EXPECT_TRUE(r->IsInvoking("Pong"));
    Step(3);
    EXPECT_EQ(Filter("A.P"), (Lines{"A.Pong"}));
    r->Invoke("Ping", 0.02f);
    r->InvokeRepeating("Pong", 0.02f, 0.02f);
    // Without a name both kinds go, the single Ping and the repeating Pong.
    r->CancelInvoke();
    EXPECT_FALSE(r->IsInvoking());
    TakeLog();
    Step(3);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(InvokeTest, CancelOnlyTouchesItsOwnBehaviour) {
    Recorder* a = AddRecorder(Create("A"), {}, false);
    Recorder* b = AddRecorder(Create("B"), {}, false);
    a->Invoke("Ping", 0.02f);
    b->Invoke("Ping", 0.02f);
    a->CancelInvoke();
    EXPECT_TRUE(b->IsInvoking("Ping"));
    Step();
    EXPECT_EQ(Filter("Ping"), (Lines{"B.Ping"}));
}

TEST_F(InvokeTest, DueCallsRunInDueOrderThenSchedulingOrder) {
    Recorder* a = AddRecorder(Create("A"), {}, false);
    Recorder* b = AddRecorder(Create("B"), {}, false);
    b->Invoke("Pong", 0.1f);
    a->Invoke("Pong", 0.06f);
    a->Invoke("Ping", 0.1f);
    b->Invoke("Ping", 0.02f);
    // One long frame makes all four calls due together. They run by due time, 0.02 then 0.06, and
    // the two at 0.1 run as scheduled, so B's Pong comes before A's Ping.
    Step(1, 0.2f);
    EXPECT_EQ(Filter(".P"), (Lines{"B.Ping", "A.Pong", "B.Pong", "A.Ping"}));
}

TEST_F(InvokeTest, CallScheduledWhileDueCallsRunWaitsForTheNextFrame) {
    Recorder* r = AddRecorder(Create("A"));
    // Pong is requested with no delay while the due calls are being run. It has to wait for the
    // next frame, otherwise a method that invokes itself with no delay could keep one frame going
    // forever.
    r->action = [](Recorder& self, std::string_view hook) {
        if (hook == "Ping")
            self.Invoke("Pong", 0.0f);
    };
    r->Invoke("Ping", 0.0f);
    TakeLog();
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"A.Start", "A.FixedUpdate", "A.Update", "A.Ping", "A.LateUpdate"}));
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"A.FixedUpdate", "A.Update", "A.Pong", "A.LateUpdate"}));
}

TEST_F(InvokeTest, RepeatingCallsComeEveryRateUntilCancelled) {
    Recorder* r = AddRecorder(Create("A"), {}, false);
    r->InvokeRepeating("Count", 0.1f, 0.05f);
    Step(15);  // 0.30 s: at 0.10, 0.15, 0.20, 0.25, 0.30
    EXPECT_EQ(r->counter, 5);
    EXPECT_TRUE(r->IsInvoking("Count"));
    r->action = [](Recorder& self, std::string_view hook) {
        // The repeating call cancels itself from inside its own run. Count has already raised the
        // counter when the action sees the hook, so 6 means the sixth call, and the entry must not
        // be put back for a seventh once that call returns.
        if (hook == "Count" && self.counter == 6) {
            self.CancelInvoke("Count");
            EXPECT_FALSE(self.IsInvoking("Count"));
        }
    };
    Step(10);
    EXPECT_EQ(r->counter, 6);
    EXPECT_FALSE(r->IsInvoking());
}

TEST_F(InvokeTest, RepeatRateMustBePositive) {
    Recorder* r = AddRecorder(Create("A"), {}, false);
    // A rate of zero is refused up front, as the call would be due again without any time passing.
    r->InvokeRepeating("Count", 0.0f, 0.0f);
    EXPECT_FALSE(r->IsInvoking());
    EXPECT_EQ(Debug::CountContaining("[invoke] Recorder.Count: repeat rate"), 1u);
}

TEST_F(InvokeTest, MethodWithAnArgumentGetsTheZeroValue) {
    Recorder* r = AddRecorder(Create("A"), {}, false);
    // Starting from a nonzero counter makes the zero argument visible; a call that never ran would
    // leave 5.
    r->counter = 5;
    r->Invoke("SetCounter", 0.0f);
    Step();
    EXPECT_EQ(r->counter, 0);
}

TEST_F(InvokeTest, SendMessageReachesEveryBehaviourOfTheObjectThatHasTheMethod) {
    GameObject* go = Create("A");
    AddRecorder(go, "R1", false);
    // This component sits between the two recorders and has no Ping; it must be passed over
    // without ending the search.
    go->AddComponent<EngineHookRecorder>();
    Recorder* r2 = AddRecorder(go, "R2", false);
    TakeLog();
    // Sent through R2, the message still reaches R1 first, in the order the components were added.
    // The result tells whether some behaviour had the method.
    EXPECT_TRUE(r2->SendMessage("Ping"));
    EXPECT_EQ(TakeLog(), (Lines{"R1.Ping", "R2.Ping"}));
    EXPECT_FALSE(r2->SendMessage("Nope"));
    EXPECT_EQ(Debug::CountContaining("[message] no behaviour on A has a method Nope"), 1u);
}

// ---- routines -------------------------------------------------------------------------------

Routine Steps(Lines* log, std::string name) {
    // This part runs inside StartCoroutine, before it returns. The later lines each mark the end
    // of a wait: .1 one frame on, .2 after another 0.1 s of game time.
    log->push_back(name + ".0");
    co_await NextFrame{};
    log->push_back(name + ".1");
    co_await WaitForSeconds{0.1f};
    log->push_back(name + ".2");
}

Routine Realtime(Lines* log) {
    co_await WaitForSecondsRealtime{0.1f};
    log->push_back("real");
}

Routine Forever(Lines* log) {
    // The loop has no exit, so the routine ends just when its owner's side stops it; tests count
    // ticks to see when that happened.
    for (;;) {
        log->push_back("tick");
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, FirstPartRunsAtOnceThenResumesAfterUpdateEachFrame) {
    Recorder* r = AddRecorder(Create("A"));
    // A first frame gets Start out of the way, so the log below shows an ordinary frame.
    Step();
    TakeLog();
    r->StartCoroutine(Steps(&log, "R"));
    EXPECT_EQ(TakeLog(), (Lines{"R.0"}));
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"A.FixedUpdate", "A.Update", "R.1", "A.LateUpdate"}));
    // The 0.1 s wait began in the frame that logged R.1, so four frames leave it at 0.08 and the
    // fifth completes it.
    Step(4);  // 0.08 s into the wait
    EXPECT_TRUE(Filter("R.2").empty());
    Step();
    EXPECT_EQ(Filter("R.2"), (Lines{"R.2"}));
}

TEST_F(RoutineTest, StartedDuringAFrameResumesInTheNextAtTheEarliest) {
    Recorder* r = AddRecorder(Create("A"), {}, false);
    // Start runs before the point in the frame where routines resume, so without a guard R.1 would
    // follow R.0 in the same frame.
    r->action = [this](Recorder& self, std::string_view hook) {
        if (hook == "Start")
            self.StartCoroutine(Steps(&log, "R"));
    };
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"A.Awake", "A.OnEnable", "A.Start", "R.0"}));
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"R.1"}));
}

TEST_F(RoutineTest, GameTimeWaitsStopAtTimeScaleZeroRealtimeWaitsDoNot) {
    Recorder* r = AddRecorder(Create("A"), {}, false);
    r->StartCoroutine(Steps(&log, "R"));
    Step();  // R.1, then waits 0.1 s of game time
    r->StartCoroutine(Realtime(&log));
    Time::SetTimeScale(0.0f);
    TakeLog();
    // Ten frames are 0.2 s of real time, enough for the 0.1 s realtime wait, while the game time
    // wait gets nothing.
    Step(10);
    EXPECT_EQ(TakeLog(), (Lines{"real"}));
    Time::SetTimeScale(1.0f);
    // Five frames at normal scale supply the full 0.1 s; the frames at scale zero did not count
    // towards it.
    Step(5);
    EXPECT_EQ(TakeLog(), (Lines{"R.2"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGood) {
    GameObject* go = Create("A");
    Recorder* r = AddRecorder(go, {}, false);
    r->StartCoroutine(Forever(&log));
    Step(2);
    go->SetActive(false);
    go->SetActive(true);
    Step(3);
    // One tick comes from the start and one from each of the first two frames. After the object is
    // active again there are no more, and Start is not repeated either.
    EXPECT_EQ(TakeLog(), (Lines{"A.Awake", "A.OnEnable", "tick", "A.Start", "tick", "tick",
                                "A.OnDisable", "A.OnEnable"}));
}

TEST_F(RoutineTest, ParentDeactivationStopsRoutinesOfChildren) {
    GameObject* p = Create("P");
    Recorder* r = AddRecorder(Create("C", p), {}, false);
    r->StartCoroutine(Forever(&log));
    // The child's own active flag stays set; losing its effective state through the parent is
    // enough to end its routines.
    p->SetActive(false);
    p->SetActive(true);
    Step(2);
    EXPECT_EQ(Filter("tick"), (Lines{"tick"}));
}

TEST_F(RoutineTest, DisablingTheBehaviourDoesNotStopIt) {
    Recorder* r = AddRecorder(Create("A"), {}, false);
    r->StartCoroutine(Forever(&log));
    r->SetEnabled(false);
    Step(2);
    // One tick at the start plus one in each of the two frames.
    EXPECT_EQ(Filter("tick").size(), 3u);
}

TEST_F(RoutineTest, StopByHandleStopAllAndDestroy) {
    Recorder* r = AddRecorder(Create("A"), {}, false);
    RoutineHandle h = r->StartCoroutine(Steps(&log, "X"));
    r->StartCoroutine(Steps(&log, "Y"));
    EXPECT_TRUE(h);
    // Stopping by handle ends X after its first part, while Y on the same behaviour goes on.
    r->StopCoroutine(h);
    Step();
    EXPECT_EQ(Filter("X."), (Lines{"X.0"}));
    EXPECT_EQ(Filter("Y."), (Lines{"Y.0", "Y.1"}));
    r->StopAllCoroutines();
    Step(10);
    EXPECT_EQ(Filter("Y.2"), Lines{});

    Recorder* d = AddRecorder(Create("D"), {}, false);
    d->StartCoroutine(Forever(&log));
    // Removal waits for the end of the next frame, yet no tick may appear in that frame either: a
    // behaviour marked for destruction no longer resumes its routines.
    Destroy(d);
    TakeLog();
    Step(3);
    EXPECT_EQ(Filter("tick"), Lines{});
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAndDoesNothing) {
    GameObject* go = Create("A");
    Recorder* r = AddRecorder(go, {}, false);
    go->SetActive(false);
    TakeLog();
    RoutineHandle h = r->StartCoroutine(Steps(&log, "R"));
    // The empty handle goes with a body that is never entered, as R.0 would otherwise have been
    // logged at once.
    EXPECT_FALSE(h);
    Step(2);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(
        Debug::CountContaining("[routine] cannot start a routine of Recorder on inactive object A"),
        1u);
}

Routine StopsItself(Behaviour* owner, Lines* log) {
    log->push_back("before");
    co_await NextFrame{};
    // The routine stops itself while it is running. A coroutine may be destroyed only while
    // suspended, so its frame has to last until the next co_await.
    owner->StopAllCoroutines();
    log->push_back("after stop");  // the current part still finishes
    co_await NextFrame{};
    log->push_back("never");
}

Routine DeactivatesItsObject(Behaviour* owner, Lines* log) {
    co_await NextFrame{};
    // SetActive runs OnDisable before it returns, which is why B.OnDisable stands ahead of
    // "deactivated" in the expected log.
    owner->gameObject()->SetActive(false);
    log->push_back("deactivated");
    co_await NextFrame{};
    log->push_back("never");
}

Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("bad routine");
}

TEST_F(RoutineTest, RoutinesThatStopOrDeactivateThemselvesEndCleanly) {
    Recorder* a = AddRecorder(Create("A"), {}, false);
    Recorder* b = AddRecorder(Create("B"), {}, false);
    TakeLog();
    a->StartCoroutine(StopsItself(a, &log));
    b->StartCoroutine(DeactivatesItsObject(b, &log));
    // This routine starts after StopsItself on the same behaviour. In the next frame StopsItself
    // resumes first and its StopAllCoroutines ends this one before it reaches the throw.
    a->StartCoroutine(Throws());
    Step(3);
    EXPECT_EQ(TakeLog(),
              (Lines{"before", "A.Start", "B.Start", "after stop", "B.OnDisable", "deactivated"}));
    EXPECT_EQ(Debug::CountContaining("routine threw: bad routine"), 0u);  // stopped before it threw
    Recorder* c = AddRecorder(Create("C"), {}, false);
    // With nothing to stop it, the exception leaves the routine, is caught by the engine and is
    // logged with the behaviour's type and object.
    c->StartCoroutine(Throws());
    Step(2);
    EXPECT_EQ(Debug::CountContaining("[engine] Recorder on C: routine threw: bad routine"), 1u);
}

}  // namespace
}  // namespace kestrel::testing
