/*
 * Flattens a transform hierarchy into an ordered waypoint list and turns that list into lines and
 * sphere centres for the editor.
 */
#include "game/levels/PathO.h"

namespace {

void Collect(const kestrel::Transform* t, std::vector<kestrel::Ref<kestrel::Transform>>& out) {
    for (kestrel::Transform* child : t->children()) {
        // Skipping here drops the child's whole subtree too. With children A (holding A1) and B,
        // the result is A, A1, B, or just B if A is inactive.
        if (!child->gameObject()->activeInHierarchy())
            continue;
        out.emplace_back(child);
        Collect(child, out);
    }
}

}  // namespace

std::vector<kestrel::Ref<kestrel::Transform>> PathO::Waypoints(const kestrel::Transform* group) {
    std::vector<kestrel::Ref<kestrel::Transform>> out;
    // A null or inactive group gives an empty list.
    if (group != nullptr && group->gameObject()->activeInHierarchy())
        Collect(group, out);
    return out;
}

PathO::Overlay PathO::OnDrawGizmos() {
    // Overwrites any entries set by hand.
    path = Waypoints(transform());
    Overlay overlay;
    overlay.color = RayColor;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const kestrel::Vector3 here = path[i]->position();
        if (i + 1 < path.size())
            overlay.lines.emplace_back(here, path[i + 1]->position());
        if (i > 0)
            overlay.sphereCentres.push_back(here);
    }
    return overlay;
}

void PathO::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(path);
    KESTREL_FIELD(RayColor);
}
