#pragma once
/// What the two excavator sand runs share (SandPick, three loads; SandPick25, four): the
/// behaviour sits on a sensor volume that moves with the work-mode excavator's bucket. Inside a
/// pile (a volume tagged "SandObj") with the bucket held about level it fills the bucket; inside
/// a dumping zone ("SandDropObj") it empties it, and the current load's heap rises in the hole.
/// The switch button (`CarControlsBtnClick`) hands over to driving and advances the load
/// counter: an even value 2i means load i+1 is to be scooped, an odd value that it is carried.
///
/// Nothing is simulated as loose material: the piles, the sand in the buckets and the heaps
/// are scene objects switched on and off or moved toward their targets, and falling sand is a
/// short-lived copy of `SandPrefab` made on every frame of a dump.

#include "engine/engine.h"

class SandRun : public kestrel::Behaviour {
public:
    /// The bucket whose orientation is tested.
    kestrel::Ref<kestrel::GameObject> EcuvatorHandObj;
    /// Sand shown in the work-mode and in the drive-mode excavator's bucket.
    kestrel::Ref<kestrel::GameObject> EcuvatorSandPickFillHandSand, EcuvatorCarFillHandSand;
    /// The pile (three stages of one pile in SandPick, separate heaps in SandPick25).
    kestrel::Ref<kestrel::GameObject> StaticSandDumb1, StaticSandDumb2, StaticSandDumb3;
    /// Switches from work mode to driving.
    kestrel::Ref<kestrel::GameObject> SwitchToBtn;
    /// Drive-mode excavator and the work-mode copy.
    kestrel::Ref<kestrel::GameObject> ExcuvatorCarControls, ExcuvatorPickControls;
    /// The drop stations (a station that has removed itself counts as not set).
    kestrel::Ref<kestrel::GameObject> SandDropCollider, SandDropCollider2, SandDropCollider3;
    /// The dumping zones at the drop points.
    kestrel::Ref<kestrel::GameObject> SandDropPoint1AreaCollider, SandDropPoint2AreaCollider2,
        SandDropPoint3AreaCollider3;
    /// The heaps that rise in the holes, and the points they rise to.
    kestrel::Ref<kestrel::GameObject> Sand3dModel, Sand3dModel2, Sand3dModel3;
    kestrel::Ref<kestrel::GameObject> SandUpTarget1, SandUpTarget2, SandUpTarget3;
    /// The falling-sand effect, copied while sand falls, and where the copies appear.
    kestrel::Ref<kestrel::GameObject> SandPrefab, SandDropPosition;
    /// The sand-pit station to drive back to.
    kestrel::Ref<kestrel::GameObject> SandPickCollider;
    /// Hidden when the mission is cleared.
    kestrel::Ref<kestrel::GameObject> ButtonCheckObject;

    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;

    void Reflect(kestrel::Reflector& r) override;

protected:
    SandRun() = default;
    SandRun(const SandRun&) = default;

    /// The start both runs share: work mode at the pile, the bucket empty, every drop station
    /// and the pit station hidden.
    void StartInWorkMode();
    /// The bucket is inside a pile and held about level (its world rotation's q.x within
    /// −0.1..0.1, tested in double precision).
    bool BucketFillsHere() const;
    /// The bucket is inside a dumping zone and its local q.x is within −0.2823351..0.3136212.
    bool BucketEmptiesHere() const;
    /// Moves `heap` toward `target` by at most `SandUpspeed` × Δt and, while it has not arrived
    /// and effects still run, makes one falling-sand copy living `lifetime` seconds. True on the
    /// frame the move reaches the target (or ends within 1e-4 of it): an exact comparison of a
    /// height read back from the transform could never hold.
    bool RiseHeap(const kestrel::Ref<kestrel::GameObject>& heap,
                  const kestrel::Ref<kestrel::GameObject>& target, float lifetime);
    /// Puts the drive-mode excavator where the work-mode copy stands and hides the copy.
    void DriveFromWorkPose();
    /// Shows a drop station when it is set and has not removed itself.
    void ShowStation(const kestrel::Ref<kestrel::GameObject>& station);
    void Show(const kestrel::Ref<kestrel::GameObject>& object, bool shown);

    bool SandPick_Bool = false;
    bool SandDrop_Bool = false;
    /// The load counter.
    int EcuvatorCarFillHandSandCounter = 0;
    /// No more effect copies for the current dump.
    bool stopSandParticle = false;
    /// Heap rise speed, units per second.
    float SandUpspeed = 0.5f;
};
