// Renderer model: shared and instance materials, procedural meshes, cameras and their
// projection helpers, the texture library.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/platform/fake_platform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/support/engine_fixture.h"

namespace kestrel::testing {
namespace {

// Exercises the renderer's data model without drawing anything, by building objects in the
// fixture's world and checking what the components and libraries report back. Materials, meshes
// and textures are looked up through static libraries that outlive a single test, so the fixture
// empties the material library on both sides of a test, and the mesh and texture tests clear their
// own. Components hold raw pointers into the material library, which makes teardown order matter.
// Log output is part of the checked behaviour: refused input must leave exactly one "[render]"
// line and change nothing else.
class RenderTest : public EngineFixture {
protected:
    RenderTest() {
        Platform::Set(std::make_unique<FakePlatform>());
        MaterialLibrary::Clear();
    }
    ~RenderTest() override {
        // Objects go before the materials, because their renderers hold raw pointers into the
        // library; the other order would leave live renderers with dangling slots.
        world.Clear();
        MaterialLibrary::Clear();
        Platform::Set(nullptr);
    }
    // The order of mats is the slot order, and slot 0 is the one that material() and
    // sharedMaterial() work on. An empty list is allowed and gives a renderer without slots.
    MeshRenderer* Body(std::string name, std::vector<Material*> mats) {
        auto* r = Create(std::move(name))->AddComponent<MeshRenderer>();
        r->SetSharedMaterials(std::move(mats));
        return r;
    }
};

TEST_F(RenderTest, MaterialAccessCopiesOnceAndOnlyForThatRenderer) {
    Material* paint = MaterialLibrary::Add(Material("TruckPaint"));
    Material* glass = MaterialLibrary::Add(Material("Glass", ShaderKind::Transparent));
    MeshRenderer* a = Body("A", {paint, glass});
    MeshRenderer* b = Body("B", {paint});

    // The first call to material() clones slot 0 and puts the clone in the slot, so later writes
    // through it cannot reach paint or renderer B.
    Material* own = a->material();
    EXPECT_NE(own, paint);
    EXPECT_TRUE(own->isInstance());
    EXPECT_EQ(a->material(), own);  // made once
    own->color = Color::red();
    EXPECT_EQ(paint->color, Color::white());
    EXPECT_EQ(b->sharedMaterial()->color, Color::white());
    EXPECT_EQ(a->sharedMaterials()[0], own);  // the slot now holds the copy
    EXPECT_EQ(a->sharedMaterials()[1], glass);

    // Changing the shared asset reaches every renderer still using it.
    paint->mainTextureOffset = {0.5f, 0.0f};
    EXPECT_EQ(b->sharedMaterial()->mainTextureOffset, Vector2(0.5f, 0.0f));
    // The copy was taken before the offset changed, and it is a snapshot with no link back, so it
    // keeps the offset of zero.
    EXPECT_EQ(own->mainTextureOffset, Vector2::zero());

    // materials() copies every slot; the second slot is used by scrolling arrows.
    std::vector<Material*> all = a->materials();
    ASSERT_EQ(all.size(), 2u);
    // Slot 0 already held an instance and is handed back as it is; only glass in slot 1 is cloned
    // here, keeping its Transparent shader.
    EXPECT_EQ(all[0], own);
    EXPECT_NE(all[1], glass);
    EXPECT_EQ(all[1]->shader, ShaderKind::Transparent);

    // A renderer with no material still gets one to change.
    MeshRenderer* bare = Body("Bare", {});
    ASSERT_NE(bare->material(), nullptr);
    bare->material()->color = Color::blue();
    EXPECT_EQ(bare->sharedMaterial()->color, Color::blue());
}

TEST_F(RenderTest, ReplacingASharedMaterialKeepsRenderersPointingAtALiveOne) {
    Material* first = MaterialLibrary::Add(Material("Paint"));
    MeshRenderer* r = Body("A", {first});
    Material again("Paint");
    again.color = Color::red();
    // Adding under a name that is already taken overwrites the stored material in place. The
    // address stays the same, so pointers already held by renderers remain valid and show the new
    // red colour.
    Material* second = MaterialLibrary::Add(again);
    EXPECT_EQ(second, first);
    EXPECT_EQ(r->sharedMaterial(), first);
    EXPECT_EQ(r->sharedMaterial()->color, Color::red());
}

TEST_F(RenderTest, InstantiatedRendererKeepsItsLookButOwnsItsCopy) {
    Material* paint = MaterialLibrary::Add(Material("Paint"));
    MeshRenderer* a = Body("A", {paint});
    a->material()->color = Color::green();
    // The source renderer owns an instance at this point. The clone must start out green like it,
    // yet get a separate material, or painting the clone red would also recolour the source.
    GameObject* copy = world.Instantiate(*a->gameObject());
    auto* b = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->sharedMaterial()->color, Color::green());
    b->material()->color = Color::red();
    EXPECT_EQ(a->sharedMaterial()->color, Color::green());
    // A copy of a renderer that still uses the shared material keeps sharing it.
    MeshRenderer* c = Body("C", {paint});
    auto* d = world.Instantiate(*c->gameObject())->GetComponent<MeshRenderer>();
    EXPECT_EQ(d->sharedMaterial(), paint);
}

TEST_F(RenderTest, MaterialPropertiesByName) {
    Material m("Arrow");
    m.SetColor("_Color", Color::red());
    m.SetTextureOffset("_MainTex", {0.25f, 0.5f});
    EXPECT_EQ(m.color, Color::red());
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0.25f, 0.5f));
    Debug::ClearCaptured();
    // An unknown property name is logged once and ignored; it must not fall through to the main
    // colour, which stays red.
    m.SetColor("_Tint", Color::blue());
    EXPECT_EQ(m.color, Color::red());
    EXPECT_EQ(Debug::CountContaining("[render]"), 1u);
}

