// Ray casts and overlap queries; static meshes and height fields.

#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace kestrel::testing {
namespace {

using PhysicsQueries = PhysicsFixture;

// The boxes lie on one line and are created out of distance order, the farthest first, so
// returning the first one made would fail.
TEST_F(PhysicsQueries, RaycastReturnsTheNearestHit) {
    Rigidbody* far = Box("Far", {0.0f, 0.0f, 20.0f});
    Rigidbody* near = Box("Near", {0.0f, 0.0f, 10.0f});
    GameObject* wall = Create("Wall");
    wall->transform()->SetPosition({0.0f, 0.0f, 15.0f});
    wall->AddComponent<BoxCollider>()->size = {4.0f, 4.0f, 1.0f};
    (void)far;

    RaycastHit hit;
    // The direction has length 2 on purpose. The distance must still come out in metres, 10 - 0.5
    // = 9.5, and not as a multiple of the direction, which would be 4.75.
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, hit));
    EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, near);
    // For a collider with a body, hit.transform is the body's; the wall below has no body and
    // reports its own transform.
    EXPECT_EQ(hit.transform, near->transform());
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_EQ(hit.point, Vector3(0.0f, 0.0f, 9.5f));
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);

    // The near face is at 9.5, half a metre beyond this reach.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 9.0f)) << "too short";
    // With the near box inactive the wall's face at 14.5 comes first, ahead of the far box at
    // 19.5. The query must notice the change without a step in between.
    near->gameObject()->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->gameObject(), wall) << "seen at once, no step needed";
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, wall->transform());
}

// The chassis fills z from -2 to 2 around the origin and the cabin continues from 2 to 3. A ray
// that starts inside a box does not hit that box, so without a filter the cabin is the first hit.
TEST_F(PhysicsQueries, CasterSkipsItsOwnColliders) {
    // A car whose chassis and cabin surround the ray's origin, and a wall ahead.
    GameObject* car = Create("Car");
    // The body is on the parent while both colliders are on children, so either filter has to work
    // through the hierarchy and not just compare the collider's own object.
    Rigidbody* rb = car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    GameObject* chassis = Create("Chassis", car);
    chassis->AddComponent<BoxCollider>()->size = {2.0f, 1.0f, 4.0f};
    GameObject* cabin = Create("Cabin", car);
    cabin->transform()->SetLocalPosition({0.0f, 0.0f, 2.5f});
    cabin->AddComponent<BoxCollider>()->size = {2.0f, 1.0f, 1.0f};
    GameObject* wall = Create("Wall");
    wall->transform()->SetPosition({0.0f, 0.0f, 10.0f});
    wall->AddComponent<BoxCollider>();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->gameObject(), cabin) << "from inside the chassis: the cabin is next";

    struct Case {
        const char* name;
        QueryFilter filter;
    };
    QueryFilter byBody;
    // Leaves out colliders that belong to this body, whichever object they are on.
    byBody.ignoreBody = rb;
    QueryFilter byObject;
    // The car object has no collider itself, so this filter must cover its descendants to let the
    // ray reach the wall.
    byObject.ignoreObject = car;
    for (const Case& c : {Case{"body", byBody}, Case{"object", byObject}}) {
        RaycastHit h;
        ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), h, 100.0f, c.filter))
            << c.name;
        EXPECT_EQ(h.collider->gameObject(), wall) << c.name;
    }
}

