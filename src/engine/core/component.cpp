/*
 * Forwards a component's transform, name and tag to its owning GameObject; these three assert that
 * the component is attached, while CompareTag returns false for an unattached one.
 */
#include "engine/core/component.h"

#include <cassert>

#include "engine/core/game_object.h"

namespace kestrel {

Transform* Component::transform() const {
    assert(gameObject_ && "component is not attached");
    return gameObject_->transform();
}

const std::string& Component::name() const {
    assert(gameObject_ && "component is not attached");
    return gameObject_->name;
}

const std::string& Component::tag() const {
    assert(gameObject_ && "component is not attached");
    return gameObject_->tag;
}

bool Component::CompareTag(std::string_view t) const {
    return gameObject_ && gameObject_->tag == t;
}

}  // namespace kestrel
