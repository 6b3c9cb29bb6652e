#pragma once
/// GameObject: a name, a tag, an active flag, a transform with parent and children, and
/// components. Created through World (CreateGameObject, Instantiate, scene builders).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kestrel {

class Transform;
class World;

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    World& world() const { return *world_; }

    bool activeSelf() const { return activeSelf_; }
    /// Itself and every ancestor active.
    bool activeInHierarchy() const;
    /// The object of the parent transform; nullptr for a root.
    GameObject* parentObject() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    /// Adds a component; outside a scene build its Awake/OnEnable run at once when active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(
            AddComponentInstance(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponentInstance(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending())
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending())
                out.push_back(t);
        }
        return out;
    }
    /// Depth-first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// First active object with this name; a path "A/B/C" walks children from a root "A".
    static GameObject* Find(std::string_view nameOrPath);
    /// First active object with the tag (in creation order); nullptr if none.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    friend class Transform;
    GameObject() = default;
    void CollectInChildren(std::vector<const GameObject*>& out, bool includeInactive) const;

    World* world_ = nullptr;
    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    bool dontDestroyOnLoad_ = false;
    bool removing_ = false;  // in the removal batch at the end of the frame
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<const GameObject*> objs;
    CollectInChildren(objs, includeInactive);
    for (const GameObject* o : objs) {
        if (T* t = o->GetComponent<T>())
            return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<const GameObject*> objs;
    CollectInChildren(objs, includeInactive);
    std::vector<T*> out;
    for (const GameObject* o : objs) {
        auto v = o->GetComponents<T>();
        out.insert(out.end(), v.begin(), v.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parentObject()) {
        if (T* c = o->GetComponent<T>())
            return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace kestrel