// Along the ray come the trigger (front at z = 4), the box on layer 2 (7.5) and the wall (11.5). A
// case expects the nearest of them that passes both its layer mask and its trigger rule.
TEST_F(PhysicsQueries, TriggersAndLayersDecideWhatIsHit) {
    GameObject* zone = Volume("Zone", {0.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 2.0f});
    GameObject* ghost = Create("Ghost");
    ghost->transform()->SetPosition({0.0f, 0.0f, 8.0f});
    ghost->AddComponent<BoxCollider>();
    ghost->layer = 2;  // ignore raycast
    GameObject* wall = Create("Wall");
    wall->transform()->SetPosition({0.0f, 0.0f, 12.0f});
    wall->AddComponent<BoxCollider>();

    struct Case {
        const char* name;
        int layerMask;
        QueryTriggerInteraction triggers;
        // Matters in the UseGlobal rows; Ignore and Collide override it.
        bool globalHitsTriggers;
        GameObject* expected;
    };
    // In the last row the trigger is nearer and triggers are allowed, yet the ghost is expected:
    // the mask holds layer 2 alone, and the zone was left on its default layer.
    const Case cases[] = {
        {"default hits triggers", Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal,
         true, zone},
        {"ignore triggers", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, true,
         wall},
        {"global off", Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, false,
         wall},
        {"collide overrides global", Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::Collide, false, zone},
        {"all layers", Physics::AllLayers, QueryTriggerInteraction::Ignore, true, ghost},
        {"only layer 2", 1 << 2, QueryTriggerInteraction::Collide, true, ghost},
    };
    for (const Case& c : cases) {
        // The setting is shared by all queries and outlives the loop body, so each row sets it
        // before casting. The last row leaves it true.
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100.0f, c.layerMask,
                                     c.triggers))
            << c.name;
        EXPECT_EQ(hit.collider->gameObject(), c.expected) << c.name;
    }
}

// Created in the order 12, 4, 8 so that the sorting is tested. A ray enters and leaves each
// sphere, yet three spheres must give three hits, not six.
TEST_F(PhysicsQueries, RaycastAllIsNearestFirstOncePerCollider) {
    for (float z : {12.0f, 4.0f, 8.0f}) {
        // The cast to int keeps the names short: "At4", where the float would give "At4.000000".
        GameObject* go = Create("At" + std::to_string(static_cast<int>(z)));
        go->transform()->SetPosition({0.0f, 0.0f, z});
        go->AddComponent<SphereCollider>();
    }
    const std::vector<RaycastHit> hits =
        Physics::RaycastAll({0.0f, 0.0f, -5.0f}, Vector3::forward(), 20.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject()->name, "At4");
    EXPECT_EQ(hits[1].collider->gameObject()->name, "At8");
    EXPECT_EQ(hits[2].collider->gameObject()->name, "At12");
    // From z = -5 to the front of the sphere at 4 with radius 0.5: 9 - 0.5 = 8.5. The last sphere
    // is met at 16.5, within the 20 m asked for.
    EXPECT_NEAR(hits[0].distance, 8.5f, 1e-3f);
}

