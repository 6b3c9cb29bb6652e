// Guidance arrows: the pointer turning toward the active "ArrowTarget", the bobbing arrows,
// destination arrows and the colour-blinking arrows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/levels/ArrowAnim.h"
#include "game/levels/ArrowController.h"
#include "game/levels/ArrowDirectionScrolling.h"
#include "game/levels/CheckArrowDestination.h"
#include "game/levels/ColorChangeArrow.h"
#include "levels_fixture.h"

namespace {

using namespace kestrel;

class ArrowsTest : public LevelsFixture {
protected:
    GameObject* Target(std::string name, Vector3 at) {
        GameObject* go = Create(std::move(name));
        go->tag = "ArrowTarget";
        go->transform()->SetPosition(at);
        return go;
    }
    /// Yaw of the pointer's forward axis, degrees (0 along +z, 90 along +x).
    static float Yaw(const Transform* t) {
        const Vector3 f = t->forward();
        return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    }
};

TEST_F(ArrowsTest, PointerTurnsTowardTheTargetAtItsSpeedAndFreezesWithoutOne) {
    GameObject* pointer = Create("Pointer");
    auto* arrow = pointer->AddComponent<ArrowController>();
    arrow->speed = Mathf::PI / 2.0f;                // 90 degrees a second
    GameObject* goal = Target("Goal", {10, 0, 0});  // due right
    Step(25);                                       // half a second: 45 degrees
    EXPECT_NEAR(Yaw(pointer->transform()), 45.0f, 1.0f);
    EXPECT_EQ(arrow->target.get(), goal->transform());
    Step(50);
    EXPECT_NEAR(Yaw(pointer->transform()), 90.0f, 0.01f) << "no overshoot";

    // The mission hides the goal and shows the next one behind: the pointer turns about up.
    goal->SetActive(false);
    GameObject* next = Target("Next", {0, 0, -10});
    Step(1);
    EXPECT_EQ(arrow->target.get(), next->transform());
    Step(150);
    EXPECT_NEAR(std::fabs(Yaw(pointer->transform())), 180.0f, 0.5f);
    EXPECT_NEAR(pointer->transform()->up().y, 1.0f, 1e-3f) << "world up kept up";

    // No target at all: frozen, and the last target kept.
    next->SetActive(false);
    const Quaternion frozen = pointer->transform()->rotation();
    Step(20);
    EXPECT_EQ(pointer->transform()->rotation(), frozen);
    EXPECT_EQ(arrow->target.get(), next->transform());
}

TEST_F(ArrowsTest, PointerIgnoresTargetsUnderAHiddenParentOrRetagged) {
    GameObject* pointer = Create("Pointer");
    auto* arrow = pointer->AddComponent<ArrowController>();
    arrow->speed = 100.0f;
    GameObject* yard = Create("Yard");
    Target("YardTarget", {-10, 0, 0})->transform()->SetParent(yard->transform());
    GameObject* station = Target("Station", {10, 0, 0});
    yard->SetActive(false);
    Step(2);
    EXPECT_EQ(arrow->target.get(), station->transform());
    station->tag = "Awin";
    yard->SetActive(true);
    Step(3);
    EXPECT_EQ(arrow->target->gameObject()->name, "YardTarget");
    EXPECT_NEAR(Yaw(pointer->transform()), -90.0f, 0.01f);
}

TEST_F(ArrowsTest, BobbingArrowShuttlesBetweenItsPoints) {
    GameObject* top = Create("Top");
    top->transform()->SetPosition({0, 8, 0});
    GameObject* bottom = Create("Bottom");
    bottom->transform()->SetPosition({0, 6, 0});
    GameObject* arrowObject = Create("Arrow");
    arrowObject->transform()->SetPosition({0, 7, 0});
    auto* bob = arrowObject->AddComponent<ArrowAnim>();
    bob->Target1 = top->transform();
    bob->Target2 = bottom->transform();
    bob->speed = 1.0f;  // 0.02 a frame
    Step();             // the first frame has no time
    arrowObject->transform()->SetPosition({0, 7, 0});
    // Up to the top, down to the bottom and up again at a steady 0.02 a frame, turning back
    // at each point.
    float lowest = 7.0f, highest = 7.0f, previous = 7.0f;
    int turns = 0;
    float lastMove = 0.0f;
    for (int frame = 0; frame < 260; ++frame) {
        Step();
        const float y = arrowObject->transform()->position().y;
        const float move = y - previous;
        EXPECT_LE(std::fabs(move), 0.02f + 1e-4f);
        if (move * lastMove < 0.0f)
            ++turns;
        if (move != 0.0f)
            lastMove = move;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        previous = y;
    }
    // At the top the arrow turns and moves down in the arrival frame; at the bottom it stops
    // there for the frame.
    EXPECT_NEAR(highest, 7.98f, 1e-4f);
    EXPECT_NEAR(lowest, 6.0f, 1e-4f);
    EXPECT_EQ(turns, 3);  // top at frame 50, bottom at 150, top at 250
}

TEST_F(ArrowsTest, BobbingArrowWithBothPointsTogetherStaysThere) {
    GameObject* point = Create("Point");
    point->transform()->SetPosition({1, 2, 3});
    GameObject* arrowObject = Create("Arrow");
    auto* bob = arrowObject->AddComponent<ArrowAnim>();
    bob->Target1 = point->transform();
    bob->Target2 = point->transform();
    bob->speed = 1000.0f;
    Step(3);
    EXPECT_EQ(arrowObject->transform()->position(), Vector3(1, 2, 3));
    int counter = 0;
    struct Reader : Reflector {
        int* out;
        void Field(std::string_view name, FieldPtr p) override {
            if (name == "counter")
                *out = *std::get<int*>(p);
        }
    } reader;
    reader.out = &counter;
    bob->Reflect(reader);
    EXPECT_EQ(counter, 1) << "flipped to 2 and back to 1 in the same frame";
}

TEST_F(ArrowsTest, DestinationArrowsFollowTheirDestinationsActiveInTheScene) {
    GameObject* parent = Create("Stations");
    GameObject* d1 = Create("Drop1", parent);
    GameObject* a1 = Create("Arrow1");
    GameObject* a2 = Create("Arrow2");
    auto* check = Create("Check")->AddComponent<CheckArrowDestination>();
    check->Destination1 = d1;
    check->DestinationArrow1 = a1;
    check->DestinationArrow2 = a2;  // Destination2 left empty
    struct Case {
        bool parentActive, destinationActive, shown;
    };
    const std::vector<Case> cases{
        {true, true, true}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const Case& c : cases) {
        parent->SetActive(c.parentActive);
        d1->SetActive(c.destinationActive);
        Step();
        EXPECT_EQ(a1->activeSelf(), c.shown) << c.parentActive << c.destinationActive;
        EXPECT_FALSE(a2->activeSelf()) << "an empty destination hides its arrow";
    }
}

TEST_F(ArrowsTest, ArrowColoursCycleWithTheClock) {
    GameObject* blink = Create("Blink");
    auto* blinkRenderer = blink->AddComponent<MeshRenderer>();
    blink->AddComponent<ArrowDirectionScrolling>();
    GameObject* cycle = Create("Cycle");
    auto* cycleRenderer = cycle->AddComponent<MeshRenderer>();
    cycle->AddComponent<ColorChangeArrow>();
    struct Case {
        float untilTime;
        Color blink;
        Color cycle;
    };
    // Red and white each second; white, red, blue, yellow, green each half second.
    const std::vector<Case> cases{
        {0.2f, Color::white(), Color::white()}, {0.7f, Color::white(), Color::red()},
        {1.2f, Color::red(), Color::blue()},    {1.7f, Color::red(), Color::yellow()},
        {2.2f, Color::white(), Color::green()}, {2.7f, Color::white(), Color::white()},
    };
    for (const Case& c : cases) {
        while (Time::time() < c.untilTime - 1e-4f)
            Step();
        EXPECT_EQ(blinkRenderer->material()->color, c.blink) << "at " << Time::time();
        EXPECT_EQ(cycleRenderer->material()->color, c.cycle) << "at " << Time::time();
    }
    // Scrolling off freezes the texture but not the blinking.
    blink->GetComponent<ArrowDirectionScrolling>()->DoActivateTrigger();
    const Vector2 offset = blinkRenderer->material()->mainTextureOffset;
    while (Time::time() < 3.2f)
        Step();
    EXPECT_EQ(blinkRenderer->material()->mainTextureOffset, offset);
    EXPECT_EQ(blinkRenderer->material()->color, Color::red());
}

}  // namespace
