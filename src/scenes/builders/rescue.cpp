#include "scenes/builders/rescue.h"

#include "engine/physics/rigidbody.h"
#include "scenes/builders/models.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/truck.h"
#include "vehicle/tracked_controller.h"

namespace kestrel::scenes {

void MakeParkedCopy(Rigidbody* body, TrackedController* tracks) {
    body->SetKinematic(true);
    tracks->SetEnabled(false);
    for (Collider* c : body->gameObject()->GetComponentsInChildren<Collider>(true)) {
        c->gameObject()->tag = "Untagged";
    }
}

GameObject* BuildParkedTruckLook(World& world, int truckIndex) {
    if (truckIndex < 0 || truckIndex >= kTruckCount)
        return nullptr;
    GameObject* look = BuildTruckDisplayModel(world, truckIndex, "TruckTemp", nullptr);
    if (Transform* trailer = look->transform()->Find("Trailer"))
        trailer->gameObject()->SetActive(false);
    look->SetActive(false);
    return look;
}

GameObject* BuildYardBay(World& world, GameObject* yard, const std::string& name, Vector3 centre,
                         Vector3 size, Color color) {
    GameObject* bay = terrain::TriggerVolume(world, name, centre + Vector3(0, 1.5f, 0),
                                             {size.x, 3.0f, size.z}, yard->transform());
    Material* mark = models::SharedMaterial(name + "_mark", color, ShaderKind::Transparent);
    models::Box(world, name + "Mark", bay->transform(), {0, -1.45f, 0}, {size.x, 0.05f, size.z},
                mark);
    return bay;
}

}  // namespace kestrel::scenes