// Casts the same rays in three ways, as a row, as single rays of the given length and as 200 m
// rays, and requires the same answers. The 200 m ray is the reference.
TEST_F(PhysicsQueries, ShortRaysAndRowsOfRaysHitWhatLongRaysHit) {
    // A row of sensors ahead of a car: a body, a static box, a sphere, a trigger, a box on the
    // ignored layer, and a wall beyond the short rays' reach.
    Rigidbody* car = Box("Car", {-2.0f, 0.0f, 4.0f}, {1.8f, 1.4f, 4.0f});
    // Without gravity the car stays at the rays' height through the step below.
    car->useGravity = false;
    GameObject* kerb = Create("Kerb");
    // Turned by 30 degrees so that the expected normal lies off the axes and a wrong rotation
    // would show.
    kerb->transform()->SetPositionAndRotation({0.0f, 0.0f, 3.0f}, Quaternion::Euler(0, 30, 0));
    kerb->AddComponent<BoxCollider>()->size = {1.0f, 1.0f, 0.5f};
    GameObject* post = Create("Post");
    post->transform()->SetPosition({2.0f, 0.0f, 2.5f});
    post->AddComponent<SphereCollider>()->radius = 0.4f;
    Volume("Zone", {4.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 1.0f});
    GameObject* ghost = Create("Ghost");
    ghost->transform()->SetPosition({6.0f, 0.0f, 2.0f});
    ghost->AddComponent<BoxCollider>();
    ghost->layer = 2;
    GameObject* wall = Create("Wall");
    wall->transform()->SetPosition({0.0f, 0.0f, 40.0f});
    wall->AddComponent<BoxCollider>()->size = {30.0f, 4.0f, 1.0f};
    Steps(1);

    const Vector3 forward = Vector3::forward();
    // The wall's face is at 39.5, so 5 and 11 miss it and 60 reaches it. That gives hits and
    // misses in the shorter rows and a hit for each ray in the longest.
    for (float length : {5.0f, 11.0f, 60.0f}) {
        std::vector<Vector3> origins;
        // Eleven origins; whole numbers are exact in float, so x = 8 is included. Targets stand at
        // even x, and the rays at odd x pass between them to the wall.
        for (float x = -2.0f; x <= 8.0f; x += 1.0f)
            origins.push_back({x, 0.0f, 0.0f});
        std::vector<RaycastHit> row(origins.size());
        // std::vector<bool> packs its bits and cannot be viewed as a span of bool, hence the plain
        // array. It starts uninitialised, so RaycastEach has to write an entry for misses too.
        std::unique_ptr<bool[]> found(new bool[origins.size()]);
        // `found` and `row` run parallel to `origins`: entry i answers ray i, and row[i] is read
        // below just where found[i] is true.
        Physics::RaycastEach(origins, forward, std::span<bool>(found.get(), origins.size()), row,
                             length);
        for (std::size_t i = 0; i < origins.size(); ++i) {
            const std::string name =
                "ray at x = " + std::to_string(origins[i].x) + ", " + std::to_string(length) + " m";
            // The same ray, long enough to go the world's general way, then cut to the length.
            RaycastHit single;
            const bool hitLong = Physics::Raycast(origins[i], forward, single, 200.0f);
            // At x = 8 the long ray meets the wall at 39.5, so a hit is expected for 60 m but not
            // for 5 or 11.
            const bool expected = hitLong && single.distance <= length;
            RaycastHit shortHit;
            EXPECT_EQ(Physics::Raycast(origins[i], forward, shortHit, length), expected) << name;
            // An assertion, because the comparison of row[i] below makes sense just when both
            // sides agree that there was a hit.
            ASSERT_EQ(found[i], expected) << name;
            if (!expected)
                continue;
            // The row's hit and the single short hit are both held against the reference, with a
            // small tolerance since different routes may round differently.
            for (const RaycastHit* h : {&row[i], &shortHit}) {
                EXPECT_EQ(h->collider, single.collider) << name;
                EXPECT_NEAR(h->distance, single.distance, 1e-4f) << name;
                EXPECT_NEAR((h->normal - single.normal).magnitude(), 0.0f, 1e-4f) << name;
            }
        }
    }
    // Every kind of target was met by some ray.
    RaycastHit hit;
    // Guards the loop above: if a target were out of the rays' way, all methods could agree
    // without having tested it.
    ASSERT_TRUE(Physics::Raycast({-2.0f, 0.0f, 0.0f}, forward, hit, 5.0f));
    EXPECT_EQ(hit.rigidbody, car);
    ASSERT_TRUE(Physics::Raycast({4.0f, 0.0f, 0.0f}, forward, hit, 5.0f));
    EXPECT_EQ(hit.collider->gameObject()->name, "Zone");
    ASSERT_TRUE(Physics::Raycast({6.0f, 0.0f, 0.0f}, forward, hit, 60.0f));
    EXPECT_EQ(hit.collider->gameObject(), wall) << "through the ignored layer";
    // Five metres is too short for the wall, and the ghost at 1.5 must not count.
    EXPECT_FALSE(Physics::Raycast({6.0f, 0.0f, 0.0f}, forward, hit, 5.0f));
}

