// Ray-cast wheels carrying a 1500 kg test car: standing, driving, reversing, steering,
// holding still braked on a slope, the soft sideways tyre, and a tandem rear axle in a turn.

#include <algorithm>
#include <cmath>
#include <vector>

#include "physics_fixture.h"

namespace kestrel::testing {
namespace {

/// A minimal car controller: rear drive, front steering, brakes on all four wheels.
class TestCar : public Behaviour {
    KESTREL_COMPONENT(TestCar)
public:
    TestCar() = default;
    TestCar(const TestCar&) = default;

    float throttle = 0.0f;  // -1..1
    float brake = 0.0f;     // 0..1
    float steer = 0.0f;     // -1..1
    float maxTorque = 600.0f;
    float maxBrake = 3000.0f;
    float maxSteer = 30.0f;
    /// Sideways push through the centre of mass, as a share of the car's weight (+x of the car).
    float push = 0.0f;
    /// Front left, front right, then the rear wheels.
    std::vector<Ref<WheelCollider>> wheels;

    void FixedUpdate() override {
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            WheelCollider* w = wheels[i];
            const bool front = i < 2;
            w->motorTorque = front ? 0.0f : throttle * maxTorque;
            w->brakeTorque = brake * maxBrake;
            w->steerAngle = front ? steer * maxSteer : 0.0f;
        }
        if (push != 0.0f) {
            Rigidbody* rb = GetComponent<Rigidbody>();
            rb->AddForce(transform()->right() * (push * rb->mass * 9.81f));
        }
    }
    WheelCollider* wheel(int i) const { return wheels[static_cast<std::size_t>(i)]; }
};

class PhysicsWheels : public PhysicsFixture {
protected:
    /// The car's origin is the middle of its 2 x 1 x 4 m chassis; the wheels are mounted
    /// 0.3 m below it, inside the chassis (their rays must skip it).
    TestCar* Car(Vector3 position, Quaternion rotation = Quaternion::identity()) {
        return Car(position, rotation,
                   {{-0.9f, -0.3f, 1.4f},
                    {0.9f, -0.3f, 1.4f},
                    {-0.9f, -0.3f, -1.4f},
                    {0.9f, -0.3f, -1.4f}});
    }
    /// The car on a front axle and two rear axles 1.4 m apart (the turning centre lies midway
    /// between them), on soft off-road tyres (sideways peak at a slip of 0.5); its wheel
    /// colliders made in the order of `Tandem()`'s mounts or the reverse.
    TestCar* TandemCar(Vector3 position, bool reversed = false) {
        std::vector<Vector3> mounts = Tandem();
        if (reversed)
            std::reverse(mounts.begin(), mounts.end());
        TestCar* car = Car(position, Quaternion::identity(), mounts);
        if (reversed)
            std::reverse(car->wheels.begin(), car->wheels.end());
        for (Ref<WheelCollider>& w : car->wheels)
            w->sidewaysFriction = WheelFrictionCurve{0.5f, 1.0f, 0.9f, 0.75f, 1.0f};
        return car;
    }
    static std::vector<Vector3> Tandem() {
        return {{-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f},   {-0.9f, -0.3f, -0.7f},
                {0.9f, -0.3f, -0.7f}, {-0.9f, -0.3f, -2.1f}, {0.9f, -0.3f, -2.1f}};
    }
    TestCar* Car(Vector3 position, Quaternion rotation, const std::vector<Vector3>& mounts) {
        GameObject* car = Create("Car");
        car->transform()->SetPositionAndRotation(position, rotation);
        Rigidbody* rb = car->AddComponent<Rigidbody>();
        rb->mass = 1500.0f;
        GameObject* chassis = Create("Chassis", car);
        chassis->AddComponent<BoxCollider>()->size = {2.0f, 1.0f, 4.0f};
        auto* ctl = car->AddComponent<TestCar>();
        for (const Vector3& m : mounts) {
            GameObject* w = Create("Wheel", car);
            w->transform()->SetLocalPosition(m);
            auto* wheel = w->AddComponent<WheelCollider>();
            wheel->radius = 0.4f;
            wheel->suspensionDistance = 0.35f;
            ctl->wheels.emplace_back(wheel);
        }
        return ctl;
    }
    /// Ground tilted by `slopeDegrees` about x: +z goes uphill.
    void Slope(float slopeDegrees) {
        GameObject* g = Create("Ground");
        g->transform()->SetPositionAndRotation({0.0f, -0.5f, 0.0f},
                                               Quaternion::Euler(-slopeDegrees, 0.0f, 0.0f));
        g->AddComponent<BoxCollider>()->size = {400.0f, 1.0f, 400.0f};
    }
    static float Speed(const TestCar* car) {
        return car->GetComponent<Rigidbody>()->velocity().magnitude();
    }
};

TEST_F(PhysicsWheels, CarSettlesOnItsSuspensionAndStandsStill) {
    Ground();
    TestCar* car = Car({0.0f, 1.2f, 0.0f});
    // Dropped from 1.2 m, it bounces and pitches for a while; after three seconds it is at rest.
    Steps(150);
    float sprung = 0.0f;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(car->wheel(i)->isGrounded()) << i;
        sprung += car->wheel(i)->sprungMass();
    }
    EXPECT_NEAR(sprung, 1500.0f, 40.0f);
    // Spring 35000 N/m at rest point 0.175 m: about 0.105 m in for 368 kg a wheel.
    const float restHeight = 0.3f + (0.175f - 1500.0f / 4 * 9.81f / 35000.0f) + 0.4f;
    const Vector3 settled = car->transform()->position();
    EXPECT_NEAR(settled.y, restHeight, 0.02f);
    Steps(50);
    EXPECT_NEAR(Vector3::Distance(car->transform()->position(), settled), 0.0f, 1e-3f);
    EXPECT_NEAR(car->wheel(0)->rpm(), 0.0f, 0.5f);

