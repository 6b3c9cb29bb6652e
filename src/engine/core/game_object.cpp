/*
 * Implements active state, component attachment, subtree collection and the static searches of
 * game objects. Changes to the active flag or the component list are passed to World::Impl, which
 * is told which object or component to look at again. The searches read the current world, return
 * nothing when there is none, and accept only objects that pass Findable.
 */
#include "engine/core/game_object.h"

#include <cassert>

#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/core/world_impl.h"

namespace kestrel {
namespace {

// Splits at slashes and drops empty parts: "/A//B/" gives "A" and "B", and "/" gives nothing. The
// parts are views into path, so they must not outlive its characters.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

bool Findable(const GameObject* go) {
    return !go->destroyPending() && go->activeInHierarchy();
}

}  // namespace

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (!t->gameObject()->activeSelf_)
            return false;
    }
    return true;
}

GameObject* GameObject::parentObject() const {
    const Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    // The whole subtree is touched, not just this object, since activeInHierarchy of each
    // descendant depends on this flag.
    WorldAccess::Of(*world_).TouchTree(this);
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
    assert(component && !component->gameObject() && "component already attached");
    assert(!dynamic_cast<Transform*>(component.get()) &&
           "every GameObject has exactly one Transform");
    World::Impl& m = WorldAccess::Of(*world_);
    // Taken before the move below, which leaves component empty.
    Component* raw = component.get();
    m.Attach(this, std::move(component));
    if (!destroyPending())
        m.TouchComponent(raw);
    return raw;
}

void GameObject::CollectInChildren(std::vector<const GameObject*>& out,
                                   bool includeInactive) const {
    // Ancestors are checked once here. Inside the loop activeSelf_ is enough, as an object is
    // reached only through parents that already passed.
    if (!includeInactive && !activeInHierarchy())
        return;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        // Skipping here also leaves out everything below the object, because its children are
        // never pushed.
        if (go->destroyPending())
            continue;
        if (!includeInactive && !go->activeSelf_)
            continue;
        out.push_back(go);
        const auto& kids = go->transform_->children();
        // Pushed in reverse so that the first child is popped first: for A with children B and C
        // the output is A, B, B's descendants, then C.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (!World::hasCurrent() || nameOrPath.empty())
        return nullptr;
    World& w = World::current();
    // A name without a slash matches at any depth, not only among roots.
    if (nameOrPath.find('/') == std::string_view::npos) {
        for (const auto& go : WorldAccess::Of(w).objects) {
            if (go->name == nameOrPath && Findable(go.get()))
                return go.get();
        }
        return nullptr;
    }
    const std::vector<std::string_view> parts = SplitPath(nameOrPath);
    if (parts.empty())
        return nullptr;
    // Roots may share a name, so a path that fails under one root is tried under the next.
    for (GameObject* root : w.Roots()) {
        if (root->name != parts[0])
            continue;
        const Transform* t = root->transform();
        // The root already matched parts[0], so the walk starts at 1. A step that finds no child
        // makes t null and ends it.
        for (std::size_t i = 1; t && i < parts.size(); ++i)
            t = t->Find(parts[i]);
        if (t && Findable(t->gameObject()))
            return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    if (!World::hasCurrent())
        return nullptr;
    for (const auto& go : WorldAccess::Of(World::current()).objects) {
        if (go->tag == tag && Findable(go.get()))
            return go.get();
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    if (!World::hasCurrent())
        return out;
    for (GameObject* go : World::current().AllObjects()) {
        if (go->tag == tag && Findable(go))
            out.push_back(go);
    }
    return out;
}

}  // namespace kestrel