// The step first lets the physics world take in the old place at z = 5. The transform is then
// moved by hand, and the ray must meet the face at 30 - 0.5 = 29.5 with no further step.
TEST_F(PhysicsQueries, TeleportedBodyIsFoundAtItsNewPlaceAtOnce) {
    Rigidbody* rb = Box("Box", {0.0f, 0.0f, 5.0f});
    rb->useGravity = false;
    Steps(1);
    rb->transform()->SetPosition({0.0f, 0.0f, 30.0f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);
}

// The expected distances follow from half extents 2, 1, 1 along the block's own axes: 20 - 2 = 18
// along x, 20 - 1 = 19 along z and 5 - 1 = 4 from above.
TEST_F(PhysicsQueries, AStaticBoxIsHitOnItsFacesTurnedAndScaled) {
    GameObject* block = Create("Block");
    block->transform()->SetPosition({0.0f, 0.0f, 10.0f});
    block->transform()->SetRotation(Quaternion::Euler(0.0f, 30.0f, 0.0f));
    block->transform()->SetLocalScale({2.0f, 1.0f, 1.0f});
    block->AddComponent<BoxCollider>()->size = {2.0f, 2.0f, 2.0f};  // half extents 2, 1, 1
    const Vector3 centre(0.0f, 0.0f, 10.0f);
    // Built from the rotation alone, so the axes keep length 1 despite the block's scale and can
    // serve both as ray directions and as expected normals.
    const Vector3 alongX = block->transform()->rotation() * Vector3::right();
    const Vector3 alongZ = block->transform()->rotation() * Vector3::forward();
    struct Case {
        const char* what;
        Vector3 from;
        Vector3 direction;
        float length;
        bool hits;
        float distance;
        Vector3 normal;
    };
    // The parallel ray runs 1.5 above the centre, over a top face at 1. The last one has 17.9 m
    // for a face 18 m away. Rows that expect no hit hold fillers for distance and normal.
    const Case cases[] = {
        {"onto its long side", centre - alongX * 20.0f, alongX, 100.0f, true, 18.0f, -alongX},
        {"onto its end", centre + alongZ * 20.0f, -alongZ, 100.0f, true, 19.0f, alongZ},
        {"from above", centre + Vector3(0.0f, 5.0f, 0.0f), Vector3::down(), 100.0f, true, 4.0f,
         Vector3::up()},
        {"from inside", centre, alongX, 100.0f, false, 0.0f, {}},
        {"beside it, parallel",
         centre - alongX * 20.0f + Vector3(0.0f, 1.5f, 0.0f),
         alongX,
         100.0f,
         false,
         0.0f,
         {}},
        {"stopping short", centre - alongX * 20.0f, alongX, 17.9f, false, 0.0f, {}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool hits = Physics::Raycast(c.from, c.direction, hit, c.length);
        ASSERT_EQ(hits, c.hits) << c.what;
        // On a miss there is no hit to compare.
        if (!hits)
            continue;
        EXPECT_EQ(hit.collider->gameObject(), block) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        EXPECT_LT(Vector3::Distance(hit.normal, c.normal), 1e-4f) << c.what;
        // Ties the point to the distance: it must lie that far along the ray from its start.
        EXPECT_LT(Vector3::Distance(hit.point, c.from + c.direction * c.distance), 1e-3f) << c.what;
    }
}

// The box stands in the way of the forward rays, so their misses come from the length and not from
// an empty scene.
TEST_F(PhysicsQueries, DegenerateRaysHitNothing) {
    Box("Box", {0.0f, 0.0f, 5.0f});
    RaycastHit hit;
    // A zero direction cannot be normalised; it must give a miss, not a hit with NaN in it.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::zero(), hit));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 0.0f));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, -3.0f));
    // An infinite length is valid and means no limit, unlike zero or a negative one.
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, Mathf::Infinity));
}