    WheelHit hit;
    ASSERT_TRUE(car->wheel(0)->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.force, car->wheel(0)->sprungMass() * 9.81f, 1.0f);
    Vector3 pos;
    Quaternion rot;
    car->wheel(0)->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, 0.4f, 0.01f) << "the wheel model sits on the ground";
    EXPECT_NEAR(pos.x, -0.9f, 1e-3f);
}

struct DriveCase {
    const char* name;
    float throttle;
    float direction;  // sign of the expected travel along z and of the rpm
};

class PhysicsWheelsDrive : public PhysicsWheels, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(PhysicsWheelsDrive, MotorTorqueRollsTheCarWithSignedRpm) {
    Ground();
    TestCar* car = Car({0.0f, 0.8f, 0.0f});
    Steps(50);
    car->throttle = GetParam().throttle;
    Steps(150);
    const float z = car->transform()->position().z;
    EXPECT_GT(z * GetParam().direction, 3.0f);
    EXPECT_NEAR(car->transform()->position().x, 0.0f, 0.05f) << "straight";
    const float v = car->GetComponent<Rigidbody>()->velocity().z;
    for (int i = 0; i < 4; ++i) {
        WheelCollider* w = car->wheel(i);
        EXPECT_GT(w->rpm() * GetParam().direction, 20.0f) << i;
        // Rolling without much slip: rim speed close to ground speed.
        EXPECT_NEAR(w->rpm() * 2.0f * Mathf::PI / 60.0f * w->radius, v, 0.1f * std::fabs(v)) << i;
    }

    // Full brake stops the car and the wheels.
    car->throttle = 0.0f;
    car->brake = 1.0f;
    Steps(150);
    EXPECT_LT(Speed(car), 0.01f);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(car->wheel(i)->rpm(), 0.0f, 0.1f) << i;
}

