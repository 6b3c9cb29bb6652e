// Trigger and collision callbacks, seen through a logging trigger listener.

#include <algorithm>
#include <functional>
#include <map>

#include "physics_fixture.h"

namespace kestrel::testing {
namespace {

// The lines in order of first appearance, each with how often it came.
std::vector<std::pair<std::string, int>> Tally(const Lines& lines) {
    std::vector<std::pair<std::string, int>> out;
    for (const std::string& l : lines) {
        auto it = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == l; });
        if (it == out.end()) {
            out.emplace_back(l, 1);
        } else {
            ++it->second;
        }
    }
    return out;
}

int Count(const Lines& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

using PhysicsTriggers = PhysicsFixture;

// How the body gets through the volume at the origin (4 m box).
enum class Mover { Dynamic, Kinematic, Frozen };

struct PassCase {
    const char* name;
    Mover mover;
};

class PhysicsTriggerPass : public PhysicsFixture, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PhysicsTriggerPass, EnterStayExitOnceEachForBothSides) {
    GameObject* volume = Volume("Vol", Vector3::zero(), {4.0f, 4.0f, 4.0f});
    Listen(volume);
    Rigidbody* body = Box("B", {-6.0f, 0.0f, 0.0f});
    Listen(body->gameObject());
    body->useGravity = false;
    switch (GetParam().mover) {
        case Mover::Dynamic:
            Steps(1);
            body->SetVelocity({6.0f, 0.0f, 0.0f});
            Steps(120);  // 14.4 m: in at about step 50, out at about step 80
            break;
        case Mover::Kinematic:
            body->SetKinematic(true);
            for (int i = 1; i <= 120; ++i) {
                body->MovePosition({-6.0f + 0.1f * static_cast<float>(i), 0.0f, 0.0f});
                Steps(1);
            }
            break;
        case Mover::Frozen:
            body->constraints = RigidbodyConstraints::FreezeAll;
            Steps(5);
            body->transform()->SetPosition(Vector3::zero());
            Steps(200);  // asleep by now, still inside
            ASSERT_TRUE(body->IsSleeping());
            body->transform()->SetPosition({6.0f, 0.0f, 0.0f});
            Steps(5);
            break;
    }
    const auto tally = Tally(log);
    ASSERT_EQ(tally.size(), 6u) << ::testing::PrintToString(log);
    EXPECT_EQ(tally[0], std::make_pair(std::string("Vol.Enter(B)"), 1));
    EXPECT_EQ(tally[1], std::make_pair(std::string("B.Enter(Vol)"), 1));
    EXPECT_EQ(tally[2].first, "Vol.Stay(B)");
    EXPECT_EQ(tally[3].first, "B.Stay(Vol)");
    EXPECT_GE(tally[2].second, 20);
    EXPECT_EQ(tally[2].second, tally[3].second);
    EXPECT_EQ(tally[4], std::make_pair(std::string("Vol.Exit(B)"), 1));
    EXPECT_EQ(tally[5], std::make_pair(std::string("B.Exit(Vol)"), 1));
    EXPECT_EQ(log.back(), "B.Exit(Vol)");
}