// The sphere reaches from x = 0.3 to 2.7 and the boxes' facing sides are at 0.5 and 2.5. Both box
// centres are 1.5 away, beyond the radius of 1.2, so a test against centres would find nothing.
TEST_F(PhysicsQueries, OverlapSphereFindsTouchingColliders) {
    for (float x : {0.0f, 3.0f, 10.0f}) {
        GameObject* go = Create("At" + std::to_string(static_cast<int>(x)));
        go->transform()->SetPosition({x, 0.0f, 0.0f});
        go->AddComponent<BoxCollider>();
    }
    const std::vector<Collider*> found = Physics::OverlapSphere({1.5f, 0.0f, 0.0f}, 1.2f);
    ASSERT_EQ(found.size(), 2u);
    // The test also fixes the order of the results. Both boxes are equally far away, so distance
    // cannot decide it; here it matches the order of creation.
    EXPECT_EQ(found[0]->gameObject()->name, "At0");
    EXPECT_EQ(found[1]->gameObject()->name, "At3");
}

TEST_F(PhysicsQueries, BoundsFollowTheCollider) {
    Rigidbody* rb = Box("Box", {0.0f, 5.0f, 0.0f}, {2.0f, 1.0f, 4.0f});
    // Keeps the expected centre at exactly y = 5 through the step.
    rb->useGravity = false;
    GameObject* stat = Create("Static");
    stat->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    stat->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    auto* sphere = stat->AddComponent<SphereCollider>();
    sphere->center = {0.0f, 1.0f, 0.0f};
    Steps(1);
    const Bounds b = rb->GetComponent<BoxCollider>()->bounds();
    EXPECT_EQ(b.center, Vector3(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(b.extents, Vector3(1.0f, 0.5f, 2.0f));
    const Bounds s = sphere->bounds();
    EXPECT_EQ(s.center, Vector3(10.0f, 2.0f, 0.0f)) << "centre scaled with the object";
    EXPECT_EQ(s.extents, Vector3(1.0f, 1.0f, 1.0f));
}

// A scale reaches the shape whether a query or the next step is the first to look (a query
// takes the move; the shape must still be rebuilt for the new scale).
TEST_F(PhysicsQueries, AParentsNewScaleReachesTheShapeThroughAQuery) {
    // The holder has no collider. Its scale must reach the child's shape although nothing is set
    // on the child itself.
    GameObject* holder = Create("Holder");
    holder->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    GameObject* stat = Create("Static", holder);
    auto* box = stat->AddComponent<BoxCollider>();
    Rigidbody* rb = Box("Body", {0.0f, 5.0f, 0.0f});
    rb->useGravity = false;
    // The same for a part of a moving body: the collider is on a child, and its offset of 3 must
    // scale along with its size.
    GameObject* child = Create("Child", rb->gameObject());
    auto* part = child->AddComponent<BoxCollider>();
    part->center = {0.0f, 0.0f, 3.0f};
    // Lets the shapes settle at scale 1 first, so that the new scales below are changes and not
    // the starting state.
    Steps(1);
    holder->transform()->SetLocalScale({4.0f, 4.0f, 4.0f});
    rb->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    RaycastHit hit;
    // The scale of 4 turns the half extent 0.5 into 2, so the face moves from 9.5 to 8. This query
    // comes before the step on purpose, as it is the first to see the change.
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, Vector3::right(), hit, 20.0f));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    Steps(1);
    // The step must not miss the new scale because the query has already handled the move. The
    // part doubles as well: its offset 3 becomes 6, its half extent 0.5 becomes 1.
    EXPECT_EQ(box->bounds().extents, Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(part->bounds().center, Vector3(0.0f, 5.0f, 6.0f));
    EXPECT_EQ(part->bounds().extents, Vector3(1.0f, 1.0f, 1.0f));
}

TEST_F(PhysicsQueries, StaticMeshIsHitAndCarriesABody) {
    GameObject* floor = Create("Floor");
    auto* mesh = floor->AddComponent<MeshCollider>();
    // Two triangles make a 20 x 20 m square at y = 0. Their index order makes the cross product of
    // the edges point up, in line with the upward normal expected below.
    mesh->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1.0f, 5.0f, 1.0f}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    Rigidbody* box = Box("Box", {0.0f, 2.0f, 0.0f});
    // Two seconds, enough to fall 1.5 m and settle. The unit box then rests with its centre half a
    // metre above the floor.
    Steps(100);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
}