TEST_F(RenderTest, BuiltMeshesAreValidAndFaceOutwards) {
    MeshBuilder::Heightfield field;
    field.resolution = 5;
    field.size = {40, 10, 40};
    field.heights.assign(25, 0.0f);
    // Samples are stored row by row, so index 12 is 2 * 5 + 2, the centre of the 5 by 5 grid.
    // Heights are fractions of size.y: 1.0 stands for 10 units.
    field.heights[12] = 1.0f;  // a bump in the middle
    struct Case {
        const char* name;
        Mesh mesh;
        Vector3 min, max;
    };
    // The expected corners also pin down where each shape has its origin. Box, cylinder, sphere
    // and capsule are centred, the cone stands on y = 0, the arrow runs from z = 0 to its length,
    // and the terrain starts at its corner. The capsule's 3.0 is its full height with the caps,
    // hence 1.5 either way.
    const Case cases[] = {
        {"box", MeshBuilder::Box({2, 4, 6}), {-1, -2, -3}, {1, 2, 3}},
        {"cylinder", MeshBuilder::Cylinder(0.5f, 2.0f, 16), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"sphere", MeshBuilder::Sphere(1.0f, 16, 8), {-1, -1, -1}, {1, 1, 1}},
        {"capsule",
         MeshBuilder::Capsule(0.5f, 3.0f, 16, 4),
         {-0.5f, -1.5f, -0.5f},
         {0.5f, 1.5f, 0.5f}},
        {"plane", MeshBuilder::Plane(10, 20, 4), {-5, 0, -10}, {5, 0, 10}},
        {"cone", MeshBuilder::Cone(1.0f, 2.0f, 16), {-1, 0, -1}, {1, 2, 1}},
        {"arrow", MeshBuilder::Arrow(2.0f, 0.2f, 0.6f, 0.5f), {-0.3f, -0.3f, 0}, {0.3f, 0.3f, 2}},
        {"terrain", MeshBuilder::Terrain(field), {0, 0, 0}, {40, 10, 40}},
        {"water", MeshBuilder::WaterSurface(8, 8, 2, 4), {-4, 0, -4}, {4, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = c.mesh;
        EXPECT_TRUE(m.IsValid());
        EXPECT_EQ(m.normals.size(), m.vertices.size());
        EXPECT_EQ(m.uv.size(), m.vertices.size());
        EXPECT_FALSE(m.triangles.empty());
        EXPECT_LT(Vector3::Distance(m.bounds.min(), c.min), 1e-3f);
        EXPECT_LT(Vector3::Distance(m.bounds.max(), c.max), 1e-3f);
        // Every non-degenerate triangle is wound clockwise as seen from its normal's side.
        int outward = 0, total = 0;
        for (std::size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
            const Vector3& a = m.vertices[static_cast<std::size_t>(m.triangles[i])];
            const Vector3& b = m.vertices[static_cast<std::size_t>(m.triangles[i + 1])];
            const Vector3& d = m.vertices[static_cast<std::size_t>(m.triangles[i + 2])];
            const Vector3 face = Vector3::Cross(b - a, d - a);
            // A triangle collapsed to a line or point has no facing, so its cross product says
            // nothing and it is left out of both counts.
            if (face.magnitude() < 1e-9f)
                continue;
            ++total;
            const Vector3 n = m.normals[static_cast<std::size_t>(m.triangles[i])];
            // The cross product follows the index order, so a positive dot with the first corner's
            // normal means the winding and the normal agree. One flipped triangle makes outward
            // fall short of total.
            if (Vector3::Dot(face, n) > 0.0f)
                ++outward;
        }
        EXPECT_EQ(outward, total);
    }
    EXPECT_FLOAT_EQ(field.HeightAt(20, 20), 10.0f);
    // Four cells across 40 units are 10 units each, so x = 15 lies halfway between sample 1
    // (height 0) and sample 2 (height 10), which interpolates to 5.
    EXPECT_FLOAT_EQ(field.HeightAt(15, 20), 5.0f);
    EXPECT_FLOAT_EQ(field.HeightAt(-100, 500), 0.0f);  // clamped into the grid
}

TEST_F(RenderTest, MeshLibraryBuildsEachNamedMeshOnce) {
    // Starts from an empty library, since a "crate" left by earlier code would keep make from
    // running and the build count at 0.
    MeshLibrary::Clear();
    int builds = 0;
    auto make = [&] {
        ++builds;
        return MeshBuilder::Box();
    };
    const Mesh* a = MeshLibrary::GetOrCreate("crate", make);
    const Mesh* b = MeshLibrary::GetOrCreate("crate", make);
    EXPECT_EQ(a, b);
    EXPECT_EQ(builds, 1);
    auto* filter = Create("Crate")->AddComponent<MeshFilter>("crate");
    EXPECT_EQ(filter->mesh(), a);
    // The filter resolves its mesh by name when asked, so a changed meshName takes effect at once,
    // and an unknown name gives null instead of the earlier mesh.
    filter->meshName = "missing";
    EXPECT_EQ(filter->mesh(), nullptr);
    MeshLibrary::Clear();
}

TEST_F(RenderTest, MainCameraIsTheFirstEnabledTaggedOneAndAllAreSortedByDepth) {
    GameObject* uiGo = Create("UiCam");
    auto* ui = uiGo->AddComponent<Camera>();
    ui->depth = 5;
    GameObject* mainGo = Create("Main");
    mainGo->tag = "MainCamera";
    auto* main = mainGo->AddComponent<Camera>();
    main->depth = -1;
    GameObject* rainGo = Create("Rain");
    rainGo->tag = "MainCamera";
    auto* rain = rainGo->AddComponent<Camera>();
    rain->depth = 0;

    EXPECT_EQ(Camera::main(), main);
    // Creation order was ui, main, rain; sorting by depth gives -1, 0, 5.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{main, rain, ui}));
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), rain);
    rainGo->SetActive(false);
    // Both tagged cameras are now out, one by its component and one by its object. The UI camera
    // is still enabled but untagged, so it is no fallback.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCamerasCount(), 1);
    world.Destroy(uiGo);
    // The step lets the destruction run its course before the count is read.
    Step();
    EXPECT_EQ(Camera::allCamerasCount(), 0);
}

