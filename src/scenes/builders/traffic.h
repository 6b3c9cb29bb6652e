#pragma once
/// Traffic for the city scenes: the traffic car rig (four body styles, a colour of its own),
/// traffic loops (`PathO` with waypoints and a reset point) and the zone volumes.
///
/// A traffic car is one object tagged "Traffic": Rigidbody, the body collider, an AudioSource
/// for the horn, `AICarScript`, four WheelColliders (rear drive, front steer), wheel models
/// turned by `WheelModels`, and the indicator lights `LftIndicator` / `RhtIndicator` (amber
/// strips along the flanks). The painted parts (body and cabin) share one material: the car's
/// own, in its palette colour, or with `CarTuning::templatePaint` the shared `PaintTemplate()`,
/// which a colour changer looks for to give each car a colour of its own.
///
///     TrafficLoop loop = BuildTrafficLoop(world, "LoopA", points, resetAt);
///     TrafficCar car = BuildTrafficCar(world, "Car1", style, colour, loop, 3);

#include <string>
#include <vector>

#include "engine/engine.h"
#include "scenes/builders/truck.h"

class AICarScript;
class PathO;

namespace kestrel {
class Material;
class Rigidbody;
}  // namespace kestrel

namespace kestrel::scenes::traffic {

enum class BodyStyle { Saloon, Hatchback, Van, Taxi };
inline constexpr int kBodyStyleCount = 4;
inline constexpr int kPaletteSize = 8;

/// The colour of palette entry `index` (taken modulo the palette).
Color PaletteColor(int index);
/// The shared material every car's paint is copied from (what a colour changer looks for).
Material* PaintTemplate();

struct TrafficLoop {
    GameObject* root = nullptr;
    PathO* pathO = nullptr;
    /// The waypoints in order, and the reset point at the end of the loop.
    std::vector<Transform*> waypoints;
    Transform* resetPoint = nullptr;
};

/// A loop of waypoints on the ground (y = 0) through `points` in order. The reset point stands
/// at the last point facing the first, so the end-of-loop jump is a short hop onto the start.
TrafficLoop BuildTrafficLoop(World& world, const std::string& name,
                             const std::vector<Vector3>& points);

/// Tuning shared by every car of a scene.
struct CarTuning {
    /// Speed figure (about 1.72 per m/s) above which a car brakes: 12 is about 25 km/h, from
    /// which a car stops well within its sensors' reach.
    float topSpeed = 12.0f;
    float distFrompath = 4.0f;
    float decellerationSpeed2 = 300.0f;
    /// Height of the sensor rays above the car's origin.
    float sensorPlace = 0.0f;
    /// Paint with the shared template instead of the car's own palette colour.
    bool templatePaint = false;
    /// Steering angle at full lock (degrees): more turns a car in sooner where a bend has
    /// little room outside it.
    float maxSteer = 20.0f;
};

struct TrafficCar {
    GameObject* root = nullptr;
    AICarScript* ai = nullptr;
    Rigidbody* body = nullptr;
    Material* paint = nullptr;
};

/// A traffic car on `loop`, standing at waypoint `startWaypoint - 1` (the reset point for 0)
/// facing waypoint `startWaypoint`, which it drives to first.
TrafficCar BuildTrafficCar(World& world, const std::string& name, BodyStyle style, int colour,
                           const TrafficLoop& loop, int startWaypoint,
                           const CarTuning& tuning = {});

/// A zone volume of one of the traffic tags ("Increase", "Traffic_LeftIndicator",
/// "Traffic_RightIndicator", "Traffic_OFFIndicator"), on the layer the sensor rays skip.
GameObject* Zone(World& world, const std::string& name, const std::string& tag, Vector3 center,
                 Vector3 size);

/// Marks a player vehicle for the traffic sensors: a trigger box tagged `tag` ("Player",
/// "Trailer", "StopTraffic") under `body`, a little larger than `size` so the rays meet it
/// before the vehicle's own colliders.
GameObject* SensorMarker(World& world, Transform* body, const std::string& tag, Vector3 center,
                         Vector3 size);

/// Marks a player truck rig for the traffic sensors: "Player" round the truck, "Trailer" round
/// the trailer.
void MarkForTraffic(World& world, const TruckRig& rig);

/// The signal of a crossing the player's vehicles drive over: while one of `vehicles` (its
/// object active) stands in the watched box, and for `releaseDelay` seconds after the last has
/// left it, the stop lines under `hold` (boxes tagged "StopTraffic" across the lanes short of
/// the crossing) are shown, so the cars' sensors stop them there, and the lamps show red; else
/// the stop lines are hidden and the lamps green. (The delay keeps a machine backing out of the
/// box and turning back in from letting a queue start off just before it crosses.) A car
/// already past a stop line when it turns red drives on; one that finds the vehicle in its lane
/// stops for its "Player" mark.
class CrossingSignal : public Behaviour {
    KESTREL_COMPONENT(CrossingSignal)
public:
    CrossingSignal() = default;
    CrossingSignal(const CrossingSignal&) = default;

    std::vector<Ref<Transform>> vehicles;
    /// The watched box (seen from above: its height is not looked at).
    Vector3 watchCentre;
    Vector3 watchSize;
    Ref<GameObject> hold;
    Ref<GameObject> redLamps;
    Ref<GameObject> greenLamps;
    float releaseDelay = 5.0f;
    bool holding = false;
    /// Seconds since a vehicle was last seen in the box.
    float unseenFor = 0.0f;
    /// How many times the signal has turned red.
    int holds = 0;

    /// True when `point` lies in the watched box (seen from above).
    bool Watches(Vector3 point) const;
    /// Shows the stop lines and the lamps of the state `holding` says.
    void Show();

    void Start() override;
    void Update() override;
    void Reflect(Reflector& r) override;
};

/// A crossing with its signal: the watched box, and at each stop line (`centre`, `size`) a
/// signal post at the ground point `post` with a red and a green lamp. Starts green.
CrossingSignal* BuildCrossing(World& world, const std::string& name, Vector3 watchCentre,
                              Vector3 watchSize, const std::vector<Vector3>& stopCentres,
                              const std::vector<Vector3>& stopSizes,
                              const std::vector<Vector3>& posts);

}  // namespace kestrel::scenes::traffic