// One bad index refuses the whole mesh: no triangles are kept, one message names the object, and
// queries find nothing there.
TEST_F(PhysicsQueries, BadMeshIsRefusedAndLogged) {
    GameObject* go = Create("Broken");
    auto* mesh = go->AddComponent<MeshCollider>();
    // Three vertices allow indices 0 to 2, so 7 is out of range.
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
    EXPECT_TRUE(mesh->triangles().empty());
    EXPECT_EQ(Debug::CountContaining("[physics] MeshCollider 'Broken'"), 1u);
    RaycastHit hit;
    // This ray would pass through the triangle of the three vertices, so the miss shows that no
    // shape was made from them.
    EXPECT_FALSE(Physics::Raycast({0.2f, 1.0f, 0.2f}, Vector3::down(), hit));
}

TEST_F(PhysicsQueries, TerrainIsHitAtItsHeightAndCarriesABody) {
    // 3 x 3 samples over 20 x 20 m, rising along x: 0, 0.5, 1 of 4 m.
    GameObject* land = Create("Land");
    land->transform()->SetPosition({-10.0f, 0.0f, -10.0f});
    auto* terrain = land->AddComponent<TerrainCollider>();
    // Samples run along x first, then z, as fractions of the full height of 4 m. Three samples
    // over 20 m stand 10 m apart.
    terrain->SetHeights(3, {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1}, {20.0f, 4.0f, 20.0f});
    struct Case {
        float x, z;
    };
    // Includes x = -10, right on the border of the field, and points between samples, where the
    // height has to be interpolated.
    for (const Case& c :
         {Case{-10.0f, 0.0f}, Case{-5.0f, 3.0f}, Case{0.0f, -7.0f}, Case{9.0f, 9.0f}}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({c.x, 20.0f, c.z}, Vector3::down(), hit)) << c.x;
        // SampleHeight takes positions from the terrain's corner, which lies at -10, hence the +
        // 10. At x = -5 that is 5 of 20 m, a height of 1. The terrain stands at y = 0, so its
        // heights compare directly with hit.point.y.
        const float expected = terrain->SampleHeight(c.x + 10.0f, c.z + 10.0f);
        EXPECT_NEAR(hit.point.y, expected, 1e-3f) << c.x;
        EXPECT_NEAR(expected, (c.x + 10.0f) / 20.0f * 4.0f, 1e-4f) << c.x;
    }
    Rigidbody* box = Box("Box", {0.0f, 5.0f, 0.0f});
    // On a slope the box would slide or tilt. Held in x, z and rotation it can move just up and
    // down, which makes its resting height computable.
    box->constraints = RigidbodyConstraints::FreezeRotation |
                       RigidbodyConstraints::FreezePositionX |
                       RigidbodyConstraints::FreezePositionZ;
    Steps(100);
    // Height 2 at the centre, slope 0.2: the uphill edge rests 0.1 higher.
    EXPECT_NEAR(box->transform()->position().y, 2.0f + 0.1f + 0.5f, 0.03f);

    // A single sample spans no cell. The call is refused with one message, and the earlier heights
    // are dropped as well, leaving resolution 0.
    terrain->SetHeights(1, {}, {1, 1, 1});
    EXPECT_EQ(terrain->resolution(), 0);
    EXPECT_EQ(Debug::CountContaining("[physics] TerrainCollider 'Land'"), 1u);
}