TEST_F(RenderTest, RenderersShownAndHiddenInAnyOrderAreListedInCreationOrder) {
    std::vector<GameObject*> gos;
    std::vector<Renderer*> rs;
    for (int i = 0; i < 6; ++i) {
        gos.push_back(Create("Part" + std::to_string(i)));
        rs.push_back(gos.back()->AddComponent<MeshRenderer>());
    }
    // Hiding the first moves the last into its place in the list; the listing is still in
    // creation order, and each entry is listed once however often it is shown.
    gos[0]->SetActive(false);
    gos[3]->SetActive(false);
    EXPECT_EQ(Renderer::allRenderers(), (std::vector<Renderer*>{rs[1], rs[2], rs[4], rs[5]}));
    gos[0]->SetActive(true);
    rs[0]->SetEnabled(false);
    rs[0]->SetEnabled(true);
    gos[5]->SetActive(false);
    gos[5]->SetActive(true);
    gos[3]->SetActive(true);
    EXPECT_EQ(Renderer::allRenderers(), rs);
    // A destroyed renderer drops out; one hidden after it is still found and removed.
    world.Destroy(gos[2]);
    Step();
    gos[4]->SetActive(false);
    EXPECT_EQ(Renderer::allRenderers(), (std::vector<Renderer*>{rs[0], rs[1], rs[3], rs[5]}));
}