INSTANTIATE_TEST_SUITE_P(Bodies, PhysicsTriggerPass,
                         ::testing::Values(PassCase{"Dynamic", Mover::Dynamic},
                                           PassCase{"Kinematic", Mover::Kinematic},
                                           PassCase{"Frozen", Mover::Frozen}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTriggers, BoundsOverlapAloneIsNoEnter) {
    // A thin diagonal volume: its bounding box covers the body, the shape does not.
    GameObject* volume = Volume("Vol", Vector3::zero(), {10.0f, 0.5f, 0.5f});
    volume->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    Listen(volume);
    Rigidbody* body = Box("B", {3.0f, 0.0f, 3.0f}, {0.5f, 0.5f, 0.5f});
    body->useGravity = false;
    Steps(5);
    EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
    body->transform()->SetPosition({2.0f, 0.0f, -2.0f});  // on the diagonal
    Steps(2);
    EXPECT_EQ(Count(log, "Vol.Enter(B)"), 1);
}

// Ways of taking a body out of the world while it is inside a volume.
struct LeaveCase {
    const char* name;
    std::function<void(Rigidbody* body, GameObject* volume)> leave;
    std::function<void(Rigidbody* body, GameObject* volume)> comeBack;  // null: cannot
};

class PhysicsTriggerLeave : public PhysicsFixture,
                            public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PhysicsTriggerLeave, NoExitAndEnterAgainOnComingBack) {
    GameObject* volume = Volume("Vol", Vector3::zero(), {4.0f, 4.0f, 4.0f});
    Listen(volume);
    Rigidbody* body = Box("B", Vector3::zero());
    body->useGravity = false;
    Steps(3);
    ASSERT_EQ(Count(log, "Vol.Enter(B)"), 1);
    log.clear();
    GetParam().leave(body, volume);
    Steps(1);  // a destroyed object takes part until the end of its frame
    std::erase(log, "Vol.Stay(B)");
    Steps(5);
    EXPECT_EQ(Count(log, "Vol.Exit(B)"), 0) << ::testing::PrintToString(log);
    EXPECT_EQ(Count(log, "Vol.Stay(B)"), 0);
    if (!GetParam().comeBack)
        return;
    GetParam().comeBack(body, volume);
    Steps(3);
    EXPECT_EQ(Count(log, "Vol.Enter(B)"), 1) << ::testing::PrintToString(log);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsTriggerLeave,
    ::testing::Values(
        LeaveCase{"DeactivateBody",
                  [](Rigidbody* b, GameObject*) { b->gameObject()->SetActive(false); },
                  [](Rigidbody* b, GameObject*) { b->gameObject()->SetActive(true); }},
        LeaveCase{
            "DisableCollider",
            [](Rigidbody* b, GameObject*) { b->GetComponent<BoxCollider>()->SetEnabled(false); },
            [](Rigidbody* b, GameObject*) { b->GetComponent<BoxCollider>()->SetEnabled(true); }},
        LeaveCase{"DeactivateVolume", [](Rigidbody*, GameObject* v) { v->SetActive(false); },
                  [](Rigidbody*, GameObject* v) { v->SetActive(true); }},
        LeaveCase{"DestroyBody", [](Rigidbody* b, GameObject*) { Destroy(b->gameObject()); },
                  nullptr},
        LeaveCase{"DestroyCollider",
                  [](Rigidbody* b, GameObject*) { Destroy(b->GetComponent<BoxCollider>()); },
                  nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTriggers, ColliderOnAChildReportsToItsObjectAndTheBodysObject) {
    GameObject* volume = Volume("Vol", Vector3::zero(), {4.0f, 4.0f, 4.0f});
    Listen(volume);
    GameObject* car = Create("Car");
    car->transform()->SetPosition({0.0f, 10.0f, 0.0f});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    Listen(car);
    GameObject* bumper = Create("Bumper", car);
    bumper->AddComponent<BoxCollider>();
    bumper->tag = "Player";
    Listen(bumper);
    Steps(1);
    car->transform()->SetPosition(Vector3::zero());
    Steps(2);
    EXPECT_EQ(Count(log, "Vol.Enter(Bumper)"), 1) << "the other collider is the child's";
    EXPECT_EQ(Count(log, "Car.Enter(Vol)"), 1);
    EXPECT_EQ(Count(log, "Bumper.Enter(Vol)"), 1);
}

TEST_F(PhysicsTriggers, MovingVolumeWithAKinematicBodySeesStaticVolumes) {
    GameObject* pile = Volume("Pile", Vector3::zero(), {4.0f, 4.0f, 4.0f});
    pile->tag = "SandObj";
    Listen(pile);
    GameObject* bucket = Volume("Bucket", {0.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    bucket->AddComponent<Rigidbody>()->SetKinematic(true);
    Listen(bucket);
    Steps(2);
    bucket->transform()->SetPosition({1.0f, 0.0f, 0.0f});
    Steps(2);
    EXPECT_EQ(Count(log, "Bucket.Enter(Pile)"), 1) << ::testing::PrintToString(log);
    EXPECT_EQ(Count(log, "Pile.Enter(Bucket)"), 1);
}

// A marker riding on a vehicle that only others look for (seesStaticSolids false) is never
// paired with the ground or a wall, but a volume, another body and a ray still find it; with
// the flag set back it reports the wall again.
TEST_F(PhysicsTriggers, AMarkerThatSeesNoStaticSolidsIsStillSeenByTheRest) {
    GameObject* wall = Create("Wall");
    wall->AddComponent<BoxCollider>()->size = {4.0f, 4.0f, 4.0f};
    GameObject* volume = Volume("Vol", {0.0f, 0.0f, 10.0f}, {4.0f, 4.0f, 4.0f});
    Listen(volume);
    Rigidbody* car = Box("Car", {0.0f, 20.0f, 0.0f});
    car->useGravity = false;
    GameObject* mark = Create("Mark", car->gameObject());
    auto* box = mark->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {5.0f, 5.0f, 5.0f};
    box->seesStaticSolids = false;
    Listen(mark);
    Rigidbody* other = Box("Other", {0.0f, 20.0f, 20.0f});
    other->useGravity = false;
    Steps(1);

    mark->transform()->SetPosition({0.0f, 0.0f, 0.0f});  // inside the wall
    Steps(3);
    EXPECT_EQ(Count(log, "Mark.Enter(Wall)"), 0) << ::testing::PrintToString(log);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, hit, 20.0f));
    EXPECT_EQ(hit.collider, box) << "a ray meets the marker before the wall";

    mark->transform()->SetPosition({0.0f, 0.0f, 10.0f});  // into the volume
    Steps(3);
    EXPECT_EQ(Count(log, "Vol.Enter(Mark)"), 1);
    other->transform()->SetPosition({0.0f, 0.0f, 10.5f});  // a body into the marker
    Steps(3);
    EXPECT_EQ(Count(log, "Mark.Enter(Other)"), 1);

    box->seesStaticSolids = true;
    mark->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    Steps(3);
    EXPECT_EQ(Count(log, "Mark.Enter(Wall)"), 1) << "the field reaches the world at the next step";
}

// A volume and a body that both rest are not tested against each other again (the physics
// keeps what their last test found), so a body asleep inside a volume keeps its Stay; anything
// that moves or appears by code is tested at the next step although the body sleeps.
struct RestCase {
    const char* name;
    // Changes the scene while the body "B" (a 1 m box on the ground at the origin, inside the
    // volume "Field") sleeps: `volume` is a 4 m volume 30 m away, `sensor` a disabled trigger
    // child of B; `rest` runs steps until B sleeps again and clears the log.
    std::function<void(GameObject* volume, BoxCollider* sensor, const std::function<void()>& rest)>
        change;
    std::vector<std::string> expected;  // the lines of the next step, Field's Stay left out
};

class PhysicsTriggersAtRest : public PhysicsFixture,
                              public ::testing::WithParamInterface<RestCase> {};

TEST_P(PhysicsTriggersAtRest, OverlapsAreKeptUntilSomethingMoves) {
    Ground();
    GameObject* field = Volume("Field", {0.0f, 1.0f, 0.0f}, {6.0f, 2.0f, 6.0f});
    Listen(field);
    Rigidbody* body = Box("B", {0.0f, 0.5f, 0.0f});
    GameObject* volume = Volume("Vol", {0.0f, 1.0f, 30.0f}, {4.0f, 4.0f, 4.0f});
    Listen(volume);
    GameObject* sensorObject = Create("Sensor", body->gameObject());
    sensorObject->transform()->SetPosition({0.0f, 1.1f, 0.0f});  // clear of the ground
    auto* sensor = sensorObject->AddComponent<BoxCollider>();
    sensor->isTrigger = true;
    sensor->SetEnabled(false);
    Listen(sensorObject);
    const auto rest = [&] {
        Steps(150);
        ASSERT_TRUE(body->IsSleeping());
        log.clear();
    };
    rest();
    ASSERT_EQ(Count(log, "Field.Enter(B)"), 0) << "entered at the start";
    Steps(3);
    EXPECT_EQ(log, (Lines{"Field.Stay(B)", "Field.Stay(B)", "Field.Stay(B)"}))
        << "a sleeping body inside a resting volume stays inside";
    log.clear();

    GetParam().change(volume, sensor, rest);
    Steps(1);
    std::erase_if(log, [](const std::string& l) { return l.find(".Stay(") != std::string::npos; });
    EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PhysicsTriggersAtRest,
    ::testing::Values(RestCase{"VolumeMovedOntoTheBody",
                               [](GameObject* v, BoxCollider*, const auto&) {
                                   v->transform()->SetPosition({0.0f, 1.0f, 0.0f});
                               },
                               {"Vol.Enter(B)"}},
                      RestCase{"VolumeAppearsAroundTheBody",
                               [](GameObject* v, BoxCollider*, const auto&) {
                                   v->SetActive(false);
                                   v->transform()->SetPosition({0.0f, 1.0f, 0.0f});
                                   v->SetActive(true);
                               },
                               {"Vol.Enter(B)"}},
                      RestCase{"VolumeGrowsOverTheBody",
                               [](GameObject* v, BoxCollider*, const auto&) {
                                   v->GetComponent<BoxCollider>()->size = {4.0f, 4.0f, 62.0f};
                               },
                               {"Vol.Enter(B)"}},
                      RestCase{"VolumeMovedAwayFromTheBody",
                               [](GameObject* v, BoxCollider*, const auto& rest) {
                                   v->transform()->SetPosition({0.0f, 1.0f, 0.0f});
                                   rest();
                                   v->transform()->SetPosition({0.0f, 1.0f, 30.0f});
                               },
                               {"Vol.Exit(B)"}},
                      RestCase{
                          "SensorOfTheBodyEnabled",
                          [](GameObject*, BoxCollider* s, const auto&) { s->SetEnabled(true); },
                          {"Field.Enter(Sensor)", "Sensor.Enter(Field)"}},
                      RestCase{"SensorOfTheBodyMovedIntoAVolume",
                               [](GameObject*, BoxCollider* s, const auto& rest) {
                                   s->SetEnabled(true);
                                   rest();
                                   s->transform()->SetPosition({0.0f, 1.1f, 30.0f});
                               },
                               {"Field.Exit(Sensor)", "Sensor.Exit(Field)", "Vol.Enter(Sensor)",
                                "Sensor.Enter(Vol)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The behaviours that hear an event are the objects' current ones: added, destroyed or
// deactivated between steps, each is heard or not from the next step on.
TEST_F(PhysicsTriggers, ListenersAddedOrRemovedBetweenStepsHearOrStop) {
    GameObject* volume = Volume("Vol", Vector3::zero(), {4.0f, 4.0f, 4.0f});
    TriggerLog* first = Listen(volume, "First");
    Rigidbody* body = Box("B", Vector3::zero());
    body->useGravity = false;
    Steps(3);
    log.clear();
    Steps(1);
    EXPECT_EQ(log, (Lines{"First.Stay(B)"}));

    Listen(volume, "Second");
    Listen(body->gameObject(), "Body");
    log.clear();
    Steps(1);
    EXPECT_EQ(log, (Lines{"First.Stay(B)", "Second.Stay(B)", "Body.Stay(Vol)"}));

    Destroy(first);
    Steps(1);  // removed at the end of this frame
    log.clear();
    Steps(1);
    EXPECT_EQ(log, (Lines{"Second.Stay(B)", "Body.Stay(Vol)"}));

    GameObject* holder = Create("Holder");
    body->transform()->SetParent(holder->transform(), true);
    Steps(1);
    holder->SetActive(false);  // the body's object goes out of the world with it
    log.clear();
    Steps(1);
    EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
}

TEST_F(PhysicsTriggers, StaticCollidersDoNotReportEachOther) {
    GameObject* volume = Volume("Vol", Vector3::zero(), {4.0f, 4.0f, 4.0f});
    Listen(volume);
    GameObject* other = Volume("Other", {1.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 4.0f});
    Listen(other);
    GameObject* rock = Create("Rock");
    rock->AddComponent<BoxCollider>();
    Steps(5);
    EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
}

TEST_F(PhysicsTriggers, CollidersOfOneBodyDoNotReportEachOther) {
    GameObject* truck = Create("Truck");
    truck->AddComponent<BoxCollider>()->size = {2.0f, 2.0f, 4.0f};
    auto* rb = truck->AddComponent<Rigidbody>();
    rb->useGravity = false;
    GameObject* zone = Volume("Zone", Vector3::zero(), {3.0f, 3.0f, 3.0f});
    zone->transform()->SetParent(truck->transform());
    Listen(truck);
    Listen(zone);
    Steps(5);
    EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
}

TEST_F(PhysicsTriggers, SeveralEnteringInOneStepAreReportedInCreationOrder) {
    GameObject* volume = Volume("Vol", Vector3::zero(), {10.0f, 4.0f, 10.0f});
    Listen(volume);
    std::vector<Rigidbody*> bodies;
    for (const char* n : {"C", "A", "B"}) {
        Rigidbody* b = Box(n, {0.0f, 20.0f, 0.0f});
        b->useGravity = false;
        bodies.push_back(b);
    }
    Steps(1);
    // Teleported in reverse order; reported by instance id (creation order).
    for (int i = 2; i >= 0; --i) {
        bodies[i]->transform()->SetPosition({static_cast<float>(i) * 2.0f - 2.0f, 0.0f, 0.0f});
    }
    Steps(1);
    EXPECT_EQ(log, (Lines{"Vol.Enter(C)", "Vol.Enter(A)", "Vol.Enter(B)"}));
}

TEST_F(PhysicsTriggers, DeactivatingFromInsideAnEnterSkipsTheRestOfItsEvents) {
    GameObject* volume = Volume("Vol", Vector3::zero(), {4.0f, 4.0f, 4.0f});
    TriggerLog* first = Listen(volume, "First");
    (void)first;
    Rigidbody* body = Box("B", {0.0f, 20.0f, 0.0f});
    body->useGravity = false;
    // A second listener on the volume that hides the entering body.
    struct Hider : Behaviour {
        KESTREL_COMPONENT(Hider)
        Hider() = default;
        void OnTriggerEnter(Collider* other) override { other->gameObject()->SetActive(false); }
    };
    volume->AddComponent<Hider>();
    Listen(body->gameObject());
    Steps(1);
    body->transform()->SetPosition(Vector3::zero());
    Steps(5);
    EXPECT_EQ(log, (Lines{"First.Enter(B)"})) << "B's own enter is skipped; no exit later";
    EXPECT_FALSE(body->gameObject()->activeSelf());
}

TEST_F(PhysicsTriggers, CollisionEnterComesOnceAtFirstContact) {
    Ground();
    Listen(GameObject::Find("Ground"));
    Rigidbody* box = Box("Box", {0.0f, 2.0f, 0.0f});
    TriggerLog* boxLog = Listen(box->gameObject());
    Steps(150);  // falls, bounces a little, rests and sleeps
    EXPECT_EQ(log, (Lines{"Ground.Collision(Box)", "Box.Collision(Ground)"}));
    const Collision& c = boxLog->lastCollision;
    EXPECT_EQ(c.gameObject, GameObject::Find("Ground"));
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.transform, GameObject::Find("Ground")->transform());
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_GT(c.contacts[0].normal.y, 0.99f) << "from the ground into the box";
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
    // Fell 1.5 m: about 5.4 m/s at impact; the ground is still, the box moved down.
    EXPECT_NEAR(c.relativeVelocity.y, 5.4f, 0.3f);

    // Lifted and dropped again: a new first contact.
    log.clear();
    box->transform()->SetPosition({0.0f, 2.0f, 0.0f});
    Steps(100);
    EXPECT_EQ(log, (Lines{"Ground.Collision(Box)", "Box.Collision(Ground)"}));
}

TEST_F(PhysicsTriggers, ExceptionInACallbackIsLoggedAndTheOtherSideStillHears) {
    GameObject* volume = Volume("Vol", Vector3::zero(), {4.0f, 4.0f, 4.0f});
    struct Thrower : Behaviour {
        KESTREL_COMPONENT(Thrower)
        Thrower() = default;
        void OnTriggerEnter(Collider*) override { throw std::runtime_error("boom"); }
    };
    volume->AddComponent<Thrower>();
    Rigidbody* body = Box("B", {0.0f, 20.0f, 0.0f});
    body->useGravity = false;
    Listen(body->gameObject());
    Steps(1);
    body->transform()->SetPosition(Vector3::zero());
    Steps(2);
    EXPECT_EQ(Count(log, "B.Enter(Vol)"), 1);
    EXPECT_EQ(Debug::CountContaining("[physics] OnTriggerEnter of 'Vol' threw: boom"), 1u);
}

}  // namespace
}  // namespace kestrel::testing