INSTANTIATE_TEST_SUITE_P(Directions, PhysicsWheelsDrive,
                         ::testing::Values(DriveCase{"Forward", 1.0f, 1.0f},
                                           DriveCase{"Reverse", -1.0f, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlopeCase {
    const char* name;
    float yaw;  // 0 faces uphill
    float brake;
    bool holds;
};

class PhysicsWheelsSlope : public PhysicsWheels, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(PhysicsWheelsSlope, BrakedCarStandsStillOnTenDegrees) {
    Slope(10.0f);
    TestCar* car = Car({0.0f, 1.0f, 0.0f}, Quaternion::Euler(-10.0f, 0.0f, 0.0f) *
                                               Quaternion::Euler(0.0f, GetParam().yaw, 0.0f));
    car->brake = GetParam().brake;
    Steps(75);  // settle on the springs
    const Vector3 settled = car->transform()->position();
    Steps(50);  // a second, before the body may fall asleep
    const float crept = Vector3::Distance(car->transform()->position(), settled);
    Steps(200);
    const float moved = Vector3::Distance(car->transform()->position(), settled);
    if (GetParam().holds) {
        EXPECT_LT(crept, 0.002f);
        EXPECT_LT(moved, 0.005f);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(car->wheel(i)->rpm(), 0.0f, 0.1f) << i;
    } else {
        EXPECT_GT(moved, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Facings, PhysicsWheelsSlope,
                         ::testing::Values(SlopeCase{"Uphill", 0.0f, 1.0f, true},
                                           SlopeCase{"Downhill", 180.0f, 1.0f, true},
                                           SlopeCase{"Across", 90.0f, 1.0f, true},
                                           SlopeCase{"DownhillUnbraked", 180.0f, 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsWheels, PositiveSteerTurnsRightOnTheSteeringCircle) {
    Ground();
    TestCar* car = Car({0.0f, 0.8f, 0.0f});
    Steps(50);
    car->throttle = 0.5f;
    car->steer = 10.0f / car->maxSteer;
    Steps(150);
    EXPECT_GT(car->transform()->position().x, 0.3f);
    EXPECT_GT(car->transform()->forward().x, 0.1f) << "heading turned towards +x";
    // Rolling without sliding: yaw rate = speed / radius of the centre of mass's circle about
    // the point on the rear axle's line, wheelbase / tan(steer) to the side.
    const float wheelbase = 2.8f;
    const float axleRadius = wheelbase / std::tan(10.0f * Mathf::Deg2Rad);
    const float radius = std::sqrt(axleRadius * axleRadius + 1.4f * 1.4f);
    Rigidbody* rb = car->GetComponent<Rigidbody>();
    const float expected = rb->velocity().magnitude() / radius;
    EXPECT_NEAR(rb->angularVelocity().y, expected, 0.1f * expected);

    Vector3 pos;
    Quaternion rot;
    car->wheel(0)->GetWorldPose(pos, rot);
    const Vector3 axle =
        Quaternion::Inverse(car->transform()->rotation()) * (rot * Vector3::right());
    EXPECT_NEAR(std::atan2(-axle.z, axle.x) * Mathf::Rad2Deg, 10.0f, 0.5f)
        << "the wheel model turns with the steering";
}

TEST_F(PhysicsWheels, LooseSolveDrivesAsTheExactOneAndStillHoldsBraked) {
    // Two cars 40 m apart, one solved exactly and one to the traffic's tolerance: the same
    // drive (away, round a bend, braked to a stop, held on the brake) takes them the same way.
    Slope(3.0f);
    TestCar* exact = Car({-20.0f, 0.8f, 0.0f});
    TestCar* loose = Car({20.0f, 0.8f, 0.0f});
    for (Ref<WheelCollider>& w : loose->wheels)
        w->solveTolerance = 1e-5f;
    auto both = [&](auto set) {
        set(*exact);
        set(*loose);
    };
    Steps(50);
    both([](TestCar& c) { c.throttle = 0.8f; });
    Steps(100);
    both([](TestCar& c) { c.steer = 0.5f; });
    Steps(100);
    both([](TestCar& c) {
        c.throttle = 0.0f;
        c.steer = 0.0f;
        c.brake = 1.0f;
    });
    Steps(150);
    const Vector3 apart = loose->transform()->position() - exact->transform()->position();
    EXPECT_NEAR(apart.x, 40.0f, 0.02f);
    EXPECT_NEAR(apart.y, 0.0f, 0.02f);
    EXPECT_NEAR(apart.z, 0.0f, 0.02f);
    EXPECT_LT(Quaternion::Angle(exact->transform()->rotation(), loose->transform()->rotation()),
              0.1f);
    EXPECT_GT((exact->transform()->position() - Vector3(-20.0f, 0.8f, 0.0f)).magnitude(), 5.0f)
        << "it did drive";
    const Vector3 parked = loose->transform()->position();
    Steps(250);
    EXPECT_LT(Speed(loose), 0.01f);
    EXPECT_LT((loose->transform()->position() - parked).magnitude(), 0.01f)
        << "the loose solve holds a braked car on the slope";
}

TEST_F(PhysicsWheels, AirborneWheelsHangAtFullTravel) {
    TestCar* car = Car({0.0f, 50.0f, 0.0f});
    car->GetComponent<Rigidbody>()->useGravity = false;
    car->throttle = 1.0f;
    Steps(10);
    WheelCollider* w = car->wheel(2);
    EXPECT_FALSE(w->isGrounded());
    WheelHit hit;
    EXPECT_FALSE(w->GetGroundHit(hit));
    Vector3 pos;
    Quaternion rot;
    w->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, 50.0f - 0.3f - 0.35f, 1e-3f);
    EXPECT_GT(w->rpm(), 10.0f) << "a driven wheel spins up in the air";
    EXPECT_EQ(car->wheel(0)->rpm(), 0.0f) << "an undriven one does not";
}

// ---- The soft sideways tyre.

struct PushCase {
    const char* name;
    float push;  // sideways force, share of the weight
    bool slides;
};

class PhysicsWheelsPush : public PhysicsWheels, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PhysicsWheelsPush, SidewaysSlipGrowsWithTheForceUpToThePeak) {
    const PushCase& c = GetParam();
    Ground();
    TestCar* car = Car({0.0f, 0.8f, 0.0f});
    Steps(50);
    Rigidbody* rb = car->GetComponent<Rigidbody>();
    rb->SetVelocity({0.0f, 0.0f, 8.0f});
    car->push = c.push;
    Steps(50);
    const float sideways = rb->velocity().x;
    if (c.slides) {
        // Past what the tyres can carry: the car slides away sideways, ever faster.
        Steps(25);
        EXPECT_GT(rb->velocity().x, sideways + 1.0f);
        return;
    }
    // The curve rises to 1 × the load at a slip of 0.2: a push of p × the weight holds the
    // car at a slip of p / 5, equal on all wheels.
    const float expected = c.push / 5.0f;
    for (int i = 0; i < 4; ++i) {
        WheelHit hit;
        ASSERT_TRUE(car->wheel(i)->GetGroundHit(hit)) << i;
        EXPECT_NEAR(hit.sidewaysSlip, expected, 0.15f * expected) << i;
    }
    EXPECT_NEAR(sideways / rb->velocity().z, expected, 0.15f * expected) << "steady drift";
}

INSTANTIATE_TEST_SUITE_P(Pushes, PhysicsWheelsPush,
                         ::testing::Values(PushCase{"Light", 0.05f, false},
                                           PushCase{"Twice", 0.1f, false},
                                           PushCase{"Strong", 0.5f, false},
                                           PushCase{"PastThePeak", 1.2f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A tandem rear axle: at full lock the rear axles cannot both roll true.

TEST_F(PhysicsWheels, TandemKeepsMostOfItsSpeedAtFullLock) {
    Ground({400.0f, 1.0f, 400.0f});
    TestCar* turning = TandemCar({0.0f, 0.8f, 0.0f});
    TestCar* straight = TandemCar({30.0f, 0.8f, 0.0f});
    Steps(50);
    for (TestCar* car : {turning, straight}) {
        car->maxTorque = 150.0f;  // a light throttle: about 1.3 m/s² from rest
        car->throttle = 1.0f;
    }
    turning->steer = 1.0f;
    Steps(250);
    const float straightSpeed = Speed(straight);
    ASSERT_GT(straightSpeed, 4.0f);
    // The two rear axles scrub round the turn (locked against each other they kept a fifth).
    EXPECT_GT(Speed(turning), 0.6f * straightSpeed);
    EXPECT_GT(turning->transform()->forward().x, 0.5f) << "it turned";
}

TEST_F(PhysicsWheels, TandemTurnDoesNotDependOnTheOrderOfTheWheels) {
    Ground({400.0f, 1.0f, 400.0f});
    TestCar* cars[2] = {TandemCar({0.0f, 0.8f, 0.0f}), TandemCar({40.0f, 0.8f, 0.0f}, true)};
    Steps(50);
    for (TestCar* car : cars) {
        car->maxTorque = 150.0f;
        car->throttle = 1.0f;
        car->steer = 1.0f;
    }
    Steps(200);
    const Vector3 a = cars[0]->transform()->position();
    const Vector3 b = cars[1]->transform()->position() - Vector3(40.0f, 0.0f, 0.0f);
    EXPECT_LT(Vector3::Distance(a, b), 0.01f);
    EXPECT_NEAR(Vector3::Angle(cars[0]->transform()->forward(), cars[1]->transform()->forward()),
                0.0f, 0.1f);
    EXPECT_GT(Vector3::Distance(a, Vector3(0.0f, a.y, 0.0f)), 3.0f) << "it drove";
}

}  // namespace
}  // namespace kestrel::testing