TEST_F(RenderTest, ScreenPointsAndRaysAgree) {
    GameObject* go = Create("Cam");
    auto* cam = go->AddComponent<Camera>();
    go->transform()->SetPosition({0, 5, -10});
    go->transform()->SetEulerAngles({20, 30, 0});

    // The point straight ahead lands in the screen centre at its distance.
    const Vector3 ahead = go->transform()->position() + go->transform()->forward() * 7.0f;
    const Vector3 s = cam->WorldToScreenPoint(ahead);
    // The fixture's screen is 1280 by 720, so its centre is (640, 360). The z of a screen point is
    // the depth in front of the camera, here the 7 units moved along forward.
    EXPECT_NEAR(s.x, 640.0f, 1e-2f);
    EXPECT_NEAR(s.y, 360.0f, 1e-2f);
    EXPECT_NEAR(s.z, 7.0f, 1e-4f);

    for (const Vector3 screen : {Vector3(100, 50, 12), Vector3(1200, 700, 3)}) {
        // This local hides the fixture's world until the end of the loop body. The input's z, 12
        // or 3, picks the depth, without which a pixel would only fix a line.
        const Vector3 world = cam->ScreenToWorldPoint(screen);
        const Vector3 back = cam->WorldToScreenPoint(world);
        EXPECT_LT(Vector3::Distance(back, screen), 1e-2f);
        const Ray ray = cam->ScreenPointToRay(screen);
        // The world point lies on the ray through the same pixel.
        const Vector3 toPoint = world - ray.origin;
        // Going the point's own distance along the ray must arrive at the point, which holds only
        // if the ray's direction has unit length.
        EXPECT_LT(Vector3::Distance(ray.GetPoint(toPoint.magnitude()), world), 1e-3f);
    }

    // A half-width viewport keeps the vertical field of view and halves the aspect.
    cam->rect = Rect(0.5f, 0.0f, 0.5f, 1.0f);
    // The camera's rect is in fractions of the screen: 0.5 * 1280 gives both the left edge and the
    // width of 640.
    EXPECT_EQ(cam->pixelRect(), Rect(640, 0, 640, 720));
    EXPECT_NEAR(cam->aspect(), 640.0f / 720.0f, 1e-6f);
    // The centre of the right half is 640 + 320 = 960, so projected points include the viewport's
    // offset.
    EXPECT_NEAR(cam->WorldToScreenPoint(ahead).x, 960.0f, 1e-2f);
}

TEST_F(RenderTest, TexturesAreGeneratedOnFirstUseAndBadDataIsRefused) {
    const Texture2D* white = TextureLibrary::Find("white");
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->GetPixel(0, 0), Color32(255, 255, 255, 255));
    EXPECT_EQ(TextureLibrary::Find("white"), white);  // generated once
    const Texture2D* rr = TextureLibrary::Find("round_rect");
    ASSERT_NE(rr, nullptr);
    EXPECT_EQ(rr->GetPixel(0, 0).a, 0);      // outside the rounded corner
    EXPECT_EQ(rr->GetPixel(32, 32).a, 255);  // inside

    Debug::ClearCaptured();
    // Sixteen pixels need at least 16 bytes even at one byte each, so 10 bytes cannot fill the
    // image. Add returns null and stores nothing under the name.
    EXPECT_EQ(TextureLibrary::Add("broken", 4, 4, std::vector<std::uint8_t>(10)), nullptr);
    EXPECT_EQ(Debug::CountContaining("[render]"), 1u);
    EXPECT_EQ(TextureLibrary::Find("broken"), nullptr);
    EXPECT_EQ(TextureLibrary::Find("nope"), nullptr);
    TextureLibrary::Clear();
}

}  // namespace
}  // namespace kestrel::testing
