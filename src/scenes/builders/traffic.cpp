/*
 * Builds the city's moving traffic and what steers or stops it. A loop of waypoints is made first,
 * because each car reads its start position, heading and first target from that loop before its
 * physics, visuals and driving script are put together. One table of body dimensions feeds the
 * drawn boxes, the collider and the mass, so they stay in step. Player rigs get trigger boxes for
 * the cars' sensors, measured from colliders the rig must already have. A crossing signal shows or
 * hides tagged stop lines and lamps from a single flag, which it updates every frame from the
 * positions of the vehicles it watches.
 */
#include "scenes/builders/traffic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/material.h"
#include "game/levels/AICarScript.h"
#include "game/levels/PathO.h"
#include "scenes/builders/models.h"
#include "scenes/builders/scene_behaviours.h"

namespace kestrel::scenes::traffic {

namespace {

// The order here is the meaning of a colour index. The length is fixed by kPaletteSize: extra
// entries would not compile, while missing ones would leave default colours at the end, so change
// the two together.
constexpr std::array<Color, kPaletteSize> kPalette{{
    {0.78f, 0.12f, 0.12f, 1.0f},  // red
    {0.12f, 0.30f, 0.70f, 1.0f},  // blue
    {0.92f, 0.92f, 0.90f, 1.0f},  // white
    {0.15f, 0.15f, 0.17f, 1.0f},  // black
    {0.55f, 0.57f, 0.60f, 1.0f},  // silver
    {0.16f, 0.48f, 0.28f, 1.0f},  // green
    {0.95f, 0.62f, 0.12f, 1.0f},  // orange
    {0.45f, 0.22f, 0.55f, 1.0f},  // purple
}};

// The car's frame: x right, y up, z forward; the origin at the height of the wheel mounts.
constexpr float kWheelRadius = 0.35f;
// Half the distance between left and right wheels: they stand at x = -0.8 and 0.8, 1.6 m apart.
constexpr float kTrack = 0.8f;
// Axles stand this far ahead of and behind the origin, a 2.7 m wheelbase for each style. The
// shortest body, 3.8 m, still overhangs each axle by 0.55 m.
constexpr float kAxle = 1.35f;
constexpr float kSuspension = 0.25f;
// Height of the car's origin above the road when placed: 0.35 + 0.12 = 0.47 m. The 0.12 is close
// to half the suspension travel (0.25 * 0.5 = 0.125), so the car starts near the spring's target
// position instead of dropping or jumping.
constexpr float kRideHeight = kWheelRadius + 0.12f;

// Dimensions in metres and mass in kilograms, read by the kit visual, the indicators and the hull
// collider alike. The style's model file is not derived from these numbers, so a change here has
// to be matched there.
struct StyleShape {
    float length;
    float bodyHeight;   // the lower body, from 0.1 above the mounts' line
    float cabinHeight;  // glasshouse on top
    float cabinLength;
    float cabinShift;  // cabin centre ahead of the car's centre
    float mass;
};

// A taxi shares the saloon's figures and differs only in its model and roof sign. A value outside
// the enum also gets the saloon's shape.
StyleShape ShapeOf(BodyStyle style) {
    switch (style) {
        case BodyStyle::Hatchback:
            return {3.8f, 0.55f, 0.55f, 2.0f, -0.5f, 1000.0f};
        case BodyStyle::Van:
            return {4.5f, 0.8f, 0.8f, 3.3f, -0.4f, 1600.0f};
        case BodyStyle::Taxi:
        case BodyStyle::Saloon:
        default:
            return {4.3f, 0.55f, 0.5f, 2.1f, -0.2f, 1200.0f};
    }
}

// Puts the wheel on a child object of its own, since its mount point is that child's local
// position. The caller passes the whole car's mass, not a quarter of it, to choose the springs.
WheelCollider* AddWheel(World& world, GameObject* car, const std::string& name, Vector3 at,
                        float mass) {
    GameObject* w = world.CreateGameObject(name, car->transform());
    w->transform()->SetLocalPosition(at);
    auto* wc = w->AddComponent<WheelCollider>();
    wc->radius = kWheelRadius;
    wc->suspensionDistance = kSuspension;
    // Springs for a saloon's weight, stiffer for a heavier body: on the saloon's springs a van
    // sat down on its axles, lost its grip and slid wide out of the bends.
    const float stiffer = std::max(1.0f, mass / 1200.0f);
    // A 1600 kg van gets a factor of 1.33, so a spring of 40000 and a damper of 4000. Scaling both
    // together keeps the damping in proportion. A 1000 kg hatchback would come to 0.83 but is held
    // at 1, so light cars keep the saloon's springs.
    wc->suspensionSpring.spring = 30000.0f * stiffer;
    wc->suspensionSpring.damper = 3000.0f * stiffer;
    wc->suspensionSpring.targetPosition = 0.5f;
    wc->mass = 20.0f;
    // Road tyres that keep most of their grip when locked: a car braking for an obstacle stops
    // within the reach of its sensor rays.
    wc->forwardFriction.asymptoteValue = 0.85f;
    wc->sidewaysFriction.stiffness = 1.2f;
    // Solved closely enough to drive its loop, in about half the rounds of an exact solve.
    wc->solveTolerance = 1e-5f;
    return wc;
}

// Returns the pivot, not the parts under it, because the pivot is what WheelModels gets to pair
// with a wheel collider. It must therefore sit at the same mount point as that collider.
Transform* WheelModel(World& world, const std::string& name, Transform* parent, Vector3 at) {
    Material* rubber = models::SharedMaterial("traffic_rubber", {0.07f, 0.07f, 0.08f, 1.0f});
    Material* rim = models::SharedMaterial("traffic_rim", {0.70f, 0.71f, 0.73f, 1.0f});
    GameObject* pivot = models::Pivot(world, name, parent, at);
    models::Parts(world, pivot->transform(), "traffic_wheel", "Wheel", [&] {
        models::CylinderX(world, "Tyre", pivot->transform(), Vector3::zero(), kWheelRadius * 2.0f,
                          0.24f, rubber);
        // The rim is smaller across than the tyre but 0.02 m wider, so it stands out 0.01 m on
        // each face and is not hidden inside the tyre.
        models::CylinderX(world, "Rim", pivot->transform(), Vector3::zero(), kWheelRadius * 1.1f,
                          0.26f, rim);
    });
    return pivot->transform();
}

/// The model file of a body style (data/models/traffic_<style>.glb).
std::string ModelOf(BodyStyle style) {
    switch (style) {
        case BodyStyle::Hatchback:
            return "traffic_hatchback";
        case BodyStyle::Van:
            return "traffic_van";
        case BodyStyle::Taxi:
            return "traffic_taxi";
        case BodyStyle::Saloon:
        default:
            return "traffic_saloon";
    }
}

// Builds the body from plain boxes, stacked from 0.1 above the origin. For a saloon the lower body
// is centred at 0.1 + 0.275 = 0.375, its top is at 0.65, and the cabin is centred at 0.9 with its
// roof at 1.15. Only the body and the cabin take the car's own paint; the other parts use
// materials common to all cars.
void KitBodyVisual(World& world, Transform* t, BodyStyle style, Material* paint) {
    const StyleShape s = ShapeOf(style);
    Material* glass = models::SharedMaterial("traffic_glass", {0.18f, 0.26f, 0.34f, 1.0f});
    Material* dark = models::SharedMaterial("traffic_trim", {0.12f, 0.12f, 0.13f, 1.0f});
    Material* lamp = models::SharedMaterial("traffic_lamp", {1.0f, 0.97f, 0.85f, 1.0f});
    lamp->emissionColor = Color(0.8f, 0.78f, 0.6f, 1.0f);
    Material* tail = models::SharedMaterial("traffic_tail", {0.8f, 0.05f, 0.05f, 1.0f});
    const float bodyY = 0.1f + s.bodyHeight * 0.5f;
    const float top = 0.1f + s.bodyHeight;
    models::Box(world, "Body", t, {0, bodyY, 0}, {1.75f, s.bodyHeight, s.length}, paint);
    models::Box(world, "Cabin", t, {0, top + s.cabinHeight * 0.5f, s.cabinShift},
                {1.6f, s.cabinHeight, s.cabinLength}, paint);
    // Glass bands round the cabin, slightly proud of it.
    models::Box(world, "Windscreen", t,
                {0, top + s.cabinHeight * 0.5f, s.cabinShift + s.cabinLength * 0.5f + 0.01f},
                {1.45f, s.cabinHeight * 0.75f, 0.04f}, glass);
    models::Box(world, "RearWindow", t,
                {0, top + s.cabinHeight * 0.5f, s.cabinShift - s.cabinLength * 0.5f - 0.01f},
                {1.45f, s.cabinHeight * 0.7f, 0.04f}, glass);
    for (float side : {-1.0f, 1.0f}) {
        // The cabin is 1.6 wide, so its side is at 0.8. A pane 0.04 thick centred at 0.81 reaches
        // 0.83, which leaves 0.03 of glass showing outside the paint.
        models::Box(world, side < 0 ? "SideWindowL" : "SideWindowR", t,
                    {side * 0.81f, top + s.cabinHeight * 0.55f, s.cabinShift},
                    {0.04f, s.cabinHeight * 0.6f, s.cabinLength * 0.85f}, glass);
        models::Box(world, side < 0 ? "HeadlightL" : "HeadlightR", t,
                    {side * 0.6f, bodyY + 0.05f, s.length * 0.5f + 0.01f}, {0.35f, 0.14f, 0.04f},
                    lamp);
        models::Box(world, side < 0 ? "TailLightL" : "TailLightR", t,
                    {side * 0.62f, bodyY + 0.08f, -s.length * 0.5f - 0.01f}, {0.3f, 0.14f, 0.04f},
                    tail);
    }
    models::Box(world, "BumperFront", t, {0, 0.2f, s.length * 0.5f + 0.05f}, {1.8f, 0.18f, 0.12f},
                dark);
    models::Box(world, "BumperRear", t, {0, 0.2f, -s.length * 0.5f - 0.05f}, {1.8f, 0.18f, 0.12f},
                dark);
    if (style == BodyStyle::Taxi) {
        Material* sign = models::SharedMaterial("traffic_taxi_sign", {1.0f, 0.85f, 0.1f, 1.0f});
        sign->emissionColor = Color(0.5f, 0.42f, 0.05f, 1.0f);
        models::Box(world, "TaxiSign", t, {0, top + s.cabinHeight + 0.1f, s.cabinShift},
                    {0.6f, 0.18f, 0.3f}, sign);
    }
}

/// The body's parts from the style's model; `paint` is the car's own.
void BodyVisual(World& world, Transform* t, BodyStyle style, Material* paint) {
    // The paint goes in twice: captured by the kit builder, and under the key "paint" for the
    // model's parts. Both are needed for the car's own material to be used whichever supplies the
    // body.
    models::Parts(world, t, ModelOf(style), "Body", [&] { KitBodyVisual(world, t, style, paint); },
                  {{"paint", paint}});
}

/// The indicator lamp of one side: a strip along the body's flank, seen from every side (one
/// part, so blinking it is cheap).
GameObject* Indicator(World& world, Transform* t, const char* name, float side, BodyStyle style) {
    // The strip spans x from 0.80 to 0.90 while the body's side is at 0.875, so it shows along the
    // flank. It also runs 0.03 past each end of the body, which makes it visible from ahead and
    // behind.
    const StyleShape s = ShapeOf(style);
    Material* amber = models::SharedMaterial("traffic_indicator", {1.0f, 0.6f, 0.05f, 1.0f});
    amber->emissionColor = Color(1.0f, 0.55f, 0.0f, 1.0f);
    const float y = 0.1f + s.bodyHeight * 0.5f + 0.08f;
    models::Parts(world, t, ModelOf(style), name, [&] {
        models::Box(world, name, t, {side * 0.85f, y, 0.0f}, {0.1f, 0.1f, s.length + 0.06f}, amber);
    });
    // Takes the newest child of the car as the lamp. This holds only while the Parts call above
    // adds exactly one object directly under the car and adds it last.
    return t->children().back()->gameObject();
}

}  // namespace

// The remainder of a negative number is negative in C++, hence the second step: -1 gives -1, then
// 7, the last entry. An index of 8 wraps to 0.
Color PaletteColor(int index) {
    const int i = ((index % kPaletteSize) + kPaletteSize) % kPaletteSize;
    return kPalette[static_cast<std::size_t>(i)];
}

Material* PaintTemplate() {
    return models::SharedMaterial("traffic_paint", {0.8f, 0.8f, 0.8f, 1.0f});
}

// Waypoints are created under the root in the order of the points, so a position in the list is
// also the index that cars use as their target. With no points the list stays empty and the reset
// point keeps its default pose.
TrafficLoop BuildTrafficLoop(World& world, const std::string& name,
                             const std::vector<Vector3>& points) {
    TrafficLoop loop;
    loop.root = world.CreateGameObject(name);
    loop.pathO = loop.root->AddComponent<PathO>();
    for (std::size_t i = 0; i < points.size(); ++i) {
        loop.waypoints.push_back(
            models::Pivot(world, "LoopPoint" + std::to_string(i), loop.root->transform(), points[i])
                ->transform());
    }
    // The points are "LoopPoint<k>", not "Waypoint<k>": missions name their route markers so.
    // The reset point is not under the path object: it is no waypoint.
    GameObject* reset = world.CreateGameObject(name + "Reset");
    if (!points.empty()) {
        const Vector3 from = points.back();
        Vector3 to = points.front() - from;
        to.y = 0.0f;
        // Forward is +z, so x comes first in atan2: a start lying due +x of the last point gives
        // 90 degrees. The height difference is dropped to keep the car level. When the two points
        // coincide, as in a loop of one point, there is no direction and the yaw is 0.
        const float yaw =
            to.sqrMagnitude() > 1e-6f ? std::atan2(to.x, to.z) * Mathf::Rad2Deg : 0.0f;
        reset->transform()->SetPositionAndRotation(from + Vector3(0.0f, kRideHeight, 0.0f),
                                                   Quaternion::Euler(0.0f, yaw, 0.0f));
    }
    loop.resetPoint = reset->transform();
    return loop;
}

// The loop must be complete before this call, since the start pose is read from its waypoints and
// reset point. With an empty loop the car stands at the world's origin, facing +z.
TrafficCar BuildTrafficCar(World& world, const std::string& name, BodyStyle style, int colour,
                           const TrafficLoop& loop, int startWaypoint, const CarTuning& tuning) {
    const StyleShape s = ShapeOf(style);
    TrafficCar out;
    GameObject* car = world.CreateGameObject(name);
    car->tag = "Traffic";
    out.root = car;

    // Where it stands: on the point before its first target, facing it.
    const std::size_t n = loop.waypoints.size();
    Vector3 at = Vector3::zero();
    Quaternion facing = Quaternion::identity();
    if (n > 0) {
        // Wraps a start past the end of the loop: 7 on a loop of 5 points targets waypoint 2 and
        // stands the car on waypoint 1. The script's currentPathobj is wrapped the same way below,
        // so for starts from zero up the car faces the point it will drive to.
        const std::size_t target = static_cast<std::size_t>(startWaypoint) % n;
        const Vector3 to = loop.waypoints[target]->position();
        const Vector3 from =
            target == 0 ? loop.resetPoint->position() : loop.waypoints[target - 1]->position();
        Vector3 d = to - from;
        d.y = 0.0f;
        const float yaw = d.sqrMagnitude() > 1e-6f ? std::atan2(d.x, d.z) * Mathf::Rad2Deg : 0.0f;
        // Height is taken as 0, not copied from the point: the reset point is already raised by
        // kRideHeight, and the line below adds it again, which would start the car at 0.94 instead
        // of 0.47.
        at = Vector3(from.x, 0.0f, from.z);
        facing = Quaternion::Euler(0.0f, yaw, 0.0f);
    }
    car->transform()->SetPositionAndRotation(at + Vector3(0.0f, kRideHeight, 0.0f), facing);

    auto* body = car->AddComponent<Rigidbody>();
    body->mass = s.mass;
    body->angularDrag = 0.3f;
    out.body = body;
    auto* hull = car->AddComponent<BoxCollider>();
    // One box covers body and cabin over the full length. A saloon's is 1.05 high and centred at
    // 0.625, so its underside is 0.1 above the wheel mounts, or 0.57 above the road when placed.
    // The axle boxes that follow close that gap.
    hull->size = {1.8f, s.bodyHeight + s.cabinHeight, s.length + 0.1f};
    hull->center = {0.0f, 0.1f + (s.bodyHeight + s.cabinHeight) * 0.5f, 0.0f};
    // The axles at wheel-centre height, so a kerb-high obstacle cannot slip under the body.
    for (float z : {kAxle, -kAxle}) {
        auto* axle = car->AddComponent<BoxCollider>();
        axle->size = {2.0f * kTrack, 0.2f, 0.6f};
        axle->center = {0.0f, -0.05f, z};
    }
    auto* horn = car->AddComponent<AudioSource>();
    // Silent until something plays it, and fully positional, so the horn fades with distance from
    // the listener.
    horn->playOnAwake = false;
    horn->spatialBlend = 1.0f;

    // The car's name is part of the material's name, so cars need different names to have
    // different paint. With the template, the colour argument is not used.
    out.paint = tuning.templatePaint
                    ? PaintTemplate()
                    : models::SharedMaterial("traffic_paint_" + name, PaletteColor(colour));
    Transform* t = car->transform();
    BodyVisual(world, t, style, out.paint);

    auto* ai = car->AddComponent<AICarScript>();
    out.ai = ai;
    ai->PathGroup = loop.root->transform();
    ai->ResetPoint = loop.resetPoint;
    ai->currentPathobj = n > 0 ? startWaypoint % static_cast<int>(n) : 0;
    ai->distFrompath = tuning.distFrompath;
    ai->topSpeed = tuning.topSpeed;
    ai->decellerationSpeed2 = tuning.decellerationSpeed2;
    ai->sensorPlace = tuning.sensorPlace;
    ai->maxSteer = tuning.maxSteer;
    // Given to the script rather than set on the Rigidbody here. It lies slightly below the wheel
    // mounts and a little forward, far under the middle of the hull, which keeps the car from
    // rolling easily.
    ai->centerOfmass = {0.0f, -0.05f, 0.1f};
    ai->HornSound = AudioClip::Named("car_horn");
    ai->wheelFL = AddWheel(world, car, "WheelColliderFL", {-kTrack, 0, kAxle}, s.mass);
    ai->wheelFR = AddWheel(world, car, "WheelColliderFR", {kTrack, 0, kAxle}, s.mass);
    ai->wheelRL = AddWheel(world, car, "WheelColliderRL", {-kTrack, 0, -kAxle}, s.mass);
    ai->wheelRR = AddWheel(world, car, "WheelColliderRR", {kTrack, 0, -kAxle}, s.mass);
    auto* wheels = car->AddComponent<WheelModels>();
    // Colliders and models are matched by position in the two lists. Both must keep the order
    // front left, front right, rear left, rear right, or a model would follow another wheel.
    wheels->wheels = {ai->wheelFL, ai->wheelFR, ai->wheelRL, ai->wheelRR};
    wheels->models = {WheelModel(world, "WheelFL", t, {-kTrack, 0, kAxle}),
                      WheelModel(world, "WheelFR", t, {kTrack, 0, kAxle}),
                      WheelModel(world, "WheelRL", t, {-kTrack, 0, -kAxle}),
                      WheelModel(world, "WheelRR", t, {kTrack, 0, -kAxle})};
    ai->LftIndicator = Indicator(world, t, "LftIndicator", -1.0f, style);
    ai->RhtIndicator = Indicator(world, t, "RhtIndicator", 1.0f, style);
    return out;
}

// The centre is a world position, placed on the object's transform; the box itself stays centred
// on the object. As a trigger it reports overlaps without blocking anything.
GameObject* Zone(World& world, const std::string& name, const std::string& tag, Vector3 center,
                 Vector3 size) {
    GameObject* zone = world.CreateGameObject(name);
    zone->tag = tag;
    zone->layer = 2;  // the sensor rays pass through zones
    zone->transform()->SetPosition(center);
    auto* box = zone->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return zone;
}

// The marker is a child of the vehicle, so it moves and turns with it, and the centre and size are
// in the vehicle's own frame.
GameObject* SensorMarker(World& world, Transform* body, const std::string& tag, Vector3 center,
                         Vector3 size) {
    GameObject* marker = world.CreateGameObject(tag + "Sensor", body);
    marker->tag = tag;
    auto* box = marker->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // Only the cars' sensors look for it: never tested against the ground it rides over.
    box->seesStaticSolids = false;
    box->center = center;
    // The 0.2 is shared between opposite faces, so the box grows by 0.1 on each side: a width of
    // 2.3 becomes 2.5.
    box->size = size + Vector3(0.2f, 0.2f, 0.2f);
    return marker;
}

void MarkForTraffic(World& world, const TruckRig& rig) {
    // The boxes of the truck's hull and cab and of the trailer's bed, with the rig's scale.
    if (rig.truck != nullptr) {
        // Relies on the hull being the first BoxCollider on the truck, since the cab and axle
        // boxes are added after it. The fallback sizes are for a truck of scale 1.
        const BoxCollider* hull = rig.truck->GetComponent<BoxCollider>();
        const Vector3 size = hull ? hull->size : Vector3(2.3f, 1.0f, 7.4f);
        const Vector3 centre = hull ? hull->center : Vector3(0.0f, 0.7f, 0.0f);
        // From just above the road (the rays of a car run low) up over the cab.
        const float bottom = -0.6f, top = centre.y + size.y * 0.5f + 0.8f;
        // For the scale 1 hull, top is 0.7 + 0.5 + 0.8 = 2.0, giving a box 2.6 high centred at
        // 0.7. Working from bottom and top lets the box reach lower than the hull does.
        SensorMarker(world, rig.truck->transform(), "Player",
                     {centre.x, (bottom + top) * 0.5f, centre.z}, {size.x, top - bottom, size.z});
    }
    // A solo rig has no trailer and gets only the truck's marker. The bed's collider already
    // includes the height of the load, so nothing is added to the top: 1.3 + 0.95 = 2.25.
    if (rig.trailer != nullptr) {
        const BoxCollider* bed = rig.trailer->GetComponent<BoxCollider>();
        const Vector3 size = bed ? bed->size : Vector3(2.4f, 1.9f, 5.6f);
        const Vector3 centre = bed ? bed->center : Vector3(0.0f, 1.3f, 0.0f);
        const float bottom = -0.6f, top = centre.y + size.y * 0.5f;
        SensorMarker(world, rig.trailer->transform(), "Trailer",
                     {centre.x, (bottom + top) * 0.5f, centre.z}, {size.x, top - bottom, size.z});
    }
}

// ---- CrossingSignal --------------------------------------------------------------------------

bool CrossingSignal::Watches(Vector3 p) const {
    // The box is aligned with the world's axes and its edges count as inside: a size of 10 about x
    // = 0 takes in -5 to 5.
    return std::fabs(p.x - watchCentre.x) <= watchSize.x * 0.5f &&
           std::fabs(p.z - watchCentre.z) <= watchSize.z * 0.5f;
}

// Brings the objects into line with the flag, which may already have been set before the first
// frame.
void CrossingSignal::Start() {
    Show();
}

// The one place where the flag becomes visible, so each change of holding must be followed by a
// call. Stop lines and red lamps go together, with green as their opposite. Each reference may be
// unset and is then skipped.
void CrossingSignal::Show() {
    if (hold)
        hold->SetActive(holding);
    if (redLamps)
        redLamps->SetActive(holding);
    if (greenLamps)
        greenLamps->SetActive(!holding);
}

void CrossingSignal::Update() {
    bool seen = false;
    for (const Ref<Transform>& v : vehicles) {
        // Empty references and inactive vehicles are passed over before the position is read. One
        // vehicle in the box is enough, and with an empty list the signal stays green.
        if (v && v->gameObject()->activeInHierarchy() && Watches(v->position())) {
            seen = true;
            break;
        }
    }
    if (seen) {
        // Reset on each frame with a vehicle in the box, before the early return, so the delay
        // starts afresh at every departure. With a delay of 5, a vehicle that leaves and returns
        // after 4 seconds earns a full 5 more once it leaves again.
        unseenFor = 0.0f;
        if (holding)
            return;
        holding = true;
        // Reached only on the change from green to red, so a long stay in the box counts once.
        ++holds;
        Show();
        return;
    }
    // Keeps growing while the signal is green too, but is compared with the delay only while
    // holding.
    unseenFor += Time::deltaTime();
    if (holding && unseenFor >= releaseDelay) {
        holding = false;
        Show();
    }
}

void CrossingSignal::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(vehicles);
    KESTREL_FIELD(watchCentre);
    KESTREL_FIELD(watchSize);
    KESTREL_FIELD(hold);
    KESTREL_FIELD(redLamps);
    KESTREL_FIELD(greenLamps);
    KESTREL_FIELD(releaseDelay);
    // The running state is listed along with the settings, so a signal restored in the middle of a
    // hold keeps its flag, timer and count.
    KESTREL_FIELD(holding);
    KESTREL_FIELD(unseenFor);
    KESTREL_FIELD(holds);
    KESTREL_METHOD(Show);
}

