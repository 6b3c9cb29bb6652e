// The vehicle camera after a hand-over: it follows the first player vehicle whose object and
// body are both active, so a station that hides only the body of the vehicle left behind
// (the truck's body, its trailer left standing) still hands the camera on.

#include <gtest/gtest.h>

#include <string>

#include "engine/support/engine_fixture.h"
#include "scenes/builders/scene_behaviours.h"
#include "vehicle/camera_manager.h"

namespace {

using namespace kestrel;
using kestrel::scenes::ActiveTruckCamera;

class VehicleFollowTest : public kestrel::testing::EngineFixture {};

TEST_F(VehicleFollowTest, TheCameraFollowsTheVehicleWhoseBodyIsActiveAfterEachHandOver) {
    GameObject* cam = Create("Main Camera");
    auto* manager = cam->AddComponent<CameraManager>();
    auto* follow = cam->AddComponent<ActiveTruckCamera>();
    follow->cameraManager = manager;
    // Excavator first (as FollowExcavator puts it), then the truck, then the bulldozer.
    GameObject* roots[3];
    GameObject* bodies[3];
    const char* names[3] = {"Excavator", "Truck", "Bulldozer"};
    for (int i = 0; i < 3; ++i) {
        roots[i] = Create(names[i]);
        bodies[i] = Create(std::string(names[i]) + "Body");
        bodies[i]->transform()->SetParent(roots[i]->transform());
        follow->trucks.emplace_back(roots[i]);
        follow->bodies.emplace_back(bodies[i]->transform());
    }
    struct Case {
        const char* step;
        bool bodyShown[3];
        int followed;
    };
    const Case cases[] = {
        {"truck driven", {false, true, false}, 1},
        {"excavator brought out, truck body hidden", {true, false, false}, 0},
        {"bulldozer brought out, excavator hidden", {false, false, true}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        for (int i = 0; i < 3; ++i)
            bodies[i]->SetActive(c.bodyShown[i]);
        Step();
        EXPECT_EQ(follow->followed, c.followed);
        EXPECT_EQ(manager->target.get(), bodies[c.followed]->transform());
    }
}

}  // namespace