// Short rays (a wheel's, a driver's) are answered on the height field's own triangles; a ray
// over many cells goes Bullet's general way. Both must find the same ground: a long slanted
// ray's hit, cast again as a short ray through it, is found at the same point with the same
// normal, on a rough turned field, from above and from below.
TEST_F(PhysicsQueries, ShortAndLongRaysFindTheSameTerrain) {
    // 65 samples make 64 cells, 2 m wide on the 128 m field.
    constexpr int kRes = 65;
    std::vector<float> heights(kRes * kRes);
    for (int z = 0; z < kRes; ++z) {
        for (int x = 0; x < kRes; ++x) {
            // Waves plus a stepped term that jumps between neighbouring samples, so adjoining
            // triangles differ clearly in slope. The sum stays between 0.25 and 0.91, inside the 0
            // to 1 range of the heights.
            heights[z * kRes + x] = 0.5f + 0.25f * std::sin(0.37f * x) * std::cos(0.23f * z) +
                                    0.2f * ((x * 7 + z * 13) % 5) / 5.0f;
        }
    }
    GameObject* land = Create("Land");
    land->transform()->SetPosition({-60.0f, -3.0f, -50.0f});
    // The turn keeps rays and grid lines from running parallel, and tests the change between world
    // and field directions.
    land->transform()->SetEulerAngles({0.0f, 25.0f, 0.0f});
    land->AddComponent<TerrainCollider>()->SetHeights(kRes, heights, {128.0f, 6.0f, 128.0f});
    Steps(1);
    int compared = 0;
    for (int i = 0; i < 40; ++i) {
        const float t = static_cast<float>(i);
        // Each fourth ray starts under the field and climbs, so the underside is compared too.
        const bool below = i % 4 == 3;
        // Across 60 m or more of the field at a shallow angle: well over the direct test's cells.
        const Vector3 origin{-40.0f + 1.3f * t, below ? -10.0f : 12.0f, -30.0f + 0.9f * t};
        // Normalised so that the half metre stepped back along it below is a true half metre.
        const Vector3 direction = Vector3{0.8f, below ? 0.22f : -0.2f, 0.6f}.normalized();
        RaycastHit far;
        // A ray may run off the field without a hit. The count at the end makes sure that enough
        // of them were compared.
        if (!Physics::Raycast(origin, direction, far, 200.0f))
            continue;
        // Confirms that the ray crossed many cells and so did not count as a short one.
        ASSERT_GT(far.distance, 30.0f) << i;
        RaycastHit near;
        // Starts half a metre before the known hit and casts 1 m, so the same triangle lies in the
        // middle of the short ray.
        const Vector3 start = far.point - direction * 0.5f;
        ASSERT_TRUE(Physics::Raycast(start, direction, near, 1.0f)) << i;
        EXPECT_LT((near.point - far.point).magnitude(), 2e-3f) << i;
        EXPECT_LT((near.normal - far.normal).magnitude(), 1e-3f) << i;
        EXPECT_EQ(near.collider, far.collider);
        // Straight down onto the same spot, as a wheel casts.
        RaycastHit wheel;
        // The field has one height for each ground position, so a cast from above meets the same
        // spot even where the long ray came from below.
        ASSERT_TRUE(Physics::Raycast(far.point + Vector3::up() * 1.0f, Vector3::down(), wheel, 1.5f,
                                     Physics::DefaultRaycastLayers))
            << i;
        EXPECT_NEAR(wheel.point.y, far.point.y, 2e-3f) << i;
        ++compared;
    }
    // Without this floor the test would pass if nearly all long rays missed.
    EXPECT_GE(compared, 30);
}

// The first cast meets the shape with its original size. The size and the trigger flag are then
// assigned directly on the collider, and later casts must reflect both.
TEST_F(PhysicsQueries, ChangedFieldsReachTheShapeBeforeTheNextStep) {
    GameObject* go = Create("Wall");
    go->transform()->SetPosition({0.0f, 0.0f, 10.0f});
    auto* box = go->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    box->size = {1.0f, 1.0f, 5.0f};
    box->isTrigger = true;
    Steps(1);
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100.0f,
                                 Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide));
    // With a depth of 5 the front face is at 10 - 2.5 = 7.5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    // The same ray with triggers ignored finds nothing, so the new flag has arrived along with the
    // size.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100.0f,
                                  Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
}

}  // namespace
}  // namespace kestrel::testing