// The caller still has to fill the signal's vehicles; until then nothing turns it red. Positions
// for stop lines and posts are world positions, and the number of posts need not match the number
// of stop lines.
CrossingSignal* BuildCrossing(World& world, const std::string& name, Vector3 watchCentre,
                              Vector3 watchSize, const std::vector<Vector3>& stopCentres,
                              const std::vector<Vector3>& stopSizes,
                              const std::vector<Vector3>& posts) {
    GameObject* root = world.CreateGameObject(name);
    auto* signal = root->AddComponent<CrossingSignal>();
    signal->watchCentre = watchCentre;
    signal->watchSize = watchSize;
    // The three groups are children of the object that carries the signal. Hiding a group must not
    // switch off the signal itself, or its Update would no longer run to show the group again.
    GameObject* hold = world.CreateGameObject(name + "Hold", root->transform());
    GameObject* red = world.CreateGameObject(name + "Red", root->transform());
    GameObject* green = world.CreateGameObject(name + "Green", root->transform());
    // Centres and sizes are paired by index, and entries beyond the shorter list are ignored.
    for (std::size_t i = 0; i < stopCentres.size() && i < stopSizes.size(); ++i) {
        GameObject* line =
            world.CreateGameObject(name + "StopLine" + std::to_string(i + 1), hold->transform());
        line->tag = "StopTraffic";
        line->transform()->SetPosition(stopCentres[i]);
        auto* box = line->AddComponent<BoxCollider>();
        box->size = stopSizes[i];
        box->isTrigger = true;
    }
    Material* pole = models::SharedMaterial("traffic_signal_pole", {0.20f, 0.21f, 0.23f, 1.0f});
    Material* redLamp = models::SharedMaterial("traffic_signal_red", {1.0f, 0.12f, 0.08f, 1.0f});
    redLamp->emissionColor = Color(1.0f, 0.1f, 0.05f, 1.0f);
    Material* greenLamp =
        models::SharedMaterial("traffic_signal_green", {0.15f, 0.95f, 0.35f, 1.0f});
    greenLamp->emissionColor = Color(0.1f, 0.9f, 0.3f, 1.0f);
    for (std::size_t i = 0; i < posts.size(); ++i) {
        const std::string k = std::to_string(i + 1);
        const Vector3 p = posts[i];
        models::Box(world, name + "Post" + k, root->transform(), p + Vector3(0, 2.0f, 0),
                    {0.18f, 4.0f, 0.18f}, pole);
        models::Box(world, name + "Head" + k, root->transform(), p + Vector3(0, 4.3f, 0),
                    {0.5f, 1.0f, 0.5f}, pole);
        // Lamps from all posts hang under one red and one green group, so one switch changes them
        // together. They are 0.56 wide on a head of 0.5 and so stand out 0.03 on all four sides,
        // visible from every approach. Red is centred 0.5 above green.
        models::Box(world, "Lamp", red->transform(), p + Vector3(0, 4.55f, 0),
                    {0.56f, 0.34f, 0.56f}, redLamp);
        models::Box(world, "Lamp", green->transform(), p + Vector3(0, 4.05f, 0),
                    {0.56f, 0.34f, 0.56f}, greenLamp);
    }
    signal->hold = hold;
    signal->redLamps = red;
    signal->greenLamps = green;
    // Matches the initial holding = false at once, so the stop lines are not left active until
    // Start runs. The green group stays as created, active.
    hold->SetActive(false);
    red->SetActive(false);
    return signal;
}

}  // namespace kestrel::scenes::traffic
